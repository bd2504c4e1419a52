"""The five panels of a new user, each written twice: with the raw methods'
parameter strings, and with named properties alone. Each pair, driven the
same way, gives the same pixels and records the same choices."""

import numpy as np
import pytest

import velmora

PROGID = "VELMORA.VelmoraCtrl.1"


def picture(build, main):
    log = []
    main["panel_log"] = log
    with velmora.actxcontrol(PROGID, [0, 0, 420, 320]) as h:
        main["h"] = h
        build(h, log)
        return velmora.snapshot(h), list(log)


# ---- A temperature monitor: a thermometer, LED digits, a lamp red above 80.
def monitor_raw(h, log):
    h.addIC2Container("Tempature", 1, "20,20,60,200", "30,10,10,10", "15,7,12,0,10,0,1", "0,100,25,1")
    h.addIC2Container("LED", 2, "100,20,120,40", "0,10,5,1", "25")
    h.addIC2Container("LAMP", 3, "240,20,40,40", "2,255,9,8,0,0")
    for t in (40, 85):
        h.setICValue(1, 0, t)
        h.setICValue(2, 0, t)
        h.setICValue(3, 0, t > 80)


def monitor_named(h, log):
    t = h.add("Tempature", position=(20, 20, 60, 200), margin_left=30, margin_right=10,
              margin_top=10, margin_bottom=10, back_color=15, tube_color=7, bar_color=12,
              scale_color=0, divisions=10, border=0, style=1, min=0, max=100, value=25, divisor=1)
    led = h.add("LED", position=(100, 20, 120, 40), back_color=0, digit_color=10, cells=5,
                align=1, value=25)
    lamp = h.add("LAMP", position=(240, 20, 40, 40), color0=2, color1=255, color2=9,
                 frame_color=8, value=0, style=0)
    for v in (40, 85):
        t.value = v
        led.value = v
        lamp.value = t.value > 80


# ---- A function generator: two knobs and a switch redraw a waveform.
def samples(amplitude, frequency, shape):
    t = np.arange(100) / 100
    s = np.sin(2 * np.pi * frequency * t)
    if shape == 2:
        s = np.sign(s)
    elif shape != 1:
        s = 2 / np.pi * np.arcsin(s)
    return amplitude * s


def generator_drive(h):
    for x, y in ((100, 40), (230, 100), (360, 60)):
        velmora.input(h, "click", x, y)


def generator_raw(h, log):
    import __main__

    def redraw():
        __main__.generator_y = samples(h.getICValue(1, 0), h.getICValue(2, 0), h.getICValue(3, 0))
        h.setICArray(4, 0, 100, "generator_y", 1, 0)

    __main__.redraw = redraw
    h.addIC2Container("Knob", 1, "10,10,120,120", "4,6,9,1,12,10", "0,100,35,1,1,0", "redraw()")
    h.addIC2Container("Knob", 2, "140,10,120,120", "4,6,9,1,12,10", "1,10,2,1,1,0", "redraw()")
    h.addIC2Container("RSwitch", 3, "280,10,100,100", "4,6,9,1,12,4", "1,1", "redraw()")
    h.addIC2Container("WaveForm", 4, "10,140,305,170", "40,0,100,15,1,9", "-100,100")
    redraw()
    generator_drive(h)


def generator_named(h, log):
    dial = dict(bezel_width=4, scale_gap=6, knob_color=9, scale_color=1, pointer_color=12)
    w = h.add("WaveForm", id=4, position=(10, 140, 305, 170), margin=40, mode=0, sample_count=100,
              back_color=15, grid_color=1, trace_color=9, y_min=-100, y_max=100)
    a = h.add("Knob", id=1, position=(10, 10, 120, 120), divisions=10, min=0, max=100, value=35,
              step=1, scale=1, style=0, **dial)
    f = h.add("Knob", id=2, position=(140, 10, 120, 120), divisions=10, min=1, max=10, value=2,
              step=1, scale=1, style=0, **dial)
    s = h.add("RSwitch", id=3, position=(280, 10, 100, 100), divisions=4, style=1, **dial)

    def redraw(ic=None, event=None):
        w.data = samples(a.value, f.value, s.value)

    a.callback = f.callback = s.callback = redraw
    redraw()
    generator_drive(h)


# ---- A table filled from a matrix, read back after a typed edit.
def grid_edit(h):
    velmora.input(h, "click", 150, 60)
    velmora.input(h, "click", 150, 60)
    velmora.input(h, "key", 150, 60, "end")
    velmora.input(h, "key", 150, 60, "backspace")
    velmora.input(h, "text", 150, 60, "42")
    velmora.input(h, "click", 90, 80)


MATRIX = np.arange(1, 13).reshape(4, 3)


def grid_raw(h, log):
    h.addIC2Container("Gird", 1, "10,10,390,200", "0,3,50,22,18,4,9", "Time,Volt,Amp", "a,b,c,d",
                      "60,60,60")
    for r in range(4):
        for c in range(3):
            h.setICString(1, 0, f"{c + 1},{r + 1},SET,{MATRIX[r, c]}")
    grid_edit(h)
    log.append(h.getICString(1, 2002))


def grid_named(h, log):
    g = h.add("Gird", position=(10, 10, 390, 200), scroll_bars=0, columns=3, name_width=50,
              name_height=22, row_height=18, rows=4, font_size=9,
              column_names=("Time", "Volt", "Amp"), row_names="a,b,c,d",
              column_widths=("60", "60", "60"))
    g.cells = MATRIX
    grid_edit(h)
    log.append(g.cells[1][1])


