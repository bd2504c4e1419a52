"""Instruments by their named properties: creation, reading and setting,
creation fields that make the instrument again, moves, hiding, removal,
callbacks, data by value, and the errors."""

import inspect

import numpy as np
import pytest

import velmora


def test_properties_have_defaults_and_names_are_snake_case(control):
    m = control.add("Meter", position=(10, 10, 200, 105), min=0, max=100, value=40)
    assert isinstance(m, velmora.Instrument)
    assert (m.kind, m.id) == ("Meter", 1)
    assert m.value == 40
    assert m.position == (10, 10, 200, 105)
    assert m.needle_color == 1  # what a missing field reads as
    m.value = 55
    assert control.getICValue(1, 0) == 55  # the channel the raw methods reach


def test_a_creation_field_makes_it_again_keeping_its_value(control):
    m = control.add("Meter", position=(10, 10, 200, 105), min=0, max=100, value=40)
    m.value = 55
    m.needle_color = 12
    assert (m.needle_color, m.value, m.id) == (12, 55, 1)
    m.needle_color = (255, 0, 0)  # (r, g, b) is the colour code 0x0000FF
    assert m.needle_color == 255


def test_ids_are_the_lowest_free_or_the_one_given(control):
    control.addIC2Container("LED", 1, "10,200,60,30")  # a raw instrument's id is skipped
    led = control.add("LED", position=(220, 10, 120, 40), value=3.5)
    assert led.id == 2 and led.value == 3.5
    led.cells = 4  # the LED's own field, not a grid's cells
    assert (led.cells, led.value) == (4, 3.5)
    k = control.add("Knob", id=40, position=(220, 60, 120, 120))
    assert k.id == 40
    with pytest.raises(velmora.PropertyValueError, match="id 40 is taken"):
        control.add("LED", id=40)
    with pytest.raises(velmora.PropertyTypeError, match="id takes an int"):
        control.add("LED", id="7")


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda h: h.add("Metr"), ValueError, "did you mean 'Meter'"),
        (lambda h: h.add(3), TypeError, "the kind must be a str"),
        (lambda h: h.add("Meter", postion=(1, 1, 1, 1)), TypeError, "did you mean 'position'"),
        (lambda h: h.add("Meter", position=(1, 2, 3)), TypeError, r"takes \(x, y, width, height\)"),
        (lambda h: h.add("Meter", width=-5), ValueError, "width of Meter takes a whole number"),
        (lambda h: h.add("Meter", width=float("nan")), ValueError, "width of Meter"),
        (lambda h: h.add("Meter", width="wide"), TypeError, "width of Meter"),
        (lambda h: h.add("Button", callback=7), TypeError, "takes a callable or None"),
        (lambda h: h.add("LED", callback=print), TypeError, "LED has no property 'callback'"),
        (lambda h: h.add("XButton", captions=("a#b",)), ValueError, "without '#'"),
        (lambda h: h.add("XButton", look="sideways"), ValueError, "look of XButton takes"),
    ],
)
def test_errors_name_the_property_and_the_nearest_names(control, call, error, message):
    with pytest.raises(error, match=message) as info:
        call(control)
    assert isinstance(info.value, velmora.Error)


def test_setting_checks_like_adding(control):
    m = control.add("Meter", position=(10, 10, 200, 105))
    with pytest.raises(velmora.PropertyTypeError, match="did you mean 'needle_color'"):
        m.needle_colour = 3
    with pytest.raises(velmora.PropertyTypeError, match="did you mean 'needle_color'"):
        m.needle_colour
    with pytest.raises(velmora.PropertyTypeError, match="cannot be changed"):
        m.kind = "LED"
    with pytest.raises(velmora.PropertyTypeError, match="takes a real number"):
        m.value = "x"
    with pytest.raises(velmora.PropertyTypeError, match="True or False"):
        m.visible = 2


def test_moves_keep_size_and_value_and_a_new_size_makes_it_again(control):
    k = control.add("Knob", position=(10, 10, 120, 120), min=0, max=100)
    k.value = 30
    k.position = (230, 70, 120, 120)
    assert (k.position, k.value) == ((230, 70, 120, 120), 30)
    k.position = (230, 70, 100, 100)
    assert (k.position, k.value) == ((230, 70, 100, 100), 30)
    k.visible = False
    assert not k.visible
    k.visible = True
    assert k.visible


