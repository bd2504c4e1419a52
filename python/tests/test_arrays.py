"""Arrays in both directions with variables of __main__ by name: what is
read, what is written, and the answers for variables that are missing, of
another type or shorter than asked."""

import array

import numpy as np
import pytest


@pytest.fixture
def wave(control):
    control.addIC2Container("WaveForm", 1, "0,0,300,200", "10,1,50,0,8,255", "-10,10")
    return control


def channel(h, n):
    """The first n values of the WaveForm's channel 0 (past its count: zeros)."""
    import sys

    ns = sys.modules["__main__"].__dict__
    ns["_channel"] = np.full(n, -1.0)
    h.getICArray(1, 0, n, "_channel")
    return ns.pop("_channel")


# What setICArray reads from a variable with len 6: only the column count
# limits the copy; the rest of the channel is zeros.
READ = [
    ("row list", [1, 2, 3, 4, 5, 6, 7], [1, 2, 3, 4, 5, 6]),
    ("tuple", (1.5, 2.5), [1.5, 2.5, 0, 0, 0, 0]),
    ("1-D array", np.arange(1.0, 9.0), [1, 2, 3, 4, 5, 6]),
    ("int array", np.array([-3, 4, 5], dtype=np.int8), [-3, 4, 5, 0, 0, 0]),
    ("bools", [True, False, True], [1, 0, 1, 0, 0, 0]),
    ("float32", np.array([0.5, 0.25], dtype=np.float32), [0.5, 0.25, 0, 0, 0, 0]),
    ("number", 7.0, [7, 0, 0, 0, 0, 0]),
    ("numpy scalar", np.float64(8), [8, 0, 0, 0, 0, 0]),
    ("masked, nothing masked", np.ma.masked_array([1.0, 2.0], mask=[False, False]), [1, 2, 0, 0, 0, 0]),
    ("3 x 1 column", np.array([[7], [8], [9]]), [7, 0, 0, 0, 0, 0]),
    ("nested column", [[7], [8], [9]], [7, 0, 0, 0, 0, 0]),
    ("2 x 3 matrix", np.array([[1, 2, 3], [4, 5, 6]]), [1, 4, 2, 0, 0, 0]),
    ("0 x 5 empty", np.zeros((0, 5)), [0] * 6),
    ("empty list", [], [0] * 6),
    ("complex", np.array([1 + 2j, 3]), [0] * 6),
    ("text", "abc", [0] * 6),
    ("None", None, [0] * 6),
    ("dict", {"a": 1}, [0] * 6),
    ("mixed list", [1, "a", 3], [0] * 6),
    ("ragged list", [[1, 2], [3]], [0] * 6),
    ("a function", len, [0] * 6),
    # Float64 data read straight from its buffer, or gathered once.
    ("2 x 3 column-major", np.asfortranarray([[1.0, 2, 3], [4, 5, 6]]), [1, 4, 2, 0, 0, 0]),
    ("2 x 3 row-major", np.ascontiguousarray([[1.0, 2, 3], [4, 5, 6]]), [1, 4, 2, 0, 0, 0]),
    ("strided", np.arange(20.0)[::3], [0, 3, 6, 9, 12, 15]),
    ("reversed", np.arange(1.0, 9.0)[::-1], [8, 7, 6, 5, 4, 3]),
    ("1 x 4 row", np.array([[1.0, 2, 3, 4]]), [1, 2, 3, 4, 0, 0]),
    ("3-D", np.arange(8.0).reshape(2, 2, 2), [0, 4, 2, 6, 0, 0]),
    ("byte-swapped", np.arange(1.0, 4.0).astype(">f8"), [1, 2, 3, 0, 0, 0]),
    ("array.array", array.array("d", [2.5, -1, 3]), [2.5, -1, 3, 0, 0, 0]),
    ("memoryview", memoryview(array.array("d", [4.0, 5.0])), [4, 5, 0, 0, 0, 0]),
    ("bytes", b"\x00" * 48, [0] * 6),
    ("NaN and inf", np.array([np.nan, np.inf, -np.inf]), [np.nan, np.inf, -np.inf, 0, 0, 0]),
]


@pytest.mark.parametrize("what, value, expected", READ, ids=[r[0] for r in READ])
def test_set_array_reads_a_variable(wave, main, what, value, expected):
    main["var"] = value
    assert wave.setICArray(1, 0, 6, "var", 0.5, 2) == 0
    assert wave.getICArraySize(1, 0) == 6
    assert wave.getICArrayDT(1, 0) == 0.5
    assert wave.getICArrayX0(1, 0) == 2
    np.testing.assert_array_equal(channel(wave, 6), expected)


