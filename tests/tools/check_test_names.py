#!/usr/bin/env python3
"""CTest pads every line of its log to the longest test name: every name of
a build tree stays short enough for a readable log.

    check_test_names.py CTEST BUILD_DIR [MAX_LENGTH]
"""
import re
import subprocess
import sys


def main(argv):
    ctest, build = argv[1], argv[2]
    limit = int(argv[3]) if len(argv) > 3 else 100
    listing = subprocess.run([ctest, "--test-dir", build, "-N"], capture_output=True,
                             text=True, check=True).stdout
    names = re.findall(r"^\s*Test\s+#\d+: (.*)$", listing, re.M)
    if not names:
        print("no tests listed", file=sys.stderr)
        return 1
    long_names = [n for n in names if len(n) > limit]
    for n in long_names[:20]:
        print(f"{len(n)} characters: {n[:200]}")
    if long_names:
        print(f"{len(long_names)} of {len(names)} test names are longer than {limit}", file=sys.stderr)
        return 1
    print(f"{len(names)} test names, the longest {max(map(len, names))} characters")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
