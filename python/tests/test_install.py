"""The package installs from the build tree without a network (cmake
--install, component python) and works from where it was installed, away
from the checkout and the build tree."""

import os
import subprocess
import sys
import textwrap

import pytest

BUILD = os.environ.get("VELMORA_BINARY_DIR")
SITE = os.environ.get("VELMORA_PYTHON_INSTALL_DIR")


@pytest.mark.skipif(not BUILD or not SITE, reason="run through CTest, which names the build tree")
def test_cmake_install_puts_a_working_package_into_site_packages(tmp_path):
    stage = tmp_path / "stage"
    env = dict(os.environ, DESTDIR=str(stage))
    subprocess.run(["cmake", "--install", BUILD, "--component", "python"], env=env, check=True,
                   capture_output=True, timeout=120)
    site = stage / SITE.lstrip("/")
    installed = sorted(p.name for p in (site / "velmora").iterdir())
    assert "__init__.py" in installed and "_arrays.py" in installed
    assert any(name.startswith("_velmora.") and name.endswith(".so") for name in installed)

    code = textwrap.dedent("""
        import sys
        sys.path.insert(0, sys.argv[1])
        import velmora
        assert velmora.__file__.startswith(sys.argv[1]), velmora.__file__
        with velmora.actxcontrol('VELMORA.VelmoraCtrl.1', [0, 0, 200, 100]) as h:
            h.addIC2Container('LED', 1, '0,0,120,40', '0,255,5,1', '7')
            print(h.getICValue(1, 0), velmora.snapshot(h).shape)
    """)
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["DISPLAY"] = ""
    done = subprocess.run([sys.executable, "-c", code, str(site)], env=env, cwd=tmp_path,
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == ["7.0", "(100,", "200,", "3)"]