def test_a_masked_array_with_masked_samples_is_refused(wave, main):
    main["var"] = np.ma.masked_array([1.0, 2.0, 3.0], mask=[False, True, False])
    with pytest.raises(ValueError, match=r"^setICArray: the variable is a masked array with masked samples"):
        wave.setICArray(1, 0, 3, "var", 1, 0)
    # The module goes on, and the filled array is read.
    main["var"] = main["var"].filled(0.5)
    assert wave.setICArray(1, 0, 3, "var", 1, 0) == 0
    np.testing.assert_array_equal(channel(wave, 3), [1, 0.5, 3])


def test_a_missing_variable_gives_zeros(wave, main):
    main["row"] = [1, 2, 3]
    wave.setICArray(1, 0, 3, "row", 1, 0)
    main.pop("nothing_here", None)
    wave.setICArray(1, 0, 4, "nothing_here", 1, 0)
    np.testing.assert_array_equal(channel(wave, 4), [0, 0, 0, 0])
    for odd in ["", "1abc", "a b"]:  # not variables: nothing happens
        wave.setICArray(1, 0, 3, odd, 1, 0)
        wave.getICArray(1, 0, 3, odd)


# What getICArray writes, the channel holding 1 .. 20 and len 30 (past the
# channel's count: zeros).
WRITE = [
    ("float64 row", np.full(25, -1.0), list(range(1, 21)) + [0] * 5),
    ("shorter float64", np.full(10, np.nan), list(range(1, 11))),
    ("list", [0] * 4, [1, 2, 3, 4]),
    ("tuple of floats", (0.0, 0.0), [1, 2]),
    ("3 x 1 column", np.full((3, 1), 5.0), [[1], [5], [5]]),
    ("2 x 2 matrix", np.zeros((2, 2)), [[1, 0], [2, 0]]),
    ("number", 0.0, 1.0),
]


@pytest.mark.parametrize("what, before, after", WRITE, ids=[w[0] for w in WRITE])
def test_get_array_writes_float64_arrays(wave, main, what, before, after):
    main["src"] = np.arange(1.0, 21.0)
    wave.setICArray(1, 0, 20, "src", 1, 0)
    main["out"] = before
    assert wave.getICArray(1, 0, 30, "out") == 0
    out = main["out"]
    if isinstance(before, float):
        assert out == after and isinstance(out, float)
    else:
        assert isinstance(out, np.ndarray) and out.dtype == np.float64
        assert out.shape == np.shape(before)
        np.testing.assert_array_equal(out, after)


def test_len_limits_what_is_written(wave, main):
    main["src"] = np.arange(1.0, 21.0)
    wave.setICArray(1, 0, 20, "src", 1, 0)
    main["lim"] = np.full(10, np.nan)
    wave.getICArray(1, 0, 3, "lim")
    np.testing.assert_array_equal(main["lim"][:3], [1, 2, 3])
    assert np.all(np.isnan(main["lim"][3:]))
    # The column gets one value, its other rows keep theirs.
    main["col"] = np.array([[5.0], [6.0], [7.0]])
    wave.getICArray(1, 0, 3, "col")
    np.testing.assert_array_equal(main["col"], [[1], [6], [7]])


def test_variables_of_another_type_are_never_written(wave, main):
    main["src"] = [9, 9, 9]
    wave.setICArray(1, 0, 3, "src", 1, 0)
    others = {
        "ints": np.zeros(3, dtype=np.int64),
        "singles": np.zeros(3, dtype=np.float32),
        "text": "abc",
        "items": ["a", "b", "c"],
        "flag": True,
        "nothing": None,
    }
    for name, value in others.items():
        main[name] = value
        assert wave.getICArray(1, 0, 3, name) == 0
        assert main[name] is value
    main.pop("absent", None)
    wave.getICArray(1, 0, 3, "absent")
    assert "absent" not in main  # a missing variable is not created


def test_written_array_is_a_new_value(wave, main):
    # As with MATLAB's values: another name for the old array keeps it.
    main["src"] = [4, 5]
    wave.setICArray(1, 0, 2, "src", 1, 0)
    old = np.zeros(2)
    main["out"] = old
    wave.getICArray(1, 0, 2, "out")
    np.testing.assert_array_equal(main["out"], [4, 5])
    np.testing.assert_array_equal(old, [0, 0])


def test_only_the_namespace_of_main_is_used(wave, main):
    """A name the caller has only in its own scope is not a variable."""
    main["w"] = np.zeros(3)
    local_only = [1, 2, 3]
    wave.setICArray(1, 0, 3, "local_only", 1, 0)
    np.testing.assert_array_equal(channel(wave, 3), [0, 0, 0])
    assert local_only == [1, 2, 3]

    def in_a_function():
        w = np.full(3, 123.0)
        main["row"] = [7, 8, 9]
        wave.setICArray(1, 0, 3, "row", 1, 0)
        wave.getICArray(1, 0, 3, "w")
        return w

    np.testing.assert_array_equal(in_a_function(), [123, 123, 123])
    np.testing.assert_array_equal(main["w"], [7, 8, 9])


