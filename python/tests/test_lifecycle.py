"""Controls come and go: close, the with block, the last reference, many
controls at once, the thread that owns the windows."""

import gc
import os
import subprocess
import sys
import threading

import pytest

import velmora

PROGID = "VELMORA.VelmoraCtrl.1"


def test_close_and_the_with_block():
    h = velmora.actxcontrol(PROGID, [0, 0, 100, 50])
    assert not h.closed and h.window_open
    assert repr(h) == "<velmora.Control 'VELMORA.VelmoraCtrl.1'>"
    h.close()
    h.close()  # closing twice is fine
    assert h.closed and not h.window_open
    assert repr(h) == "<velmora.Control 'VELMORA.VelmoraCtrl.1', closed>"
    with velmora.actxcontrol(PROGID, [0, 0, 100, 50]) as k:
        assert k.addIC2Container("LED", 1, "0,0,50,20", "0,255,3,1", "4") == 0
    assert k.closed
    # An exception leaves the block, and the control is closed on the way.
    with pytest.raises(ZeroDivisionError):
        with velmora.actxcontrol(PROGID, [0, 0, 100, 50]) as k:
            1 / 0
    assert k.closed


@pytest.mark.parametrize("call, message", [
    (lambda h: h.getICValue(3, 0), "getICValue: the control is closed"),
    (lambda h: h.setICArray(3, 0, 4, "y", 1, 0), "setICArray: the control is closed"),
    (lambda h: velmora.invoke(h, "setICString", 3, 0, "x"), "setICString: the control is closed"),
    (lambda h: velmora.snapshot(h), "velmora.snapshot: the control is closed"),
    (lambda h: velmora.snapshot(h, "x.png"), "velmora.snapshot: the control is closed"),
    (lambda h: velmora.input(h, "click", 1, 1), "velmora.input: the control is closed"),
])
def test_a_closed_controls_methods_raise_closed_error(call, message):
    h = velmora.actxcontrol(PROGID, [0, 0, 100, 50])
    h.close()
    with pytest.raises(velmora.ClosedError, match=message):
        call(h)
    assert issubclass(velmora.ClosedError, velmora.Error)
    assert issubclass(velmora.Error, RuntimeError)


def test_a_window_the_user_closed_makes_every_method_raise_closed_error():
    h = velmora.actxcontrol(PROGID, [0, 0, 100, 50])
    h.addIC2Container("LED", 3, "0,0,50,20", "0,255,3,1", "4")
    velmora.input(h, "close", 0, 0)
    assert h.closed and not h.window_open
    assert repr(h) == "<velmora.Control 'VELMORA.VelmoraCtrl.1', closed>"
    calls = [
        ("addIC2Container", lambda: h.addIC2Container("LED", 4, "0,0,50,20", "0,255,3,1", "4")),
        ("getICValue", lambda: h.getICValue(3, 5)),
        ("setICValue", lambda: h.setICValue(3, 0, 1)),
        ("getICString", lambda: h.getICString(3, 0)),
        ("setICString", lambda: velmora.invoke(h, "setICString", 3, 0, "x")),
        ("getICArraySize", lambda: h.getICArraySize(3, 0)),
        ("getICArrayX0", lambda: h.getICArrayX0(3, 0)),
        ("getICArrayDT", lambda: h.getICArrayDT(3, 0)),
        ("getICArray", lambda: h.getICArray(3, 0, 4, "y")),
        ("setICArray", lambda: h.setICArray(3, 0, 4, "y", 1, 0)),
        ("velmora.input", lambda: velmora.input(h, "click", 1, 1)),
        ("velmora.snapshot", lambda: velmora.snapshot(h)),
    ]
    for name, call in calls:
        with pytest.raises(velmora.ClosedError, match=f"^{name}: the control's window is closed$"):
            call()
    assert not velmora.run(h)  # returns at once: the window is closed
    h.close()
    assert h.closed


def test_controls_keep_their_instruments_apart():
    with velmora.actxcontrol(PROGID) as h, velmora.actxcontrol(PROGID, [5, 5, 200, 100]) as g:
        h.addIC2Container("LED", 3, "10,10,120,40", "0,255,5,1", "7")
        g.addIC2Container("LED", 3, "10,10,120,40", "0,255,5,1", "9")
        h.setICValue(3, 0, 70)
        assert g.getICValue(3, 0) == 9
        assert h.getICValue(3, 0) == 70
        g.close()
        assert h.getICValue(3, 0) == 70