# ---- A bench of controls whose callbacks record the choices.
def bench_drive(h):
    velmora.input(h, "click", 50, 25)
    velmora.input(h, "click", 210, 65)
    velmora.input(h, "click", 20, 125)
    velmora.respond("menu", 3)
    velmora.input(h, "click", 280, 100)
    velmora.input(h, "click", 60, 180)
    velmora.input(h, "text", 60, 180, "7")
    velmora.input(h, "key", 60, 180, "return")
    velmora.input(h, "click", 292, 178)


def bench_raw(h, log):
    import __main__

    __main__.record = lambda i: log.append(f"{i} {h.getICValue(i, 0):g}")
    h.addIC2Container("Button", 1, "10,10,90,30", "12,1,0", "Off/On", "0,6316128,0,2", "record(1)")
    h.addIC2Container("XButton", 2, "10,50,240,30", "10,1,0", "Slow#Mid#Fast", "0,7,0,1,3,0",
                      "record(2)")
    h.addIC2Container("Select", 3, "10,90,160,60", "10,1,0", "a#b#c#d", "3,15,0,4,2", "record(3)")
    h.addIC2Container("COMBOX", 4, "200,90,90,24", "10,0,0,2", "10,20,50", "record(4)")
    h.addIC2Container("EDIT", 5, "10,170,120,24", "16,0,0", "12.5", "", "record(5)")
    h.addIC2Container("Digital", 6, "200,170,100,30", "12,1,0", "100,0,1,50", "record(6)")
    bench_drive(h)


def bench_named(h, log):
    def record(ic, event):
        log.append(f"{ic.id} {ic.value:g}")

    font = dict(font_size=10, align=1, font_style=0)
    h.add("Button", position=(10, 10, 90, 30), font_size=12, align=1, font_style=0,
          label="Off/On", style=0, face_color=6316128, text_color=0, shade=2, callback=record)
    h.add("XButton", position=(10, 50, 240, 30), captions=("Slow", "Mid", "Fast"), look=0,
          face_color=7, text_color=0, depth=1, count=3, selected=0, callback=record, **font)
    h.add("Select", position=(10, 90, 160, 60), captions="a#b#c#d", look=3, face_color=15,
          text_color=0, count=4, selected=2, callback=record, **font)
    h.add("COMBOX", position=(200, 90, 90, 24), font_size=10, align=0, font_style=0, selected=2,
          items=("10", "20", "50"), callback=record)
    h.add("EDIT", position=(10, 170, 120, 24), font_size=16, edit_unused2=0, bold=0, text="12.5",
          callback=record)
    h.add("Digital", position=(200, 170, 100, 30), font_size=12, align=1, font_style=0, max=100,
          min=0, step=1, value=50, callback=record)
    bench_drive(h)


# ---- A picture: labels, arrows and frames.
def picture_raw(h, log):
    h.addIC2Container("EdgeLine", 1, "5,5,410,310", "1,3")
    h.addIC2Container("EdgeLine", 2, "20,60,180,120", "2,2")
    h.addIC2Container("Font", 3, "20,15,300,30", "16,0,1", "Pump station 4", "0,7,1,0")
    h.addIC2Container("Font", 4, "230,60,40,150", "12,1,0", "outlet", "1,7,12,1")
    h.addIC2Container("Arrow", 5, "40,200,150,6", "12,1,2,0")
    h.addIC2Container("Arrow", 6, "300,80,100,4", "9,2,1,1")


def picture_named(h, log):
    h.add("EdgeLine", position=(5, 5, 410, 310), style="sunken", thickness=3)
    h.add("EdgeLine", position=(20, 60, 180, 120), style="bump", thickness=2)
    h.add("Font", position=(20, 15, 300, 30), font_size=16, align=0, font_style="bold",
          text="Pump station 4", direction=0, back_color=7, text_color=1, shade=0)
    h.add("Font", position=(230, 60, 40, 150), font_size=12, align=1, font_style=0, text="outlet",
          direction=1, back_color=7, text_color=12, shade=1)
    h.add("Arrow", position=(40, 200, 150, 6), color=12, start_head=1, end_head=2, orientation=0)
    h.add("Arrow", position=(300, 80, 100, 4), color=9, start_head=2, end_head=1, orientation=1)


PANELS = {
    "monitor": (monitor_raw, monitor_named, None),
    "generator": (generator_raw, generator_named, None),
    "grid": (grid_raw, grid_named, ["42"]),
    "bench": (bench_raw, bench_named, "every instrument"),
    "picture": (picture_raw, picture_named, None),
}


@pytest.mark.parametrize("name", sorted(PANELS))
def test_named_panel_gives_the_raw_pixels(name, main):
    raw_build, named_build, expected = PANELS[name]
    raw, raw_log = picture(raw_build, main)
    named, named_log = picture(named_build, main)
    assert raw.shape == named.shape
    differing = int(np.count_nonzero(np.any(raw != named, axis=2)))
    assert differing == 0, f"{name}: {differing} pixels differ"
    assert raw_log == named_log
    assert len(np.unique(raw.reshape(-1, 3), axis=0)) > 4
    if expected == "every instrument":
        assert sorted({int(s.split()[0]) for s in raw_log}) == [1, 2, 3, 4, 5, 6], raw_log
    elif expected is not None:
        assert raw_log == expected
