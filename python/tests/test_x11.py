"""The panel live on a real X server (tests/x11/with-xvfb gives each run its
own Xvfb): a real client (xdotool) clicks it while the script sleeps, while
velmora.run waits, and while the interactive prompt waits for a line."""

import os
import pty
import select
import subprocess
import sys
import time

import pytest

import velmora

pytestmark = pytest.mark.skipif(not os.environ.get("DISPLAY"), reason="needs an X server ($DISPLAY)")

X, Y = 100, 120  # where the panel's window is placed (no window manager moves it)


def xdotool(*args):
    """Starts xdotool; the caller keeps the panel live until it is done."""
    return subprocess.Popen(["xdotool", *map(str, args)])


def live_until(condition, client=None, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        velmora.sleep(0.02)
        if (client is None or client.poll() is not None) and condition():
            return True
    return False


@pytest.fixture
def panel(main):
    assert velmora.display_kind() == "x11"
    h = velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [X, Y, 300, 200])
    main["h"] = h
    main["clicks"] = 0
    h.addIC2Container("Button", 1, "10,10,80,30", "10,1,0", "Off/On", "0,7,0,2", "clicks += 1")
    h.addIC2Container("EDIT", 2, "10,60,120,24", "16,0,0", "", "", "typed = h.getICString(2, 0)")
    velmora.sleep(0.2)  # mapped and painted
    yield h
    h.close()


def test_a_real_click_runs_the_command_while_the_script_sleeps(panel, main):
    client = xdotool("mousemove", X + 50, Y + 25, "click", "1")
    assert live_until(lambda: main["clicks"] == 1, client)
    assert panel.getICValue(1, 0) == 1
    assert panel.window_open


def test_typed_text_reaches_the_script_while_run_waits(panel, main):
    def run_while(client):
        end = time.monotonic() + 20
        while client.poll() is None and time.monotonic() < end:
            velmora.run(panel, timeout=0.05)  # keeps going: the window is open
        velmora.run(panel, timeout=0.2)

    run_while(xdotool("mousemove", X + 40, Y + 70, "click", "1", "sleep", "0.2"))
    run_while(xdotool("type", "--delay", "20", "42.5"))
    assert "typed" not in main  # the box still has the focus
    # Leaving the box (a click on the button) runs its command, then the button's.
    run_while(xdotool("mousemove", X + 50, Y + 25, "click", "1"))
    assert main["typed"] == "42.5"
    assert main["clicks"] == 1
    assert panel.getICValue(2, 0) == 42.5


def test_the_window_has_the_class_velmora(panel):
    found = subprocess.run(["xdotool", "search", "--class", "^Velmora$"], capture_output=True,
                           text=True, timeout=20)
    assert found.returncode == 0 and found.stdout.split(), found.stderr
    shown = subprocess.run(["xprop", "-id", found.stdout.split()[0], "WM_CLASS"],
                           capture_output=True, text=True, timeout=20)
    assert 'WM_CLASS(STRING) = "velmora", "Velmora"' in shown.stdout, shown.stdout


def test_synthetic_input_and_snapshots_on_the_live_display(panel, main):
    velmora.input(panel, "click", 50, 25)
    assert main["clicks"] == 1
    picture = velmora.snapshot(panel)
    assert picture.shape == (200, 300, 3)
    with pytest.raises(velmora.Error, match="headless display only"):
        velmora.respond("menu", 1)


def test_a_command_that_drops_the_last_reference_to_its_control(main):
    """A real click whose command lets the control go while the instrument
    that ran it is still on the stack: the control goes once the click is
    done, and the panel and the module go on."""
    main["keep"] = [velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [X, Y, 300, 200])]
    main["dropped"] = 0
    main["keep"][0].addIC2Container("Button", 1, "10,10,80,30", "10,1,0", "Off/On", "0,7,0,2",
                                    "keep.clear(); dropped += 1")
    velmora.sleep(0.2)
    client = xdotool("mousemove", X + 50, Y + 25, "click", "1")
    assert live_until(lambda: main["dropped"] == 1, client)
    assert main["keep"] == []
    velmora.sleep(0.1)
    with velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [X, Y, 100, 50]) as h:
        assert h.getICValue(99, 4) == 4


