"""Fetches a URL into a file for test_web.m: the body, or "status N" for an
HTTP error; written whole (through a temporary file) so that the script sees
it complete or not at all. Usage: fetch_page.py URL FILE."""
import os
import sys
import urllib.error
import urllib.request

url, out = sys.argv[1], sys.argv[2]
try:
    text = urllib.request.urlopen(url, timeout=20).read().decode()
except urllib.error.HTTPError as e:
    text = "status %d" % e.code
except OSError as e:
    text = "failed %s" % e
with open(out + ".part", "w") as f:
    f.write(text)
os.rename(out + ".part", out)
