#!/usr/bin/python3
"""The web view in a real browser: Debian's chromium, headless, driven
through chromedriver (Selenium), against web_panel_fixture, a served panel
of real instruments. Usage: browser_test.py FIXTURE."""
import base64
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

FIXTURE = None
# The panel's layout (web_panel_fixture.cpp), in page pixels of the control
# window: the host window has no frame, so client = window coordinates.
BUTTON = (40, 40)
KNOB_CENTRE = (370, 70)
EDIT = (30, 210)
GRID_CORNER = (170, 200)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# Debian's nginx in front of the panel as a TLS-ending reverse proxy, on
# the loopback, with a self-signed certificate: its files in `folder`.
NGINX_CONFIG = """
daemon off;
master_process off;
pid {d}/nginx.pid;
error_log {d}/error.log;
events {{}}
http {{
    access_log off;
    client_body_temp_path {d}/body;
    proxy_temp_path {d}/proxy;
    fastcgi_temp_path {d}/fastcgi;
    uwsgi_temp_path {d}/uwsgi;
    scgi_temp_path {d}/scgi;
    map $http_upgrade $connection_upgrade {{ default upgrade; '' close; }}
    server {{
        listen 127.0.0.1:{port} ssl;
        ssl_certificate {d}/cert.pem;
        ssl_certificate_key {d}/key.pem;
        location / {{
            proxy_pass http://127.0.0.1:{upstream};
            proxy_http_version 1.1;
            proxy_set_header Host $http_host;
            proxy_set_header Upgrade $http_upgrade;
            proxy_set_header Connection $connection_upgrade;
        }}
    }}
}}
"""


def make_certificate(folder):
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=127.0.0.1", "-keyout", folder + "/key.pem",
                    "-out", folder + "/cert.pem"], check=True, capture_output=True)


class Nginx:
    def __init__(self, folder, port, upstream):
        os.makedirs(folder, exist_ok=True)
        make_certificate(folder)
        with open(folder + "/nginx.conf", "w") as f:
            f.write(NGINX_CONFIG.format(d=folder, port=port, upstream=upstream))
        self.proc = subprocess.Popen(["/usr/sbin/nginx", "-p", folder, "-c", folder + "/nginx.conf"],
                                     stderr=subprocess.PIPE)
        end = time.time() + 10
        while time.time() < end:
            with socket.socket() as s:
                if s.connect_ex(("127.0.0.1", port)) == 0:
                    return
            if self.proc.poll() is not None:
                raise RuntimeError("nginx ended: " + self.proc.stderr.read().decode())
            time.sleep(0.05)
        raise RuntimeError("nginx did not listen")

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.proc.stderr.close()


def chromium_binary():
    return os.environ.get("VELMORA_CHROMIUM") or shutil.which("chromium") or shutil.which(
        "chromium-browser")


class Fixture:
    def __init__(self, *args):
        self.proc = subprocess.Popen([FIXTURE, *args], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)
        self.operate, self.view = self.ask("urls").split()

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().rstrip("\n")

    def close(self):
        try:
            self.ask("quit")
        except (BrokenPipeError, OSError):
            pass
        self.proc.wait(timeout=10)
        self.proc.stdin.close()
        self.proc.stdout.close()


