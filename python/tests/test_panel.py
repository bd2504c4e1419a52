"""A panel of every kind of instrument, driven through input as a user drives
it: each input instrument's command sees its new value from __main__, the
indicators show what the script sets, and the automation functions see the
tooltip, the clipboard and the picture."""

import os

import numpy as np
import pytest

import velmora


def record(id, text=False):
    return f"seen.append(({id}, h.get{'ICString' if text else 'ICValue'}({id}, 0)))"


INPUTS = [
    # (type, id, parameter strings before the command, how to drive it, the value its command sees)
    ("Button", 1, ("10,10,100,36", "11,1,1", "Run/Stop", "0,7,0,2"), [("click", 60, 28)], 1),
    ("GeoButton", 2, ("120,10,80,60", "12,1,0", "Go", "3,6316128,15,2"), [("click", 160, 40)], 1),
    ("AppButton", 3, ("210,10,60,40", "1", "0,7,0,1", ""), [("click", 240, 30)], 1),
    ("XButton", 4, ("280,10,300,30", "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0"), [("click", 530, 25)], 2),
    ("Select", 5, ("590,10,200,60", "10,1,0", "one#two#three#four", "3,15,0,4,2"), [("click", 650, 25)], 1),
    ("Knob", 6, ("10,80,120,120", "4,6,9,1,12,10", "0,100,50,1,1,0"), [("drag", 70, 100, (115, 140))], 80),
    ("RSwitch", 7, ("140,80,100,100", "4,6,9,1,12,4", "1,3"), [("drag", 190, 95, (225, 130))], 3),
    ("ScrollBar", 8, ("250,80,200,50", "0,7,12,1,0,15,10,1", "0,100,25,0,1,1"), [("click", 420, 105)], 25),
    ("Digital", 9, ("460,80,100,30", "12,1,0", "100,0,1,50"), [("click", 555, 88)], 51),
    ("COMBOX", 10, ("570,80,90,24", "10,0,0,0", "10,20,50"), [("menu", 3), ("click", 600, 92)], 50),
    ("EDIT", 11, ("570,120,120,24", "16,0,0", "12.5", ""),
     [("click", 600, 132), ("key", 0, 0, "end"), ("text", 0, 0, "5"), ("click", 790, 590)], "12.55"),
]

DISPLAYS = [
    # (type, id, parameter strings, a value to set, its rectangle)
    ("Meter", 20, ("10,220,150,150", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1"), 75, (10, 220, 150, 150)),
    ("RMeter", 21, ("170,220,150,150", "5,5,15,0,12,8", "0,100,40,60,80,1,0"), 90, (170, 220, 150, 150)),
    ("Tempature", 22, ("330,220,60,200", "30,10,10,10", "15,7,12,0,10,0,1", "0,100,30"), 80, (330, 220, 60, 200)),
    ("DigitalMeter", 23, ("400,220,80,200", "0,0,0,0", "15,7,12,0,10,0,0", "0,100,30"), 70, (400, 220, 80, 200)),
    ("LED", 24, ("490,220,120,40", "0,65280,4,1", "0"), 1234, (490, 220, 120, 40)),
    ("Progress", 25, ("490,270,200,24", "1,255,0,15", "0"), 60, (490, 270, 200, 24)),
    ("LAMP", 26, ("490,300,41,30", "12,10,9,8,0,0"), 1, (490, 300, 41, 30)),
    ("WaveForm", 27, ("10,380,300,200", "10,1,50,0,8,255", "-1,1"), None, (10, 380, 300, 200)),
    ("Gird", 28, ("320,430,300,150", "1,3,40,22,18,4,9", "Time,Volt,Amp"), None, (320, 430, 300, 150)),
    ("Arrow", 29, ("630,220,100,20", "12,1,1,0"), None, (630, 220, 100, 20)),
    ("EdgeLine", 30, ("630,250,100,60", "1,0,0,0"), None, (630, 250, 100, 60)),
    ("Font", 31, ("630,320,100,30", "12,0,0", "Gain", "0,7,0,1"), None, (630, 320, 100, 30)),
    ("Image", 32, ("630,360,64,48", "1", ""), None, (630, 360, 64, 48)),
]


@pytest.fixture
def panel(main):
    h = velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, 800, 600])
    main["h"] = h
    main["seen"] = []
    for kind, id, strings, _, _ in INPUTS:
        assert h.addIC2Container(kind, id, *strings, record(id, kind == "EDIT")) == 0
    for kind, id, strings, _, _ in DISPLAYS:
        assert h.addIC2Container(kind, id, *strings) == 0
    yield h
    h.close()


