"""Wrong counts and types are errors that name the method and the argument;
numbers for integer arguments are rounded as an automation call rounds them."""

import fractions

import numpy as np
import pytest

import velmora


@pytest.fixture
def h(control):
    control.addIC2Container("LED", 5, "0,0,120,40", "0,255,5,1", "3")
    return control


REFUSED = [
    # (call, exception, message)
    (lambda h: h.getICValue(5), TypeError, r"getICValue: called with 1 argument; it takes id, m$"),
    (lambda h: h.getICValue(5, 0, 1), TypeError, r"getICValue: called with 3 arguments"),
    (lambda h: h.getICValue(), TypeError, r"getICValue: called with 0 arguments"),
    (lambda h: h.setICValue(5, 0), TypeError, r"setICValue: called with 2 arguments; it takes id, m, v"),
    (lambda h: h.addIC2Container("LED"), TypeError, r"addIC2Container: .*ICName, id, \[p1"),
    (lambda h: h.addIC2Container("LED", 1, *"abcdefghi"), TypeError, r"addIC2Container: called with 11"),
    (lambda h: h.getICValue(id=5, m=0), TypeError, r"keyword"),
    (lambda h: h.getICValue("5", 0), TypeError, r"getICValue: argument 1 \(id\) must be a real number, not str"),
    (lambda h: h.getICValue(5, [0, 1]), TypeError, r"getICValue: argument 2 \(m\) must be a real number, not list"),
    (lambda h: h.getICValue(5, np.array([0])), TypeError, r"argument 2 \(m\) must be a real number"),
    (lambda h: h.getICValue(5, None), TypeError, r"argument 2 \(m\) must be a real number, not NoneType"),
    (lambda h: h.getICValue(5, 1j), TypeError, r"argument 2 \(m\) must be a real number, not complex"),
    (lambda h: h.getICValue(5, b"0"), TypeError, r"argument 2 \(m\)"),
    (lambda h: h.getICValue(float("nan"), 0), ValueError, r"getICValue: argument 1 \(id\) must be a number in the 32-bit integer range"),
    (lambda h: h.getICValue(2**31, 0), ValueError, r"argument 1 \(id\) must be a number in the 32-bit"),
    (lambda h: h.getICValue(2.0**31, 0), ValueError, r"argument 1 \(id\) must be a number in the 32-bit"),
    (lambda h: h.getICValue(10**400, 0), ValueError, r"argument 1 \(id\) must be a number in the 32-bit"),
    (lambda h: h.getICValue(5, float("-inf")), ValueError, r"argument 2 \(m\) must be a number in the 32-bit"),
    (lambda h: h.setICValue(5, 0, "7"), TypeError, r"setICValue: argument 3 \(v\) must be a real number, not str"),
    (lambda h: h.setICString(5, 0, 7), TypeError, r"setICString: argument 3 \(s\) must be a str, not int"),
    (lambda h: h.setICString(5, 0, b"ab"), TypeError, r"setICString: argument 3 \(s\) must be a str, not bytes"),
    (lambda h: h.addIC2Container("LED", 5, 3), TypeError, r"addIC2Container: argument 3 \(p1\) must be a str"),
    (lambda h: h.addIC2Container(1, 5), TypeError, r"addIC2Container: argument 1 \(ICName\)"),
    (lambda h: h.getICArray(5, 0, 10, 3), TypeError, r"getICArray: argument 4 \(data\) must be a str"),
    (lambda h: h.setICArray(5, 0, 10, "y", 1), TypeError, r"setICArray: called with 5 arguments; it takes id, m, len, data, dt, x0"),
    (lambda h: h.setICArray(5, 0, 10, "y", 1, "0"), TypeError, r"setICArray: argument 6 \(x0\)"),
    (lambda h: velmora.invoke(h, "getICValue", 5), TypeError, r"getICValue: called with 1 argument"),
]


@pytest.mark.parametrize("call, error, message", REFUSED)
def test_refused_arguments(h, call, error, message):
    with pytest.raises(error, match=message):
        call(h)
    # The control goes on working after the error.
    assert h.getICValue(5, 0) == 3


# The unanswered getICValue returns its channel m, which shows the rounding:
# to the nearest integer, halves to even.
@pytest.mark.parametrize("m, rounded", [
    (0.4, 0), (0.5, 0), (0.6, 1), (1.5, 2), (2.5, 2), (-1.5, -2), (-2.5, -2),
    (2147483647.4, 2147483647), (-2147483648.4, -2147483648), (2**31 - 1, 2**31 - 1),
    (True, 1), (False, 0),
    (np.int8(-7), -7), (np.uint16(9), 9), (np.int64(12), 12), (np.float32(2.5), 2), (np.float64(3.5), 4),
    (fractions.Fraction(7, 2), 4),
    (np.array(2.5), 2), (np.array(7), 7), (np.array(True), 1),  # 0-d arrays are scalars
])
def test_integer_arguments_round_as_automation_does(h, m, rounded):
    assert h.getICValue(99, m) == rounded


def test_numbers_of_any_kind_reach_the_control(h):
    assert h.getICValue(5.4, 0) == 3          # id 5.4 rounds to the LED's id 5
    assert h.getICValue(np.int32(5), np.float64(0)) == 3
    h.setICValue(5, 0, np.float32(1.5))
    assert h.getICValue(5, 0) == 1.5
    h.setICValue(5, 0, np.array(2.25))        # a 0-d array is a number
    assert h.getICValue(5, 0) == 2.25
    h.setICValue(5, 0, 7)                     # an int for a real argument
    assert h.getICValue(5, 0) == 7.0
    assert h.addIC2Container("", 77, "") == 0  # empty texts are texts


