"""How variables of __main__ give and take an instrument's values.

A variable is read as a MATLAB-language matrix is: only its column count
limits a copy. A list, a tuple or a 1-D array of N numbers is a 1 x N row and
gives up to N values; a number is 1 x 1; a 2-D array of shape (M, N) has N
columns and gives the first values of its column-major data (an (M, 1)
column gives one). Anything that is not real numbers (text, None, complex,
mixed or ragged lists) reads as no variable. A masked array reads as its
data when nothing is masked; with masked samples setICArray raises
ValueError (the channel is then left as for a missing variable).
"""

import warnings

import numpy as np

_REAL_KINDS = "biuf"


def _columns(shape):
    if len(shape) == 0:
        return 1
    if len(shape) == 1:
        return shape[0]
    n = 1
    for d in shape[1:]:
        n *= d
    return n


def _real_array(value):
    """The value as an array of real numbers, or None. A masked array with
    masked samples is refused with ValueError (the call raises it): its
    gaps have no value to draw."""
    if isinstance(value, np.ma.MaskedArray) and np.ma.getmaskarray(value).any():
        raise ValueError("setICArray: the variable is a masked array with masked samples; "
                         "give a.filled(v) or a.compressed() instead")
    if isinstance(value, (str, bytes, bytearray, dict)) or value is None:
        return None
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            a = np.asarray(value)
    except Exception:
        return None
    if a.dtype.kind not in _REAL_KINDS:
        return None
    return a


def read(value, n):
    """The first min(n, columns) values of the variable as a contiguous
    float64 array, or None when it holds no real numbers. At most one
    conversion: the values are gathered (when not stored column by column)
    or converted to float64, not both, and never copied once more."""
    a = _real_array(value)
    if a is None:
        return None
    k = min(n, _columns(a.shape), a.size)
    if k <= 0:
        return b""
    return np.asarray(a, dtype=np.float64, order="F").ravel(order="F")[:k]


def write(value, n, data):
    """The variable's new value with the first min(n, columns) values
    replaced from data, or None when it cannot receive numbers.

    A float64 array gets a new float64 array of its shape; a list or tuple
    of real numbers becomes a float64 array of its shape; a number (not a
    bool) stays a float. Any other type, int and float32 arrays included, is
    not written, as MATLAB writes only into double matrices."""
    if isinstance(value, np.ndarray):
        if value.dtype != np.float64:
            return None
        target = value
    elif isinstance(value, (list, tuple)):
        target = _real_array(value)
        if target is None:
            return None
    elif isinstance(value, (int, float)) and not isinstance(value, bool):
        return float(np.frombuffer(data, np.float64, count=1)[0]) if n >= 1 else value
    else:
        return None
    k = min(n, _columns(target.shape), target.size)
    if k <= 0:
        return value
    out = np.array(target, dtype=np.float64, order="F")
    out.reshape(-1, order="F")[:k] = np.frombuffer(data, np.float64, count=k)
    if out.ndim > 1 and not (isinstance(value, np.ndarray) and value.flags.f_contiguous):
        out = np.ascontiguousarray(out)
    return out
