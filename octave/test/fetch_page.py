"""Fetches a URL into a file for test_web.m: the body, or "status N" for an
HTTP error; written whole (through a temporary file) so that the script sees
it complete or not at all. An https URL is fetched without checking its
certificate (the tests' own, self-signed). Usage: fetch_page.py URL FILE."""
import os
import ssl
import sys
import urllib.error
import urllib.request

url, out = sys.argv[1], sys.argv[2]
try:
    context = ssl._create_unverified_context() if url.startswith("https:") else None
    text = urllib.request.urlopen(url, timeout=20, context=context).read().decode()
except urllib.error.HTTPError as e:
    text = "status %d" % e.code
except OSError as e:
    text = "failed %s" % e
with open(out + ".part", "w") as f:
    f.write(text)
os.rename(out + ".part", out)
