#!/usr/bin/env python3
"""The layer checker: on a small tree of its own, each kind of include is
allowed or flagged as doc/ARCHITECTURE.md's table and src/CMakeLists.txt say."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "layers"))
import check_layers  # noqa: E402

DOC = """# Map
<!-- layer-rules -->
| folder | may include |
|---|---|
| `platform/gdi` | — |
| `platform/user` | `platform/gdi` |
| `platform/display/x11` | `platform/user` |
| `platform/display/web` | `platform/user` |
| `draw` | `platform/gdi` `platform/user` |
| `host/embedded` | `draw` |
<!-- /layer-rules -->
"""
CMAKE = """velmora_layer(velmora_gdi platform/gdi Freetype::Freetype)
velmora_layer(velmora_user platform/user velmora_gdi)
velmora_layer(velmora_display_x11 platform/display/x11 velmora_user)
velmora_layer(velmora_display_web platform/display/web velmora_user)
# velmora_layer(velmora_draw draw velmora_gdi) is not this line
velmora_layer(velmora_draw draw
              "$<LINK_LIBRARY:WHOLE_ARCHIVE,velmora_user>")
velmora_layer(velmora_host_embedded host/embedded)
"""

# (file under src/, the include it makes, the start of the finding; None: allowed)
CASES = [
    ("platform/user/window.cpp", "platform/gdi/gdi.h", None),  # down, linked
    ("draw/lines.cpp", "platform/gdi/gdi.h", None),  # down, linked through velmora_user
    ("draw/lines.cpp", "draw/lines.h", None),  # its own folder
    ("draw/lines.cpp", "lines.h", None),  # its own folder, no folder named
    ("draw/lines.cpp", "ft2build.h", None),  # from outside the project
    ("draw/sub/extra.cpp", "platform/user/user.h", None),  # follows draw's rule
    ("platform/gdi/dc.cpp", "platform/user/user.h", "src/platform/gdi/dc.cpp: includes"),  # up
    ("platform/display/x11/x.cpp", "platform/display/web/web.h",  # across
     "src/platform/display/x11/x.cpp: includes \"platform/display/web/web.h\": "
     "platform/display/x11 may not include platform/display/web"),
    ("host/embedded/host.cpp", "draw/lines.h",  # allowed by the table, not linked
     "src/host/embedded/host.cpp: includes \"draw/lines.h\", but velmora_host_embedded "
     "does not link velmora_draw"),
    ("control/ctrl.cpp", "draw/lines.h", "src/control/ctrl.cpp: its folder src/control is not in"),
]


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="velmora-layers-")
        self.addCleanup(shutil.rmtree, self.top)
        self.write("doc/ARCHITECTURE.md", DOC)
        self.write("src/CMakeLists.txt", CMAKE)
        for header in ("platform/gdi/gdi.h", "platform/user/user.h", "platform/display/web/web.h",
                       "draw/lines.h"):
            self.write("src/" + header, "#pragma once\n")

    def write(self, rel, text):
        path = os.path.join(self.top, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def test_each_include(self):
        for source, include, finding in CASES:
            with self.subTest(source=source, include=include):
                self.write("src/" + source, f'// a file\n#include "{include}"\n')
                found = [f for f in check_layers.check(self.top) if f.startswith("src/" + source)]
                os.remove(os.path.join(self.top, "src", source))
                if finding is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith(finding), found[0])

    def test_a_missing_table_is_an_error(self):
        self.write("doc/ARCHITECTURE.md", "# Map\nno table\n")
        with self.assertRaises(ValueError):
            check_layers.check(self.top)


if __name__ == "__main__":
    unittest.main()