def test_removed_and_closed_instruments_are_refused(control):
    led = control.add("LED", position=(10, 10, 120, 40))
    k = control.add("Knob", position=(10, 60, 120, 120))
    assert control.instruments == [led, k]
    led.remove()
    with pytest.raises(velmora.Error, match="LED instrument 1 has been removed"):
        led.value
    with pytest.raises(velmora.Error, match="removed"):
        led.remove()
    assert control.instruments == [k]
    again = control.add("LED", position=(10, 10, 120, 40))
    assert again.id == 1 and again != led
    control.close()
    with pytest.raises(velmora.ClosedError):
        k.value


def test_callbacks_of_every_shape_and_a_failing_one(control, capfd):
    calls = []
    b = control.add("Button", position=(10, 200, 90, 30), label="Off/On", style="toggle",
                    callback=lambda ic, event: calls.append((event.kind, event.id, ic.value)))
    velmora.input(control, "click", 50, 215)
    assert calls == [("Button", 1, 1.0)]
    b.callback = lambda: calls.append("none")
    velmora.input(control, "click", 50, 215)
    b.callback = lambda ic: calls.append(ic.value)
    velmora.input(control, "click", 50, 215)
    assert calls[1:] == ["none", 1.0]

    def unplugged(ic, event):
        raise RuntimeError("the bench is unplugged")

    b.callback = unplugged
    velmora.input(control, "click", 50, 215)
    err = capfd.readouterr().err
    assert "the callback of Button instrument 1 failed" in err
    assert "the bench is unplugged" in err
    b.callback = lambda ic, event: calls.append("still going")
    velmora.input(control, "click", 50, 215)
    assert calls[-1] == "still going"
    b.callback = lambda ic, event: ic.remove()
    velmora.input(control, "click", 50, 215)
    assert control.instruments == []


def test_data_in_and_out_without_variables(control):
    w = control.add("WaveForm", position=(10, 10, 300, 150), sample_count=100, y_min=-1, y_max=1)
    samples = np.sin(np.arange(100) / 10)
    w.data = samples
    out = w.data
    assert out.dtype == np.float64 and np.array_equal(out, samples)
    w.data = [1, 2, 3]
    assert list(w.data) == [1, 2, 3]
    w.data = np.arange(6, dtype=np.float32)[::2]  # a strided float32 view
    assert list(w.data) == [0, 2, 4]
    for bad in ("abc", [[1, 2], [3, 4]], [], [1j]):
        with pytest.raises(velmora.PropertyValueError, match="WaveForm.data: takes a non-empty 1-D"):
            w.data = bad
    w.trace_color = 12  # made again: the samples stay
    assert list(w.data) == [0, 2, 4]


def test_properties_signatures_stub_and_version():
    props = velmora.properties("knob")
    names = [p.name for p in props]
    assert names[:6] == ["kind", "id", "position", "visible", "value", "callback"]
    assert "pointer_color" in names and "command" not in names
    assert all(p.description for p in props)
    with pytest.raises(velmora.PropertyValueError, match="no kind"):
        velmora.properties("Nope")
    # A field named as a property of every instrument is named by its kind too.
    assert "app_button_kind" in [p.name for p in velmora.properties("AppButton")]
    assert "r_switch_position" in [p.name for p in velmora.properties("RSwitch")]
    # The Image's path is its channel 2, not a text of channel 0.
    assert "text" not in [p.name for p in velmora.properties("Image")]
    assert str(inspect.signature(velmora.Control.add)) == "(h, kind, id=None, position=None, **properties)"
    for name in velmora.__all__:
        obj = getattr(velmora, name)
        if inspect.isfunction(obj):
            inspect.signature(obj)
    assert velmora.__version__ == "1.0.0"


def test_the_stub_and_py_typed_stand_beside_the_package():
    import ast
    import os

    folder = os.path.dirname(velmora.__file__)
    assert os.path.isfile(os.path.join(folder, "py.typed"))
    with open(os.path.join(folder, "__init__.pyi"), encoding="utf-8") as f:
        tree = ast.parse(f.read())
    classes = {n.name: n for n in tree.body if isinstance(n, ast.ClassDef)}
    control = classes["Control"]
    adds = [n for n in control.body if isinstance(n, ast.FunctionDef) and n.name == "add"]
    assert len(adds) == len(velmora.kinds())
    meter = classes["MeterInstrument"]
    fields = {n.target.id for n in meter.body if isinstance(n, ast.AnnAssign)}
    assert {p.name for p in velmora.properties("Meter")} - {"kind", "id", "position", "visible"} <= fields