def test_an_int_too_large_for_a_double_is_infinite_of_its_sign(h, main):
    # As in Octave, where 10^400 is Inf: a real argument stores it, an
    # integer argument refuses it (above).
    h.setICValue(5, 0, 10**400)
    assert h.getICValue(5, 0) == float("inf")
    h.setICValue(5, 0, -10**400)
    assert h.getICValue(5, 0) == float("-inf")
    velmora.invoke(h, "setICValue", 5, 0, 10**400)
    assert h.getICValue(5, 0) == float("inf")
    h.addIC2Container("Waveform", 7, "0,50,200,100")
    main["y"] = [1.0, 2.0]
    assert h.setICArray(7, 0, 2, "y", 10**400, -10**400) == 0
    assert h.getICArrayDT(7, 0) == float("inf")
    assert h.getICArrayX0(7, 0) == float("-inf")


class Raising:
    """A number whose conversion raises the given exception."""

    def __init__(self, error):
        self.error = error

    def __float__(self):
        raise self.error

    def __index__(self):
        raise self.error


@pytest.mark.parametrize("error", [KeyboardInterrupt(), MemoryError(), SystemExit(2), RuntimeError("mine")])
@pytest.mark.parametrize("call", [
    lambda h, x: h.setICValue(5, 0, x),
    lambda h, x: h.getICValue(x, 0),
    lambda h, x: velmora.invoke(h, "setICValue", 5, 0, x),
    lambda h, x: velmora.input(h, "click", x, 1),
    lambda h, x: velmora.sleep(x),
], ids=["setICValue", "getICValue", "invoke", "input", "sleep"])
def test_an_exception_raised_by_a_conversion_reaches_the_script(h, call, error):
    class OnlyFloat:
        def __float__(self):
            raise error

    for x in (Raising(error), OnlyFloat()):
        with pytest.raises(type(error)):
            call(h, x)
    assert h.getICValue(5, 0) == 3


def test_a_conversion_that_refuses_is_a_type_error(h):
    class Refusing:
        def __float__(self):
            raise TypeError("no")

    with pytest.raises(TypeError, match=r"setICValue: argument 3 \(v\) must be a real number"):
        h.setICValue(5, 0, Refusing())
    with pytest.raises(TypeError, match=r"actxcontrol: the position must be"):
        velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, Refusing(), 10])
    with pytest.raises(KeyboardInterrupt):
        velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, Raising(KeyboardInterrupt()), 10])


def test_position_of_a_new_control():
    cases = [
        ("NO.SuchThing.7", [0, 0, 10, 10], ValueError, r"actxcontrol: no control is registered as 'NO\.SuchThing\.7'"),
        (42, [0, 0, 10, 10], TypeError, r"actxcontrol: the ProgID must be a str, not int"),
        ("VELMORA.VelmoraCtrl.1", [0, 0, 10], TypeError, r"\(x, y, w, h\)"),
        ("VELMORA.VelmoraCtrl.1", "0 0 1 1", TypeError, r"\(x, y, w, h\)"),
        ("VELMORA.VelmoraCtrl.1", [0, 0, "a", 10], TypeError, r"real numbers"),
        ("VELMORA.VelmoraCtrl.1", [0, 0, 0, 10], ValueError, r"positive"),
        ("VELMORA.VelmoraCtrl.1", [0, 0, float("nan"), 10], ValueError, r"finite"),
        ("VELMORA.VelmoraCtrl.1", [0, 0, 1e6, 10], ValueError, r"at most 16384"),
    ]
    for progid, position, error, message in cases:
        with pytest.raises(error, match=message):
            velmora.actxcontrol(progid, position)
    # Tuples, NumPy arrays and the default all place a control.
    for position in [(5, 5, 200, 100), np.array([5.7, 5, 200, 100]), None]:
        with velmora.actxcontrol("VELMORA.VelmoraCtrl.1", position) as h:
            assert not h.closed
    with velmora.actxcontrol(progid="VELMORA.VelmoraCtrl.1", position=[1, 2, 30, 40]) as h:
        assert h.progid == "VELMORA.VelmoraCtrl.1"
    with pytest.raises(TypeError):
        velmora.actxcontrol("VELMORA.VelmoraCtrl.1", size=[1, 2, 3, 4])


# Plain ints (within the 32-bit range) and floats for real arguments take the
# module's way without VARIANTs; NumPy scalars take the general way. Both
# must give the same answers, of the same types.
NUMBER_CALLS = [
    ("getICValue", (5, 0)), ("getICValue", (99, 7)), ("getICValue", (99, -2**31)),
    ("getICValue", (-2**31, 2**31 - 1)),
    ("setICValue", (5, 0, 2.75)), ("setICValue", (5, 0, -4)), ("setICValue", (99, 1, 1e300)),
    ("getICArraySize", (5, 0)), ("getICArrayX0", (5, 0)), ("getICArrayDT", (99, 3)),
]


@pytest.mark.parametrize("name, arguments", NUMBER_CALLS)
def test_plain_numbers_answer_as_the_general_way(h, name, arguments):
    general = [np.int64(a) if isinstance(a, int) else np.float64(a) for a in arguments]
    plain_answer = getattr(h, name)(*arguments)
    plain_after = h.getICValue(5, 0)
    general_answer = getattr(h, name)(*general)
    assert (type(plain_answer), plain_answer) == (type(general_answer), general_answer)
    assert h.getICValue(5, 0) == plain_after
    assert velmora.invoke(h, name, *arguments) == plain_answer