def test_the_last_reference_closes_the_control():
    h = velmora.actxcontrol(PROGID, [0, 0, 100, 50])
    h.addIC2Container("LED", 1, "0,0,50,20", "0,255,3,1", "4")
    before = velmora.snapshot(h)
    del h
    gc.collect()
    # Twenty controls at once, then all dropped: each goes, the module stays usable.
    many = [velmora.actxcontrol(PROGID, [i, i, 60, 40]) for i in range(20)]
    for i, c in enumerate(many):
        c.addIC2Container("LED", 1, "0,0,50,20", "0,255,3,1", str(i))
    assert many[13].getICValue(1, 0) == 13
    del many, c
    with velmora.actxcontrol(PROGID, [0, 0, 100, 50]) as k:
        k.addIC2Container("LED", 1, "0,0,50,20", "0,255,3,1", "4")
        assert (velmora.snapshot(k) == before).all()


def test_another_thread_may_not_touch_the_windows():
    with velmora.actxcontrol(PROGID, [0, 0, 100, 50]) as h:
        errors = []

        def use():
            for call in (lambda: h.getICValue(1, 0), velmora.pump,
                         lambda: velmora.actxcontrol(PROGID)):
                try:
                    call()
                except velmora.Error as e:
                    errors.append(str(e))

        t = threading.Thread(target=use)
        t.start()
        t.join()
        assert len(errors) == 3
        assert all("belongs to the thread that made the first control" in e for e in errors)
        assert h.getICValue(99, 2) == 2


OWNER_ENDS = """\
import threading
import velmora
made = []
def make():
    h = velmora.actxcontrol('VELMORA.VelmoraCtrl.1', [0, 0, 100, 50])
    h.addIC2Container('LED', 1, '0,0,50,20', '0,255,3,1', '4')
    made.append(h)
    made.append(velmora.actxcontrol('VELMORA.VelmoraCtrl.1', [0, 0, 100, 50]))
    made[1].close()
t = threading.Thread(target=make)
t.start()
t.join()
# The owner has ended: this thread takes the windows over, with the open control.
h = made[0]
assert h.getICValue(1, 0) == 4
h.setICValue(1, 0, 9)
assert h.getICValue(1, 0) == 9
h.close()
with velmora.actxcontrol('VELMORA.VelmoraCtrl.1', [0, 0, 100, 50]) as k:
    assert k.getICValue(99, 3) == 3
# The new owner is alive: a second thread is refused.
errors = []
def use():
    try:
        velmora.pump()
    except velmora.Error as e:
        errors.append(str(e))
t = threading.Thread(target=use)
t.start()
t.join()
assert errors and 'belongs to the thread' in errors[0], errors
print('OK')
"""


def test_the_windows_pass_to_another_thread_once_their_owner_has_ended():
    env = dict(os.environ, DISPLAY="")
    done = subprocess.run([sys.executable, "-c", OWNER_ENDS], capture_output=True, text=True,
                          timeout=60, env=env)
    assert done.returncode == 0, done.stdout + done.stderr
    assert "OK" in done.stdout


def test_the_control_type_is_made_by_actxcontrol_only():
    with pytest.raises(TypeError):
        velmora.Control()


TIP_SHOWN = """\
import velmora
h = velmora.actxcontrol('VELMORA.VelmoraCtrl.1', [0, 0, 200, 200])
h.addIC2Container('Knob', 6, '10,80,120,120', '4,6,9,1,12,10', '0,100,50,1,1,0')
velmora.input(h, 'lbuttondown', 70, 100)  # the tracking tooltip shows
velmora.input(h, 'lbuttonup', 70, 100)
print('SHOWN', flush=True)
"""


def test_the_tracking_tooltip_is_freed_at_exit():
    """The interpreter's exit destroys the tooltip's window with the
    controls: no block of it is lost (LeakSanitizer in a sanitizer build,
    valgrind otherwise)."""
    env = dict(os.environ, DISPLAY="")
    if "libasan" in env.get("LD_PRELOAD", ""):
        env["ASAN_OPTIONS"] = "detect_leaks=1"
        command = [sys.executable, "-c", TIP_SHOWN]
    else:
        command = ["valgrind", "--leak-check=full", "--show-leak-kinds=definite",
                   sys.executable, "-c", TIP_SHOWN]
    done = subprocess.run(command, capture_output=True, text=True, timeout=120, env=env)
    assert "SHOWN" in done.stdout, done.stdout + done.stderr
    assert "ShowTrackingTip" not in done.stderr, done.stderr