def drive(h, actions):
    for action in actions:
        if action[0] == "menu":
            velmora.respond("menu", action[1])
        else:
            velmora.input(h, *action)


def test_every_input_instrument_runs_its_command_in_main(panel, main, output_dir):
    for kind, id, _, actions, expected in INPUTS:
        drive(panel, actions)
        assert main["seen"][-1] == (id, expected), kind
    assert [id for id, _ in main["seen"]] == [row[1] for row in INPUTS]
    velmora.snapshot(panel, os.path.join(output_dir, "every-kind.png"))


def test_every_instrument_is_drawn_and_the_indicators_follow_the_script(panel):
    picture = velmora.snapshot(panel)
    for kind, id, _, value, (x, y, w, hgt) in DISPLAYS:
        part = picture[y:y + hgt, x:x + w].reshape(-1, 3)
        assert len(np.unique(part, axis=0)) > 1, f"{kind} draws nothing"
        if value is not None:
            panel.setICValue(id, 0, value)
            after = velmora.snapshot(panel)[y:y + hgt, x:x + w].reshape(-1, 3)
            assert (after != part).any(), f"{kind} does not show {value}"
            assert panel.getICValue(id, 0) == value


def test_the_tooltip_follows_a_knob_while_it_is_pressed(panel):
    assert not velmora.tooltip().visible
    velmora.input(panel, "lbuttondown", 70, 100)
    tip = velmora.tooltip()
    assert tip == (True, "value =?", 12, 62)  # at the knob's origin plus (2, -18)
    velmora.input(panel, "lbuttonup", 70, 100)
    assert not velmora.tooltip().visible


def test_the_waveform_copies_its_picture_and_its_data(panel, main, output_dir):
    main["samples"] = np.linspace(-1, 1, 50)
    panel.setICArray(27, 0, 50, "samples", 0.1, 0)
    velmora.input(panel, "lbuttondblclk", 160, 480)
    path = os.path.join(output_dir, "clipboard.png")
    assert velmora.clipboard("bitmap", path) is True
    assert open(path, "rb").read(4) == b"\x89PNG"
    velmora.respond("menu", 3)                # the table menu's "Copy Data"
    velmora.input(panel, "click", 10 + 300 - 22, 380 + 20)
    text = velmora.clipboard("text")
    assert text.startswith("Data_Length,Data_interval")
    assert "\r\n50\r\n" in text


