"""Every method of the control through the module, as methods and through
invoke, with the values, strings and arrays they return."""

import numpy as np
import pytest

import velmora


def test_values_strings_and_arrays(control, main):
    h = control
    assert h.addIC2Container("Meter", 12, "20,20,160,160", "8,4,15,0,12,1,1,0",
                             "0,100,25,10,12,6,1", "", "", "", "", "") == 0
    assert h.addIC2Container("LED", 5, "200,20,120,40", "0,255,5,1", "3") == 0
    assert h.addIC2Container("WaveForm", 7, "200,80,180,120", "10,1,40,0,8,255", "-1,1") == 0
    assert h.addIC2Container("NoSuchIC", 9) == 0

    assert h.setICValue(12, 0, 40) == 0
    assert h.getICValue(12, 0) == 40.0
    assert isinstance(h.getICValue(12, 0), float)
    assert h.getICValue(5, 0) == 3
    assert velmora.invoke(h, "setICValue", 5, 0, 12.5) == 0
    assert velmora.invoke(h, "getICValue", 5, 0) == 12.5
    assert velmora.invoke(h, "GETICVALUE", 5, 0) == 12.5  # names ignore case
    # No IC answers: the value is the channel number.
    assert h.getICValue(99, 3) == 3
    assert h.getICValue(9, -2) == -2

    main["y"] = np.sin(np.arange(40) / 4)
    assert h.setICArray(7, 0, 40, "y", 0.5, -2) == 0
    assert h.getICArraySize(7, 0) == 40
    assert isinstance(h.getICArraySize(7, 0), int)
    assert h.getICArrayDT(7, 0) == 0.5
    assert h.getICArrayX0(7, 0) == -2
    main["z"] = np.zeros(40)
    assert h.getICArray(7, 0, 40, "z") == 0
    np.testing.assert_array_equal(main["z"], main["y"])
    assert velmora.invoke(h, "getICArraySize", 7, 0) == 40


def test_unanswered_strings_travel_in_the_command_block(control):
    h = control
    assert h.setICString(99, 0, "hello panel") == 0
    assert h.getICString(99, 1) == "hello panel"
    h.setICString(99, 0, "")
    assert h.getICString(99, 0) == ""
    h.setICString(99, 0, "x" * 9000)  # longer than the block holds
    assert h.getICString(99, 0) == "x" * 8191


@pytest.mark.parametrize("text, back", [
    ("ab\0cd", "ab"),                      # a text ends at its first NUL
    ("Grüße, 25 °C, 3 €", "Grüße, 25 °C, 3 €"),  # Windows-1252 holds these
    ("‰ – “quoted” Ÿ", "‰ – “quoted” Ÿ"),
    ("π ≈ 3.14", "? ? 3.14"),              # not in the code page: '?'
    ("snow ☃", "snow ?"),
])
def test_texts_are_windows_1252(control, text, back):
    control.setICString(99, 0, text)
    assert control.getICString(99, 0) == back


def test_invoke_lists_the_methods_and_refuses_unknown_names(control):
    listed = velmora.invoke(control)
    assert len(listed) == 10
    assert listed[0] == "addIC2Container(ICName, id, p1, p2, p3, p4, p5, p6, p7, p8)"
    assert listed[9] == "setICArray(id, m, len, data, dt, x0)"
    assert listed[4] == "setICString(id, m, s)"
    with pytest.raises(ValueError, match="invoke: the control has no method 'getICValues'"):
        velmora.invoke(control, "getICValues", 1, 0)
    with pytest.raises(TypeError, match="invoke: the method name must be a str"):
        velmora.invoke(control, 3, 1, 0)
    with pytest.raises(TypeError, match="invoke: takes a Velmora control"):
        velmora.invoke("h", "getICValue", 1, 0)


def test_snapshot_shows_what_the_methods_did(control, output_dir):
    import os

    h = control
    h.addIC2Container("LED", 5, "10,10,120,40", "0,255,5,1", "3")
    before = velmora.snapshot(h)
    assert before.shape == (300, 400, 3) and before.dtype == np.uint8
    h.setICValue(5, 0, 88)
    after = velmora.snapshot(h)
    changed = np.any(before != after, axis=2)
    ys, xs = np.nonzero(changed)
    # Only the LED's rectangle changed.
    assert changed.any()
    assert xs.min() >= 10 and xs.max() < 130 and ys.min() >= 10 and ys.max() < 50
    path = os.path.join(output_dir, "methods.png")
    assert velmora.snapshot(h, path) is None
    assert open(path, "rb").read(8) == b"\x89PNG\r\n\x1a\n"
