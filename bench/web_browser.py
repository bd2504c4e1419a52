#!/usr/bin/python3
"""From setICValue to the pixels drawn in a real browser's page (headless
chromium), for the 640 x 480 panel of 20 instruments: the served panel
(web_panel_fixture --bench) notes the wall clock just before each
setICValue, the page notes it when it has drawn what came; prints the
median and p99 of the difference. A separate command, not a test:

    bench/web_browser.py build/bin/web_panel_fixture [COUNT]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def main():
    fixture = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    proc = subprocess.Popen([fixture, "--bench"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            text=True, bufsize=1)

    def ask(line):
        proc.stdin.write(line + "\n")
        proc.stdin.flush()
        return proc.stdout.readline().strip()

    operate = ask("urls").split()[0]
    profile = tempfile.mkdtemp(prefix="velmora-bench-")
    options = webdriver.ChromeOptions()
    options.binary_location = os.environ.get("VELMORA_CHROMIUM") or shutil.which("chromium")
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=900,700", "--user-data-dir=" + profile):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
    try:
        driver.get(operate)
        while not driver.execute_script("return window.velmora && velmora.frames > 0"):
            time.sleep(0.05)
        latencies = []
        for i in range(count):
            frames = driver.execute_script("return velmora.frames")
            sent = float(ask("settime 3 %d" % (i % 100)))
            while True:
                done = driver.execute_script(
                    "return velmora.frames > arguments[0] && velmora.pending === 0 "
                    "? velmora.drawnAt : 0", frames)
                if done:
                    break
            latencies.append(done - sent)
        latencies.sort()
        print("setICValue to the page's pixels, %d updates: median %.1f ms, p99 %.1f ms" %
              (count, latencies[len(latencies) // 2], latencies[min(count - 1, count * 99 // 100)]))
    finally:
        driver.quit()
        ask("quit")
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