PROMPT_SESSION = """\
import velmora
h = velmora.actxcontrol('VELMORA.VelmoraCtrl.1', [{x}, {y}, 300, 200])
clicks = 0
h.addIC2Container('Button', 1, '10,10,80,30', '10,1,0', 'Off/On', '0,7,0,2', 'clicks += 1')
velmora.sleep(0.3); print('READ' + 'Y', flush=True)  # not in a terminal's echo
"""


def read_until(fd, marker, timeout=20):
    seen = b""
    end = time.monotonic() + timeout
    while marker not in seen and time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
    return seen.decode(errors="replace")


@pytest.mark.parametrize("terminal", ["pipe", "pty"])
def test_the_panel_stays_live_at_the_interactive_prompt(terminal, tmp_path):
    """A click while `python3 -i` waits for a line runs the command then, not
    when the next line comes (PyOS_InputHook)."""
    # The interactive interpreter keeps its history in the home folder: the
    # child gets one of its own.
    env = dict(os.environ, PYTHONSTARTUP="", HOME=str(tmp_path))
    if terminal == "pty":
        master, slave = pty.openpty()
        child = subprocess.Popen([sys.executable, "-q", "-i"], stdin=slave, stdout=slave,
                                 stderr=slave, env=env, close_fds=True)
        os.close(slave)
        write, out = (lambda text: os.write(master, text.encode())), master
    else:
        child = subprocess.Popen([sys.executable, "-q", "-i"], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)

        def write(text):
            child.stdin.write(text.encode())
            child.stdin.flush()

        out = child.stdout.fileno()
    try:
        write(PROMPT_SESSION.format(x=X, y=Y) + "\n")
        assert "READY" in read_until(out, b"READY")
        time.sleep(0.3)  # the interpreter is at its prompt now
        subprocess.run(["xdotool", "mousemove", str(X + 50), str(Y + 25), "click", "1"],
                       check=True, timeout=20)
        time.sleep(0.5)
        # clicks is read without any call into velmora: only the hook can
        # have handled the click by now.
        write("print('CLICKS', clicks)\n")
        seen = read_until(out, b"CLICKS 1")
        assert "CLICKS 1" in seen, seen
        write("h.close(); print('CLOSED')\n")
        assert "CLOSED" in read_until(out, b"CLOSED")
        write("exit()\n")
        assert child.wait(20) == 0
    finally:
        if child.poll() is None:
            child.kill()
        if terminal == "pty":
            os.close(master)


FORK_SESSION = """\
import os, sys
import velmora
h = velmora.actxcontrol('VELMORA.VelmoraCtrl.1', [{x}, {y}, 300, 200])
h.addIC2Container('LED', 1, '10,10,80,30', '0,255,3,1', '4')
velmora.sleep(0.2)
pid = os.fork()
if pid == 0:
    errors = []
    for call in (lambda: h.setICValue(1, 0, 9), h.close, velmora.pump,
                 lambda: velmora.actxcontrol('VELMORA.VelmoraCtrl.1')):
        try:
            call()
        except velmora.Error as e:
            errors.append(str(e))
    print('CHILD', len(errors), errors[0], flush=True)
    sys.exit(0)  # a normal exit: atexit, the last references, the statics
_, status = os.waitpid(pid, 0)
assert os.waitstatus_to_exitcode(status) == 0, status
h.setICValue(1, 0, 7)
velmora.sleep(0.2)  # round trips on the connection
assert h.getICValue(1, 0) == 7
assert velmora.snapshot(h).shape == (200, 300, 3)
h.close()
print('PARENT OK')
"""


def test_a_forked_child_leaves_the_parents_connection_alone():
    """The child's controls refuse every call with velmora.Error, and its
    normal exit neither closes the parent's windows nor its X connection."""
    done = subprocess.run([sys.executable, "-c", FORK_SESSION.format(x=X, y=Y)],
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stdout + done.stderr
    assert ("CHILD 4 setICValue: the panel belongs to the parent process; "
            "a forked child cannot use it") in done.stdout
    assert "PARENT OK" in done.stdout
    assert "X connection" not in done.stderr, done.stderr