# Compares the control's canvas with a PNG (base64) pixel by pixel; calls
# back with the number of differing pixels, or -1 when sizes differ.
COMPARE = """
const [png, done] = arguments;
const canvas = velmora.controlCanvas();
const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                  {premultiplyAlpha: 'none', colorSpaceConversion: 'none'}).then((bitmap) => {
  if (!canvas || bitmap.width !== canvas.width || bitmap.height !== canvas.height) return done(-1);
  const other = document.createElement('canvas');
  other.width = bitmap.width; other.height = bitmap.height;
  const o = other.getContext('2d'); o.drawImage(bitmap, 0, 0);
  const a = o.getImageData(0, 0, other.width, other.height).data;
  const b = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let diff = 0;
  for (let i = 0; i < a.length; i += 4)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) diff++;
  done(diff);
});
"""


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp(prefix="velmora-chromium-")
        cls.fixture = Fixture()
        options = webdriver.ChromeOptions()
        options.binary_location = chromium_binary()
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=900,700",
                     "--user-data-dir=" + cls.profile):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        # The proxy test's certificate is self-signed.
        options.set_capability("acceptInsecureCerts", True)
        service = Service(executable_path=shutil.which("chromedriver"))
        cls.driver = webdriver.Chrome(service=service, options=options)
        cls.driver.set_script_timeout(20)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.fixture.close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def open(self, url):
        self.driver.get(url)
        self.wait(lambda: self.js("return !!(window.velmora && velmora.controlCanvas() && "
                                  "velmora.frames > 0 && velmora.pending === 0)"))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, cond, timeout=10.0, what="condition"):
        end = time.time() + timeout
        while time.time() < end:
            value = cond()
            if value:
                return value
            time.sleep(0.05)
        self.fail("timed out waiting for " + what)

    def differing_pixels(self):
        path = os.path.join(self.profile, "snapshot.png")
        self.assertEqual(self.fixture.ask("snapshot " + path), "ok")
        with open(path, "rb") as f:
            png = base64.b64encode(f.read()).decode()
        return self.driver.execute_async_script(COMPARE, png)

    def same_as_snapshot(self):
        self.wait(lambda: self.js("return velmora.pending === 0") and self.differing_pixels() == 0,
                  what="the canvas to equal the snapshot")

    def desk_action(self, x, y):
        desk = self.driver.find_element(By.ID, "desk")
        size = desk.size
        # Selenium offsets are from the element's centre.
        return ActionChains(self.driver).move_to_element_with_offset(
            desk, x - size["width"] // 2, y - size["height"] // 2)

    def test_canvas_equals_the_snapshot_and_follows_updates(self):
        self.open(self.fixture.operate)
        self.same_as_snapshot()
        self.assertEqual(self.fixture.ask("set 12 77"), "ok")
        self.same_as_snapshot()

    def test_click_runs_the_button_command(self):
        self.open(self.fixture.operate)
        before = self.fixture.ask("commands").count("pressed|")
        self.desk_action(*BUTTON).click().perform()
        self.wait(lambda: self.fixture.ask("commands").count("pressed|") == before + 1,
                  what="the command")
        self.same_as_snapshot()

    def test_drag_turns_the_knob_and_shows_its_tooltip(self):
        self.open(self.fixture.operate)
        start = float(self.fixture.ask("value 20"))
        # From the top (where 50 points), a little to the right: moves that
        # leap far are not taken by the knob.
        action = self.desk_action(KNOB_CENTRE[0], KNOB_CENTRE[1] - 40).click_and_hold()
        action.move_by_offset(0, -1).move_by_offset(4, -1).perform()
        self.wait(lambda: self.fixture.ask("tooltip") == "shown", what="the tooltip")
        # The tooltip is a window of its own, shown in the page too.
        self.wait(lambda: self.js("return document.querySelectorAll('#desk canvas').length") >= 2,
                  what="the tooltip in the page")
        ActionChains(self.driver).release().perform()
        self.wait(lambda: float(self.fixture.ask("value 20")) != start, what="the knob to turn")
        self.assertIn("turned|", self.fixture.ask("commands"))

    def test_typed_text_reaches_the_edit_box(self):
        self.open(self.fixture.operate)
        self.desk_action(*EDIT).click().perform()
        ActionChains(self.driver).send_keys("Velmora 42").perform()
        self.wait(lambda: self.fixture.ask("string 14") == "Velmora 42", what="the text")
        ActionChains(self.driver).send_keys(Keys.BACKSPACE).perform()
        self.wait(lambda: self.fixture.ask("string 14") == "Velmora 4", what="the backspace")
        # Leaving the panel in the page takes the focus from the EDIT, which
        # runs its command as when its window loses the focus.
        self.assertTrue(self.js("return velmora.focused"))
        before = self.fixture.ask("commands").count("edited|")
        self.js("document.getElementById('desk').blur()")
        self.wait(lambda: self.fixture.ask("commands").count("edited|") == before + 1,
                  what="the EDIT's command on blur")

    def test_two_pages_see_the_same_update(self):
        self.open(self.fixture.operate)
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.open(self.fixture.view)
        self.assertEqual(self.fixture.ask("set 12 31"), "ok")
        self.same_as_snapshot()
        self.driver.switch_to.window(first)
        self.same_as_snapshot()
        self.driver.switch_to.window(self.driver.window_handles[-1])
        self.driver.close()
        self.driver.switch_to.window(first)

    def test_view_only_page_cannot_change_anything(self):
        self.open(self.fixture.view)
        self.assertEqual(self.js("return velmora.rights"), "view")
        before = self.fixture.ask("commands")
        self.desk_action(*BUTTON).click().perform()
        self.desk_action(*EDIT).click().perform()
        ActionChains(self.driver).send_keys("nope").perform()
        time.sleep(0.5)
        self.assertEqual(self.fixture.ask("commands"), before)
        self.assertNotEqual(self.fixture.ask("string 14"), "nope")

    def test_table_menu_opened_and_chosen_from_the_page(self):
        self.open(self.fixture.operate)
        self.js("velmora.clipboard = null")
        self.desk_action(*GRID_CORNER).click().perform()
        # The menu is a window of its own, drawn in the page where it opened.
        menu = self.wait(lambda: self.js("""
            const c = [...document.querySelectorAll('#desk canvas')].filter(
                (e) => e !== velmora.controlCanvas());
            return c.length ? [c[0].offsetLeft, c[0].offsetTop, c[0].width, c[0].height] : null;
        """), what="the menu")
        self.assertGreater(menu[2], 40)
        self.desk_action(menu[0] + menu[2] // 2, menu[1] + 10).click().perform()  # "Copy Data"
        copied = self.wait(lambda: self.js("return velmora.clipboard"), what="the copy")
        self.assertTrue(copied.startswith(" \tTime\tVolt\tAmp"), copied)

    def test_copies_reach_the_page(self):
        self.open(self.fixture.operate)
        self.assertEqual(self.fixture.ask("clipboard 1\t2.5"), "ok")
        self.wait(lambda: self.js("return velmora.clipboard") == "1\t2.5", what="the copy")
        self.assertTrue(self.js("return !document.getElementById('download').hidden"))

    def test_ctrl_v_pastes_into_the_edit_box(self):
        self.open(self.fixture.operate)
        # Text copied in the browser the way a user copies it: selected in
        # a field of the page, then Ctrl+C.
        self.js("""const t = document.createElement('textarea');
                   t.id = 'source'; t.value = 'pasted 7'; document.body.appendChild(t);
                   t.focus(); t.select();""")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("c").key_up(
            Keys.CONTROL).perform()
        self.js("document.getElementById('source').remove()")
        self.desk_action(*EDIT).click().perform()
        self.wait(lambda: self.js("return velmora.focused"), what="the panel's focus")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(
            Keys.CONTROL).perform()
        self.wait(lambda: self.fixture.ask("string 14") == "pasted 7", what="the pasted text")
        ActionChains(self.driver).send_keys(Keys.BACKSPACE * 8).perform()
        self.wait(lambda: self.fixture.ask("string 14") == "", what="the text removed again")

    def test_page_connects_again_after_the_connection_is_cut(self):
        self.open(self.fixture.operate)
        self.assertEqual(self.js("return velmora.connects"), 1)
        self.assertGreater(int(self.fixture.ask("cut")), 0)
        self.wait(lambda: self.js("return velmora.connects") == 2, what="the second connection")
        # The whole picture again, and the panel operated again.
        self.assertEqual(self.fixture.ask("set 12 64"), "ok")
        self.same_as_snapshot()
        before = self.fixture.ask("commands").count("pressed|")
        self.desk_action(*BUTTON).click().perform()
        self.wait(lambda: self.fixture.ask("commands").count("pressed|") == before + 1,
                  what="the command")
        self.assertEqual(self.js("return document.getElementById('status').textContent"),
                         "Connected")

    def test_page_says_when_the_panel_has_gone(self):
        gone = "return velmora.gone && document.getElementById('status').textContent"
        # No longer served: said at once.
        self.open(self.fixture.operate)
        self.assertEqual(self.fixture.ask("stop"), "ok")
        text = self.wait(lambda: self.js(gone), what="the panel gone")
        self.assertTrue(text.startswith("The panel has gone (no longer served)"), text)
        self.fixture.operate, self.fixture.view = self.fixture.ask("serve").split()
        # A restarted program on the same port knows other tokens: the page
        # finds its own token unknown when it tries again.
        self.open(self.fixture.operate)
        self.fixture.operate, self.fixture.view = self.fixture.ask("restart").split()
        text = self.wait(lambda: self.js(gone), what="the panel gone after the restart")
        self.assertTrue(text.startswith("The panel has gone:"), text)
        self.assertEqual(self.js("return velmora.connects"), 1)

    def on_screen(self, width, height, ratio, mobile):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": mobile})

    def tap(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                        {"type": kind, "touchPoints": points})

    def click_at(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left", "buttons": 1, "clickCount": 1})

    def test_small_and_dense_screens_show_the_whole_panel(self):
        # (CSS width, height, device pixel ratio, phone, expected scale)
        # A 480-pixel panel in 375 - 16 CSS pixels: at ratio 3 two device
        # pixels a panel pixel (crisp); at ratio 2 one would waste a third
        # of the room, so it fills the width.
        screens = [(375, 667, 3, True, 2 / 3, True), (375, 667, 2, True, 359 / 480, False),
                   (900, 700, 2, False, 1.0, True), (1400, 900, 1, False, 1.0, True)]
        try:
            for width, height, ratio, mobile, expected, crisp in screens:
                with self.subTest(screen=(width, height, ratio)):
                    self.on_screen(width, height, ratio, mobile)
                    self.open(self.fixture.operate)
                    box = self.js("""const r = document.getElementById('desk').getBoundingClientRect();
                                     const c = velmora.controlCanvas();
                                     return [r.left, r.top, r.right, r.bottom, c.width,
                                             c.getBoundingClientRect().width, velmora.scale,
                                             innerWidth, getComputedStyle(c).imageRendering];""")
                    left, top, right, bottom, pixels, css, scale, inner, rendering = box
                    self.assertEqual(inner, width, "the viewport tag makes the page the screen's width")
                    self.assertGreaterEqual(left, 0)
                    self.assertLessEqual(right, width, "the whole panel's width is visible")
                    self.assertLessEqual(bottom, height)
                    self.assertAlmostEqual(scale, expected, places=6)
                    self.assertAlmostEqual(css, pixels * scale, places=3)
                    # A panel pixel is a whole number of device pixels: crisp.
                    if crisp:
                        self.assertAlmostEqual(scale * ratio, round(scale * ratio), places=6)
                    self.assertEqual(rendering, "pixelated")
                    # A tap (or click) on the button switches it.
                    before = self.fixture.ask("value 3")
                    x, y = left + BUTTON[0] * scale, top + BUTTON[1] * scale
                    time.sleep(0.6)  # not a double click with the previous screen's tap
                    self.tap(x, y) if mobile else self.click_at(x, y)
                    self.wait(lambda: self.fixture.ask("value 3") != before, what="the button switched")
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def test_served_behind_a_tls_proxy(self):
        port = free_port()
        origin = "https://127.0.0.1:%d" % port
        fixture = Fixture("--origin", origin)
        nginx = None
        try:
            operate, _ = fixture.ask("urls").split()
            self.assertTrue(operate.startswith(origin + "/"), operate)
            upstream = int(fixture.ask("port"))
            folder = os.path.join(os.environ.get("VELMORA_WEB_TEST_DIR") or self.profile, "nginx")
            nginx = Nginx(folder, port, upstream)
            self.driver.get(operate)
            self.wait(lambda: self.js("return !!(window.velmora && velmora.open && "
                                      "velmora.controlCanvas() && velmora.frames > 0)"),
                      what="the page through the proxy")
            self.assertEqual(self.js("return location.protocol"), "https:")
            before = fixture.ask("value 3")
            self.desk_action(*BUTTON).click().perform()
            self.wait(lambda: fixture.ask("value 3") != before, what="the button through wss")
        finally:
            if nginx:
                nginx.close()
            fixture.close()

    def test_served_over_its_own_tls(self):
        folder = os.path.join(os.environ.get("VELMORA_WEB_TEST_DIR") or self.profile, "tls")
        os.makedirs(folder, exist_ok=True)
        make_certificate(folder)
        fixture = Fixture("--tls", folder + "/cert.pem", folder + "/key.pem")
        try:
            operate, _ = fixture.ask("urls").split()
            self.assertTrue(operate.startswith("https://127.0.0.1:"), operate)
            port = int(fixture.ask("port"))
            # A client speaking plain HTTP to it gets no answer.
            with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
                s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                answer = b""
                try:
                    while True:
                        chunk = s.recv(4096)
                        if not chunk:
                            break
                        answer += chunk
                except (ConnectionResetError, socket.timeout):
                    pass
                self.assertNotIn(b"HTTP/1.1", answer)
            self.driver.get(operate)
            self.wait(lambda: self.js("return !!(window.velmora && velmora.open && "
                                      "velmora.controlCanvas() && velmora.frames > 0)"),
                      what="the page over https and wss")
            before = fixture.ask("value 3")
            self.desk_action(*BUTTON).click().perform()
            self.wait(lambda: fixture.ask("value 3") != before, what="the button through wss")
        finally:
            fixture.close()

    def test_wrong_token_and_wrong_origin_are_refused(self):
        base = self.fixture.operate.rsplit("/", 2)[0]
        self.driver.get(base + "/" + "0" * 64 + "/")
        self.assertIn("forbidden", self.driver.find_element(By.TAG_NAME, "body").text)
        # A page of another origin opening the panel's socket.
        socket = self.fixture.operate.replace("http://", "ws://") + "socket"
        self.driver.get("data:text/html,<title>elsewhere</title>")
        outcome = self.driver.execute_async_script("""
            const done = arguments[1];
            const ws = new WebSocket(arguments[0]);
            ws.onopen = () => done('open');
            ws.onclose = (ev) => done('closed ' + ev.code);
        """, socket)
        self.assertEqual(outcome, "closed 1006")


if __name__ == "__main__":
    FIXTURE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
