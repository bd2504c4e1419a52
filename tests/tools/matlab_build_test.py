#!/usr/bin/env python3
"""tools/matlab/build_for_matlab.m cannot run here (no MATLAB): it must at
least compile what the CMake build links into the module, every layer of
src/CMakeLists.txt but the embedded host, and the Octave gateway's
folder."""
import os
import re
import unittest

TOP = os.path.join(os.path.dirname(__file__), "..", "..")


def read(*parts):
    with open(os.path.join(TOP, *parts), encoding="utf-8") as f:
        return f.read()


class MatlabBuild(unittest.TestCase):
    def test_layers_match_the_cmake_build(self):
        cmake = re.findall(r"velmora_layer\(\w+\s+([\w/]+)", read("src", "CMakeLists.txt"))
        expected = (set(cmake) - {"host/embedded"}) | {"host/octave"}
        script = read("tools", "matlab", "build_for_matlab.m")
        listed = re.search(r"layers = \{(.*?)\};", script, re.S).group(1)
        layers = set(re.findall(r"'([\w/]+)'", listed))
        self.assertEqual(layers, expected)

    def test_bitmap_grids_match_the_cmake_build(self):
        cmake = re.search(r"set\(grids ([^)]*)\)", read("res", "bitmaps", "CMakeLists.txt")).group(1).split()
        script = read("tools", "matlab", "build_for_matlab.m")
        grids = re.search(r"grids = \{(.*?)\};", script).group(1)
        self.assertEqual({"checkbox_" + g for g in re.findall(r"'(\d+)'", grids)}, set(cmake))


if __name__ == "__main__":
    unittest.main()