def test_an_ic_that_serves_no_arrays_keeps_its_hands_off_another_ics(wave, main):
    wave.addIC2Container("LED", 2, "0,210,100,30", "0,255,5,1", "1")
    main["keep"] = [41, 42, 43, 44, 45]
    wave.setICArray(1, 0, 5, "keep", 1, 0)
    main["row"] = [1, 2, 3, 4, 5]
    wave.setICArray(2, 0, 5, "row", 1, 0)
    np.testing.assert_array_equal(channel(wave, 5), [41, 42, 43, 44, 45])


def test_streaming_a_fixed_length(wave, main):
    for k in range(200):
        main["sig"] = np.sin(np.arange(1, 257) / 10 + k)
        wave.setICArray(1, 0, 256, "sig", 0.01, 0)
    np.testing.assert_array_equal(channel(wave, 256), main["sig"])


LONGEST = 1 << 24


@pytest.mark.parametrize("method", ["setICArray", "getICArray"])
@pytest.mark.parametrize("length", [LONGEST + 1, 2**31 - 1])
def test_a_len_above_the_longest_array_is_refused(wave, main, method, length):
    main["var"] = [1.0, 2.0, 3.0]
    wave.setICArray(1, 0, 3, "var", 1, 0)
    args = (1, 0, length, "var", 1, 0) if method == "setICArray" else (1, 0, length, "var")
    with pytest.raises(ValueError, match=rf"^{method}: argument 3 \(len\) must be at most 16777216$"):
        getattr(wave, method)(*args)
    assert wave.getICArraySize(1, 0) == 3  # the channel keeps what it held
    assert main["var"] == [1.0, 2.0, 3.0]


def test_the_longest_array_is_taken(wave, main):
    assert wave.setICArray(1, 0, LONGEST, "missing", 1, 0) == 0
    assert wave.getICArraySize(1, 0) == LONGEST


# Run in a process of its own whose memory is limited once the panel stands:
# the longest array's 128 MiB cannot be had. Under AddressSanitizer (which
# reserves far more address space than any limit would allow) its allocator
# refuses the large blocks instead.
OUT_OF_MEMORY = r"""
import resource, sys
import velmora
h = velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, 400, 300])
h.addIC2Container("WaveForm", 1, "0,0,300,200", "10,1,50,0,8,255", "-10,10")
h.setICArray(1, 0, 3, "missing", 1, 0)
if not sanitized:
    with open("/proc/self/status") as f:
        size = next(int(l.split()[1]) * 1024 for l in f if l.startswith("VmSize:"))
    resource.setrlimit(resource.RLIMIT_AS, (size + (48 << 20), resource.RLIM_INFINITY))
for method, args in (("setICArray", (1, 0, 1 << 24, "missing", 1, 0)),
                     ("getICArray", (1, 0, 1 << 24, "missing"))):
    try:
        getattr(h, method)(*args)
        print(method, "no error")
    except MemoryError as e:
        print(method, "MemoryError", e)
print("after", h.getICArraySize(1, 0))
h.close()
"""


def test_an_array_that_cannot_be_had_is_a_memory_error(tmp_path):
    import os
    import subprocess
    import sys

    env = dict(os.environ)
    sanitized = "libasan" in env.get("LD_PRELOAD", "")
    if sanitized:
        env["ASAN_OPTIONS"] = (
            env.get("ASAN_OPTIONS", "") + ":allocator_may_return_null=1:max_allocation_size_mb=64"
        )
    script = f"sanitized = {sanitized}\n" + OUT_OF_MEMORY
    run = subprocess.run(
        [sys.executable, "-c", script], env=env, capture_output=True, text=True, timeout=120
    )
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [
        "setICArray MemoryError setICArray: out of memory",
        "getICArray MemoryError getICArray: out of memory",
        "after 3",
    ], run.stderr


def test_streaming_large_arrays_keeps_every_call_s_values(wave, main):
    # Same-length calls reuse storage: each shows its own values, and a
    # shorter variable after a longer one leaves zeros, not the old values.
    n = 200000
    for k in range(3):
        main["big"] = np.arange(n, dtype=np.float64) * (k + 1)
        wave.setICArray(1, 0, n, "big", 0.01, 0)
        np.testing.assert_array_equal(channel(wave, n), main["big"])
    main["big"] = np.ones(10)
    wave.setICArray(1, 0, n, "big", 0.01, 0)
    got = channel(wave, n)
    np.testing.assert_array_equal(got[:10], 1)
    assert not got[10:].any()