@pytest.mark.parametrize("call, error, message", [
    (lambda h: velmora.input(h, "wiggle", 1, 1), ValueError, r"velmora.input: unknown kind 'wiggle'"),
    (lambda h: velmora.input(h, "click", "1", 1), TypeError, r"velmora.input: x must be a real number"),
    (lambda h: velmora.input(h, "click", 1, float("inf")), ValueError, r"y must be a finite coordinate"),
    (lambda h: velmora.input(h, "drag", 1, 1), TypeError, r"'drag' needs the end point \(x2, y2\)"),
    (lambda h: velmora.input(h, "drag", 1, 1, (2,)), TypeError, r"'drag' needs the end point"),
    (lambda h: velmora.input(h, "drag", 1, 1, (2, float("nan"))), ValueError, r"y2 must be a finite"),
    (lambda h: velmora.input(h, "text", 1, 1), TypeError, r"'text' needs the text"),
    (lambda h: velmora.input(h, "text", 1, 1, 5), TypeError, r"the text must be a str"),
    (lambda h: velmora.input(h, "key", 1, 1, "hyper"), ValueError, r"unknown key 'hyper'"),
    (lambda h: velmora.input("h", "click", 1, 1), TypeError, r"velmora.input: not a Velmora control"),
    (lambda h: velmora.input(h, "click", 1), TypeError, r"usage: velmora.input"),
    (lambda h: velmora.respond("menu", -1), ValueError, r"0 .. 65535"),
    (lambda h: velmora.respond("menu", "x"), TypeError, r"menu command must be a real number"),
    (lambda h: velmora.respond("dialog", "maybe"), ValueError, r"'ok' or 'cancel'"),
    (lambda h: velmora.respond("beep", 1), ValueError, r"unknown kind 'beep'"),
    (lambda h: velmora.clipboard("colour"), ValueError, r"unknown kind 'colour'"),
    (lambda h: velmora.clipboard("bitmap"), TypeError, r"usage: velmora.clipboard\('bitmap', file\)"),
    (lambda h: velmora.snapshot(h, ""), ValueError, r"the file name is empty"),
    (lambda h: velmora.snapshot(h, "/no/such/folder/x.png"), OSError, r"cannot write '/no/such/folder/x.png'"),
    (lambda h: velmora.snapshot(h, 3), TypeError, r"the file must be a str or a path"),
    (lambda h: velmora.sleep(-1), ValueError, r"velmora.sleep: seconds must be a finite number >= 0"),
    (lambda h: velmora.sleep("1"), TypeError, r"velmora.sleep: seconds must be a real number"),
    (lambda h: velmora.run(h, -1), ValueError, r"velmora.run: timeout"),
    (lambda h: velmora.run("h"), TypeError, r"velmora.run: not a Velmora control"),
])
def test_automation_refuses_bad_arguments(panel, call, error, message):
    with pytest.raises(error, match=message):
        call(panel)
    assert panel.getICValue(9, 0) == 50


def test_pump_sleep_and_run_keep_the_panel_and_end_headless(panel, main):
    import time

    assert velmora.display_kind() == "headless"
    assert isinstance(velmora.pump(), int)
    t0 = time.monotonic()
    velmora.sleep(0.1)
    assert 0.09 <= time.monotonic() - t0 < 2
    velmora.run(panel)           # headless: returns once nothing is pending
    velmora.run(panel, timeout=5)
    panel.close()
    velmora.run(panel)           # a closed control: nothing to wait for
    assert velmora.pump() == 0


def test_snapshot_takes_a_path_object_and_matches_the_array(output_dir):
    import pathlib

    from pngfile import read_png

    with velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, 240, 160]) as h:
        h.addIC2Container("Meter", 1, "10,10,140,140", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1")
        h.addIC2Container("LED", 2, "160,10,70,40", "0,65280,4,1", "42")
        path = pathlib.Path(output_dir) / "panel.png"
        assert velmora.snapshot(h, path) is None
        picture = velmora.snapshot(h)
    assert picture.shape == (160, 240, 3)
    assert (read_png(path)[:, :, :3] == picture).all()


@pytest.mark.parametrize("kind", velmora.describe(), ids=lambda kind: kind["key"])
def test_every_described_kind_is_drawn_from_its_example(kind):
    h = velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, 400, 300])
    try:
        assert h.addIC2Container(kind["key"], 1, *kind["example"]) == 0
        x, y, w, hgt = (int(v) for v in kind["example"][0].split(",")[:4])
        picture = velmora.snapshot(h)
        part = picture[y:y + hgt, x:x + w].reshape(-1, 3)
        assert len(np.unique(part, axis=0)) > 1, f"{kind['key']} draws nothing"
    finally:
        h.close()
