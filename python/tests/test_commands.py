"""The commands of input instruments run as Python source in __main__; a
failing command prints its traceback and the control goes on."""

import os
import subprocess
import sys
import textwrap
import warnings

import pytest

import velmora

BUTTON = "10,1,0", "Off/On", "0,7,0,2"


@pytest.fixture
def h(control, main):
    main["h"] = control
    main["presses"] = 0
    return control


def add_button(h, id, y, command):
    h.addIC2Container("Button", id, f"10,{y},80,30", *BUTTON, command)


def click_from_a_function(h):
    presses = "mine"  # the command must reach __main__, not this scope
    velmora.input(h, "click", 30, 20)
    return presses


def test_commands_run_in_main_with_the_new_state(h, main):
    add_button(h, 4, 10, "presses = presses + 1")
    add_button(h, 8, 110, "state8 = -1; state8 = h.getICValue(8, 0)")
    velmora.input(h, "click", 30, 20)
    assert main["presses"] == 1
    assert h.getICValue(4, 0) == 1
    assert click_from_a_function(h) == "mine"
    assert main["presses"] == 2
    assert h.getICValue(4, 0) == 0
    # The command runs with the new state stored and can call the control.
    velmora.input(h, "click", 30, 120)
    assert main["state8"] == 1
    # Only the press runs the command.
    velmora.input(h, "lbuttondown", 30, 20)
    velmora.input(h, "lbuttonup", 30, 20)
    velmora.input(h, "mousemove", 35, 22)
    assert main["presses"] == 3


def test_a_command_holds_any_text_of_the_code_page(h, main):
    add_button(h, 4, 10, "label = 'Grüße, 25 °C'")
    velmora.input(h, "click", 30, 20)
    assert main["label"] == "Grüße, 25 °C"


@pytest.mark.parametrize("command, shown", [
    ("raise RuntimeError('boom 42')", "RuntimeError: boom 42"),
    ("x = 1 +", "SyntaxError"),
    ("undefined_name_here", "NameError: name 'undefined_name_here' is not defined"),
    ("h.getICValue('a', 0)", "TypeError: getICValue: argument 1 (id)"),
    ("1 / 0", "ZeroDivisionError"),
])
def test_a_failing_command_prints_its_traceback_and_the_control_goes_on(h, main, capsys, command, shown):
    add_button(h, 6, 60, command)
    add_button(h, 4, 10, "presses = presses + 1")
    velmora.input(h, "click", 30, 70)  # no exception here
    err = capsys.readouterr().err
    assert "Traceback" in err or "SyntaxError" in err
    assert shown in err
    assert '"<command of Button 6>"' in err or "<command of Button 6>" in err
    assert h.getICValue(6, 0) == 1     # the button's state changed all the same
    velmora.input(h, "click", 30, 20)
    assert main["presses"] == 1


def test_a_command_longer_than_63_characters_warns_when_added(h, main, capsys):
    long = "x = 1; " + "y" * 70
    with pytest.warns(velmora.CommandTruncatedWarning,
                      match=r"^addIC2Container: the command of Button 6 is longer than 63 "
                            r"characters; .*function"):
        add_button(h, 6, 60, long)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        add_button(h, 7, 110, long[:63])  # 63 fit
        with pytest.raises(velmora.CommandTruncatedWarning, match="Knob 8"):
            h.addIC2Container("Knob", 8, "0,0,10,10", "", "", long)
    assert issubclass(velmora.CommandTruncatedWarning, UserWarning)
    velmora.input(h, "click", 30, 70)
    assert "<command of Button 6>" in capsys.readouterr().err
    assert main["x"] == 1


@pytest.mark.parametrize("command, error", [
    ("raise KeyboardInterrupt", KeyboardInterrupt),
    ("import sys; sys.exit(3)", SystemExit),
])
def test_an_interrupt_in_a_command_reaches_the_script(h, main, command, error):
    add_button(h, 6, 60, command)
    add_button(h, 4, 10, "presses = presses + 1")
    with pytest.raises(error):
        velmora.input(h, "click", 30, 70)
    velmora.input(h, "click", 30, 20)  # the next command runs again
    assert main["presses"] == 1
    assert h.getICValue(6, 0) == 1


def test_a_command_that_closes_its_own_control(h, main):
    add_button(h, 12, 60, "h.close(); closed_in_command = 1")
    add_button(h, 4, 10, "presses = presses + 1")
    velmora.input(h, "click", 30, 70)
    assert main["closed_in_command"] == 1
    assert h.closed
    with pytest.raises(velmora.ClosedError, match="getICValue: the control is closed"):
        h.getICValue(4, 0)
    with pytest.raises(velmora.ClosedError, match="velmora.input: the control is closed"):
        velmora.input(h, "click", 30, 20)
    assert main["presses"] == 0


def test_a_command_that_closes_its_control_from_a_with_block(main):
    with velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, 200, 100]) as k:
        main["k"] = k
        k.addIC2Container("Button", 1, "0,0,50,30", *BUTTON, "k.close(); k.close()")
        velmora.input(k, "click", 10, 10)
        assert k.closed
    assert k.closed


def test_two_controls_each_with_its_own_commands(main):
    # Side by side: input is routed by screen position, as a real click is.
    main["hits"] = [0, 0]
    with velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, 200, 100]) as a, \
            velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [300, 0, 200, 100]) as b:
        a.addIC2Container("Button", 1, "0,0,50,30", *BUTTON, "hits[0] += 1")
        b.addIC2Container("Button", 1, "0,0,50,30", *BUTTON, "hits[1] += 10")
        velmora.input(a, "click", 10, 10)
        velmora.input(b, "click", 10, 10)
        velmora.input(b, "click", 10, 10)
    assert main["hits"] == [1, 20]


def test_closing_a_control_whose_edit_box_has_the_focus_runs_no_command(main):
    main["leaves"] = 0
    h = velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, 640, 480])
    h.addIC2Container("EDIT", 25, "300,100,120,24", "16,0,0", "", "", "leaves = leaves + 1")
    velmora.input(h, "click", 350, 110)
    velmora.input(h, "click", 600, 400)
    assert main["leaves"] == 1  # leaving the box runs it
    velmora.input(h, "click", 350, 110)
    h.close()
    assert main["leaves"] == 1  # closing the control does not


@pytest.mark.parametrize("ending", ["", "del h", "h.close()", "raise SystemExit(0)"])
def test_the_interpreter_exits_cleanly_with_a_panel_open(ending):
    code = textwrap.dedent(f"""
        import velmora
        h = velmora.actxcontrol('VELMORA.VelmoraCtrl.1', [0, 0, 300, 200])
        h.addIC2Container('EDIT', 1, '10,10,100,24', '16,0,0', '1', '', 's = h.getICString(1, 0)')
        velmora.input(h, 'click', 50, 20)
        {ending}
    """)
    env = dict(os.environ, DISPLAY="")
    done = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True,
                          timeout=60)
    assert done.returncode == 0, done.stderr
    assert "Traceback" not in done.stderr, done.stderr
