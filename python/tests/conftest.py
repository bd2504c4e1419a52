"""Fixtures for the velmora tests: a headless control, and the namespace of
__main__, where the instruments' commands run and the array methods find
their variables."""

import os
import sys

import pytest

import velmora

PROGID = "VELMORA.VelmoraCtrl.1"


@pytest.fixture
def main():
    """__main__'s namespace; names a test adds to it go afterwards."""
    namespace = sys.modules["__main__"].__dict__
    before = set(namespace)
    yield namespace
    for name in set(namespace) - before:
        del namespace[name]


@pytest.fixture
def control():
    """A headless 400 x 300 control, closed after the test."""
    with velmora.actxcontrol(PROGID, [0, 0, 400, 300]) as h:
        yield h


@pytest.fixture
def output_dir():
    path = os.environ.get("VELMORA_TEST_OUTPUT") or os.path.join(os.getcwd(), "python-test-output")
    os.makedirs(path, exist_ok=True)
    return path
