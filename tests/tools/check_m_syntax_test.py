#!/usr/bin/env python3
"""The Octave-only syntax checker: each rule flags its construct and leaves
the MATLAB forms alone (strings, comments and transposes included)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "m-syntax"))
import check_m_syntax  # noqa: E402

# (text of a file, the rules it must raise; empty: none)
CASES = [
    ("x = 1; # note\n", {"hash-comment"}),
    ("## help\nx = 1;\n", {"hash-comment"}),
    ("if x\n  y = 1;\nendif\n", {"octave-block-end"}),
    ("function f()\nendfunction\n", {"octave-block-end"}),
    ("try\n  x;\ncatch\nend_try_catch\n", {"octave-block-end"}),
    ("unwind_protect\n  x;\nunwind_protect_cleanup\n  y;\nend_unwind_protect\n", {"octave-block-end"}),
    ("do\n  x = x + 1;\nuntil x > 3\n", {"do-until"}),
    ("if !x\nend\n", {"not-bang"}),
    ("if x != 2\nend\n", {"not-bang"}),
    ("x += 1;\n", {"compound-assignment"}),
    ("s.t -= 2;\n", {"compound-assignment"}),
    ("x *= 2; y /= 3;\n", {"compound-assignment"}),
    ("x++;\n", {"increment"}),
    ("y = x ** 2;\n", {"power-star-star"}),
    ("printf('%d\\n', 3);\n", {"octave-function"}),
    ("print_usage();\n", {"octave-function"}),
    ("n = rows(a);\n", {"octave-function"}),
    ("y = f(x)(2);\n", {"chained-index"}),
    ("y = [1 2 3](2);\n", {"chained-index"}),
    ('x = "text";\n', {"double-quoted-text"}),
    ("x = 1;\nfunction f()\nend\n", {"function-in-script"}),
    # The MATLAB forms pass.
    ("x = 1; % note\n", set()),
    ("%{\n# inside a block comment\nx += 1\n%}\ny = 2;\n", set()),
    ("if ~x && y ~= 2 && z == 1 && a <= b && c >= d\nend\n", set()),
    ("s = 'it''s ## not a comment != x += 1';\n", set()),
    ("y = x'; z = [a' b'];\nw = x.';\n", set()),
    ("fprintf('%s\\n', 'a');\n", set()),
    ("r = s.rows; t.printf = 1;\n", set()),
    ("[cols, rows] = size(a); n = rows * 2;\n", set()),
    ("print_usage;\n", {"octave-function"}),
    ("y = c{1}(2);\n", set()),
    ("function f()\n  x = 1;\nend\nfunction g()\nend\n", set()),
    ("classdef A < handle\n  methods\n    function f(o)\n    end\n  end\nend\n", set()),
    ("x = [1 2 ... a comment with # and != in it\n     3];\n", set()),
    ("cmd = 'hits(1) = hits(1) + 1;';\n", set()),
]


class Rules(unittest.TestCase):
    def test_cases(self):
        for text, expected in CASES:
            with self.subTest(text=text):
                found = {rule for _, rule, _ in check_m_syntax.check_text(text)}
                self.assertEqual(found, expected)

    def test_markdown_blocks(self):
        page = "# A page\n\nText with x += 1 and # signs.\n\n```matlab\nh = 1;\nif h != 2\nend\n```\n\n```\nx += 1\n```\n"
        found = check_m_syntax.check_file("page.md", page)
        self.assertEqual([(n, r) for n, r, _ in found], [(7, "not-bang")])

    def test_line_numbers(self):
        found = check_m_syntax.check_text("x = 1;\ny = 2;\nif x != y\nend\n")
        self.assertEqual([(n, r) for n, r, _ in found], [(3, "not-bang")])


if __name__ == "__main__":
    unittest.main()
