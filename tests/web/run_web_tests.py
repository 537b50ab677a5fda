#!/usr/bin/env python3
"""Tests of the web build in headless Chromium, driven through chromedriver (WebDriver), or
with --browser webkit in WebKitGTK's MiniBrowser through WebKitWebDriver on an X display
(run-webkit-tests.sh gives it an Xvfb of its own; what needs Chrome's DevTools is skipped there).

    run_web_tests.py --build BUILD_DIR [--chromium PATH] [--chromedriver PATH] [--sim PATH]
                     [--browser chromium|webkit] [--webkit-driver PATH] [--webkit-browser PATH]
                     [--update-references] [--artifacts DIR] [--measure [--compare BUILD_DIR]]
                     [--only TEXT] [--skip TEXT]

BUILD_DIR is a build of the web preset (it holds site/ and web-checks/). The sample page is
checked against a stored reference picture, a scripted tap and a real touch must change the
button; the game screen on an emulated phone (touch, 3 device pixels per CSS pixel), reached
from the loading screen by the player's tap on "Consent", is checked against references at level
start, with the settings opened by a scripted tap, without a tuning panel (its gesture and its
address parameter do nothing on the shipped page), with an interstitial on screen during play,
after twelve minutes and after an hour of play (saved games of the headless player rushline-sim,
given with --sim, put into local storage), with that hour's statistics opened by a scripted tap,
and behind a notch; the settings offer the event log as a JSON-lines download; a page whose code
or data the server refuses
(or never sends) must end in a clear message whose Retry starts the game; the settings must open
our privacy page and the store's web page; a hidden page (another tab in front, or the page told
it is hidden while the browser still animates it) must run no frame, no simulation step and draw
no picture, and a still picture must be drawn once and stay on screen; and the web backends
(local-storage preferences, fetch HEAD requests, page lifecycle, touch input, window.open,
vibration, safe area) are exercised in web-checks, which also write the save's numbers as the
desktop does (reference/number-texts.digest). A copy of the site served as a deploy serves it
must start a second time with its server stopped (its service worker), and a new build copied
over it must be refused while half copied, then offered ("A new version is ready — Reload") and
reloaded into. Exit status: 0 all passed, 1 a test failed, 77 nothing to test (no web build), as CTest's SKIP_RETURN_CODE.

Everything runs on 127.0.0.1: a small HTTP server for the pages and the requests under test, a
second one for a foreign origin. Debian's chromium, chromium-driver and webkit2gtk-driver only;
nothing downloaded.
"""
import argparse
import base64
import glob
import gzip
import http.server
import json
import os
import re
import shutil
import signal
import socket
import socketserver
import struct
import subprocess
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SERVE_WEB = os.path.join(HERE, "..", "..", "scripts", "web-server.py")
REFERENCES = os.path.join(HERE, "reference")
sys.path.insert(0, os.path.join(HERE, "..", "..", "cmake"))
import write_service_worker  # noqa: E402 (the build's writer of the worker's file list)
WIDTH, HEIGHT = 540, 960
BUTTON = (270, 620)              # centre of the sample's "Tap me" button, pixels from the top-left
BUTTON_BOX = (140, 590, 400, 650)  # left, top, right, bottom of its caption area
TOLERANCE = 40                   # per channel, 0..255
MAX_DIFFERING = 0.005            # fraction of pixels allowed beyond the tolerance
PHONE = (390, 844, 3.0)          # a tall phone in portrait: CSS pixels and device pixel ratio
PHONE_PIXELS = (1170, 2532)      # its drawing buffer
PHONE_SETTINGS = (1084, 86)      # centre of the game's settings button there, pixels from the top-left
PHONE_STATS = (86, 86)           # centre of the stats button, the settings button's mirror image
PHONE_RATE_US = (584, 1146)      # centre of "Rate us" in the open settings
PHONE_PRIVACY = (584, 1286)      # centre of "Privacy policy" in the open settings
PHONE_EXPORT_EVENTS = (584, 1566)  # centre of "Export event log" in the open settings
PHONE_SAVE_BACKUPS = (584, 1706) # centre of "Save and backups" in the open settings
PHONE_EXPORT = (585, 980)        # centre of "Export save" in the open "Save and backups"
PHONE_IMPORT = (585, 1143)       # centre of "Import save" there
PHONE_REPLACE = (785, 1510)      # centre of the answer that replaces the game ("Import", "Restore")
PHONE_INCOME_CARD = (158, 2195)  # centre of the "Income" upgrade card there
PHONE_FRAMES = 340               # frames of every phone picture: start-up glides and popups have ended
PHONE_LEVEL_NAME = (585, 42)     # centre of the level name in the header there
PHONE_COLOUR_BLIND = (292, 939)  # the "Colour-blind" switch in the open settings
PHONE_LARGE_TEXT = (585, 939)    # the "Large text" switch there
PHONE_SETTINGS_CLOSE = (975, 518)  # the settings' close button
PHONE_LESS_MOTION = (876, 984)   # the "Less motion" switch's ON / OFF in the open settings
PHONE_MUSIC = (291, 753)         # the "Music" switch's ON / OFF there
# A fresh game starts on the loading screen with the consent form: the player consents at frame
# CONSENT_FRAME and the map is up by PLAY_FRAME; taps meant for the game come after it.
PHONE_CONSENT = (585, 1440)      # centre of "Consent" in the form on the phone
CONSENT = (270, 560)             # the same in the 540 x 960 page
CONSENT_FRAME = 100
PLAY_FRAME = 200
PHONE_SHOP = (1020, 315)         # centre of the shop button under the header there


# ---- PNG ------------------------------------------------------------------------------------

def decode_png(data):
    """(width, height, rows of RGBA bytes) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("unsupported PNG layout")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if bpp == 3:
            rgba = bytearray()
            for x in range(width):
                rgba += line[x * 3:x * 3 + 3] + b"\xff"
            line = rgba
        rows.append(bytes(line))
    return width, height, rows


def data_url_png(url):
    prefix = "data:image/png;base64,"
    if not url or not url.startswith(prefix):
        raise ValueError("not a PNG data URL: %r" % (url[:40] if url else url))
    return base64.b64decode(url[len(prefix):])


def differing(a, b, box=None):
    """Fraction of pixels (in `box` if given) whose channels differ by more than TOLERANCE."""
    wa, ha, ra = a
    wb, hb, rb = b
    if (wa, ha) != (wb, hb):
        return 1.0
    left, top, right, bottom = box or (0, 0, wa, ha)
    count = 0
    for y in range(top, bottom):
        la, lb = ra[y], rb[y]
        for x in range(left * 4, right * 4, 4):
            if max(abs(la[x + k] - lb[x + k]) for k in range(3)) > TOLERANCE:
                count += 1
    return count / float((right - left) * (bottom - top))


# ---- servers --------------------------------------------------------------------------------

class Handler(http.server.SimpleHTTPRequestHandler):
    roots = {}
    stop = threading.Event()
    cors = False
    # Paths the server refuses while a test sets them: "drop" closes the connection without an
    # answer, "hang" never answers, a number answers with that status.
    refused = {}

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".data": "application/octet-stream",
                             ".webmanifest": "application/manifest+json", ".js": "text/javascript"})

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        if self.cors:
            self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def answer(self, status):
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def route(self):
        path = self.path.split("?", 1)[0]
        refusal = self.refused.get(path)
        if refusal == "drop":
            self.close_connection = True
            return None
        if refusal == "hang":
            self.stop.wait(30)
            return None
        if refusal is not None:
            return self.answer(refusal)
        if path in ("/__test/ok", "/cors-ok"):
            return self.answer(200)
        if path in ("/__test/missing", "/cors-missing"):
            return self.answer(404)
        if path == "/__test/hang":
            self.stop.wait(30)
            return None
        if path.endswith("/service-worker.js"):
            # No worker from here: it would answer the pages from its cache, whatever a test
            # refuses. The offline tests serve a copy of the site of their own.
            return self.answer(404)
        for prefix, root in self.roots.items():
            if path.startswith(prefix):
                self.directory = root
                self.path = self.path[len(prefix) - 1:]
                return True
        return self.answer(404)

    def do_HEAD(self):
        if self.route() is True:
            super().do_HEAD()

    def do_GET(self):
        if self.route() is True:
            super().do_GET()

    posted = []  # the bodies POSTed to /__test/collect

    def do_POST(self):
        path = self.path.split("?", 1)[0]
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8")
        if path == "/__test/collect":
            self.posted.append((self.headers.get("Content-Type"), body))
            return self.answer(200)
        if path == "/__test/broken":
            return self.answer(500)
        if path == "/__test/hang":
            self.stop.wait(30)
            return None
        return self.answer(404)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def start_server(handler):
    server = Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d" % server.server_address[1]


def free_port(address="127.0.0.1"):
    with socket.socket() as s:
        s.bind((address, 0))
        return s.getsockname()[1]


def outside_address():
    """This machine's IPv4 address on its network (not a loopback one), or None. Connecting a
    UDP socket sends nothing: it only picks the address a packet would leave from."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("10.255.255.255", 9))
            address = s.getsockname()[0]
        except OSError:
            return None
    return None if address.startswith("127.") or address == "0.0.0.0" else address


# ---- WebDriver ------------------------------------------------------------------------------

class WebDriver:
    """Debian's chromium, headless, through chromedriver."""
    name = "chromium"
    touch_screen = True  # touch actions arrive as touch events
    preload_reaches_fetch = True  # a file preloaded by the page is not downloaded again by fetch()
    no_webgl_arguments = ("--disable-webgl",)

    def __init__(self, chromedriver, chromium, mobile=True, device=None, arguments=()):
        """device: (CSS width, CSS height, pixel ratio) of the emulated phone; the default is a
        540 x 960 screen at one device pixel per CSS pixel. arguments: more for the browser."""
        width, height, ratio = device or (WIDTH, HEIGHT, 1.0)
        self.chromedriver, self.chromium = chromedriver, chromium
        self.start_driver([chromedriver])
        args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--window-size=%d,%d" % (width, height), "--autoplay-policy=no-user-gesture-required",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--no-first-run", "--disable-extensions"] + list(arguments)
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
        options = {"binary": chromium, "args": args}
        if mobile:  # a phone: touch events, and the mouse acts as a finger
            options["mobileEmulation"] = {"deviceMetrics": {"width": width, "height": height, "pixelRatio": ratio,
                                                            "touch": True, "mobile": True}}
        answer = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": options, "timeouts": {"script": 60000}}}})
        self.session = "/session/" + answer["sessionId"]

    def again(self, **options):
        """Another browser of the same kind (options as the constructor's)."""
        return WebDriver(self.chromedriver, self.chromium, **options)

    def start_driver(self, command, environment=None):
        port = free_port()
        self.base = "http://127.0.0.1:%d" % port
        # Its own process group, so the browser it starts goes with it whatever happens to us.
        self.process = subprocess.Popen(command + ["--port=%d" % port], start_new_session=True, env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                if self.call("GET", "/status")["ready"]:
                    break
            except (urllib.error.URLError, ConnectionError):
                time.sleep(0.1)

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as e:
            raise RuntimeError("WebDriver %s %s: %s" % (method, path, e.read().decode()[:500]))

    def go(self, url):
        self.call("POST", self.session + "/url", {"url": url})

    def js(self, script, *args):
        return self.call("POST", self.session + "/execute/sync", {"script": script, "args": list(args)})

    def js_async(self, script, *args):
        return self.call("POST", self.session + "/execute/async", {"script": script, "args": list(args)})

    def cdp(self, command, params=None):
        return self.call("POST", self.session + "/goog/cdp/execute", {"cmd": command, "params": params or {}})

    def page_png(self):
        """The page as the screen shows it (the page's own elements too), PNG bytes."""
        return base64.b64decode(self.cdp("Page.captureScreenshot", {"format": "png"})["data"])

    def touch(self, fingers, hold_ms=80):
        """Touches with several fingers at once: fingers is a list of (x, y) in CSS pixels."""
        sources = []
        for i, (x, y) in enumerate(fingers):
            sources.append({"type": "pointer", "id": "finger%d" % i, "parameters": {"pointerType": "touch"},
                            "actions": [{"type": "pointerMove", "duration": 0, "x": x, "y": y, "origin": "viewport"},
                                        {"type": "pointerDown", "button": 0},
                                        {"type": "pause", "duration": hold_ms},
                                        {"type": "pointerMove", "duration": 0, "x": x + 3, "y": y + 2,
                                         "origin": "viewport"},
                                        {"type": "pointerUp", "button": 0}]})
        self.call("POST", self.session + "/actions", {"actions": sources})
        self.call("DELETE", self.session + "/actions")

    def click(self, x, y):
        """A left click of the mouse at CSS pixel (x, y)."""
        self.call("POST", self.session + "/actions", {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "duration": 0, "x": x, "y": y, "origin": "viewport"},
                        {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 60},
                        {"type": "pointerUp", "button": 0}]}]})
        self.call("DELETE", self.session + "/actions")

    def wait(self, condition, timeout=60.0, what="the page"):
        end = time.time() + timeout
        while time.time() < end:
            value = self.js("return (%s);" % condition)
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %s: %s" % (what, condition))

    def quit(self):
        try:
            self.call("DELETE", self.session)
        except Exception:
            pass
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


class WebKitDriver(WebDriver):
    """WebKitGTK's MiniBrowser through WebKitWebDriver (Debian's webkit2gtk-driver), on the X
    display of $DISPLAY. It has no phone emulation: the phone's screen is the browser's window,
    its toolbar hidden, at the phone's size in CSS pixels, and GTK's scale (whole numbers only) is
    the pixel ratio. There is no touch screen either: WebKitWebDriver sends touch actions as the
    mouse, so the page sees one finger of the mouse. Nothing of Chrome's DevTools protocol."""
    name = "webkit"
    touch_screen = False
    preload_reaches_fetch = False  # it downloads wasm and data twice on a first visit
    no_webgl_arguments = ("--enable-webgl=false",)

    def __init__(self, driver, browser, mobile=True, device=None, arguments=()):
        width, height, ratio = device or (WIDTH, HEIGHT, 1.0)
        self.driver, self.browser = driver, browser
        self.start_driver([driver], dict(os.environ, GDK_SCALE="%d" % ratio))
        options = {"binary": browser, "args": ["--automation", "--full-screen"] + list(arguments)}
        answer = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "MiniBrowser", "webkitgtk:browserOptions": options, "timeouts": {"script": 60000}}}})
        self.session = "/session/" + answer["sessionId"]
        self.call("POST", self.session + "/window/rect", {"width": width, "height": height})

    def again(self, **options):
        return WebKitDriver(self.driver, self.browser, **options)

    def cdp(self, command, params=None):
        raise Skipped("needs Chrome's DevTools protocol (%s), which WebKit has not" % command)

    def page_png(self):
        return base64.b64decode(self.call("GET", self.session + "/screenshot"))


# ---- the tests ------------------------------------------------------------------------------

class Skipped(Exception):
    """A test that cannot run here (something it needs was not given)."""


# Fraction of the pixels of two pictures (URLs, data URLs too) that differ by more than a tolerance
# in a box [left, top, right, bottom], worked out in the page: the phone's pictures are too big
# for the pure-Python decoder above. 1 when the sizes differ. PNGs without a colour profile are
# drawn unchanged into a 2D canvas, so the bytes compared are the bytes stored.
COMPARE_IN_PAGE = """
const [urlA, urlB, tolerance, box, done] = arguments;
const pixels = async (url) => {
  const image = new Image();
  image.src = url;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext('2d', {willReadFrequently: true});
  context.drawImage(image, 0, 0);
  return context.getImageData(0, 0, canvas.width, canvas.height);
};
Promise.all([pixels(urlA), pixels(urlB)]).then(([a, b]) => {
  if (a.width != b.width || a.height != b.height) return done({fraction: 1, size: [a.width, a.height]});
  const [left, top, right, bottom] = box || [0, 0, a.width, a.height];
  let count = 0;
  for (let y = top; y < bottom; ++y) {
    for (let i = (y * a.width + left) * 4, end = (y * a.width + right) * 4; i < end; i += 4) {
      if (Math.abs(a.data[i] - b.data[i]) > tolerance || Math.abs(a.data[i + 1] - b.data[i + 1]) > tolerance ||
          Math.abs(a.data[i + 2] - b.data[i + 2]) > tolerance) ++count;
    }
  }
  done({fraction: count / ((right - left) * (bottom - top)), size: [a.width, a.height]});
}, (e) => done({error: String(e)}));
"""


def preferences_json(sqlite_file):
    """The desktop store's table (SQLite) in the browser store's text form."""
    import sqlite3
    values = {}
    with sqlite3.connect("file:%s?mode=ro" % sqlite_file, uri=True) as db:
        for key, kind, value in db.execute("SELECT key, kind, value FROM preferences"):
            if kind == 0:
                values[key] = ["i", int(value)]
            elif kind == 1:
                values[key] = ["f", "nan" if value is None else "%.9g" % value]
            else:
                values[key] = ["s", str(value)]
    return {"format": 1, "values": values}


def upgrades_to_interstitial(upgrades):
    """How many more upgrades until the upgrade schedule asks for an interstitial: every fifth up
    to 30 upgrades, every third up to 60, every second up to 75, then each one."""
    def asks(n):
        return n % (5 if n <= 30 else 3 if n <= 60 else 2 if n <= 75 else 1) == 0
    return next(n for n in range(1, 6) if asks(upgrades + n))


def phone_consent():
    """The address parameter of the player's tap on "Consent" in a fresh game on the phone."""
    return "&tap=%d,%d@%d" % (PHONE_CONSENT + (CONSENT_FRAME,))


# ---- builds served as a deploy serves them ---------------------------------------------------

ROOT = os.path.join(HERE, "..", "..")
WORKER_TEMPLATE = os.path.join(ROOT, "web", "service-worker.js")
COMPRESSED = (".br", ".gz")


def wasm_with_custom_section(code, name, payload):
    """The module `code` with a custom section appended, which every wasm loader ignores."""
    def leb128(n):
        out = bytearray()
        while True:
            byte, n = n & 0x7F, n >> 7
            out.append(byte | (0x80 if n else 0))
            if not n:
                return bytes(out)
    body = leb128(len(name)) + name.encode() + payload
    return code + b"\x00" + leb128(len(body)) + body


def make_build(site, folder, mark):
    """A copy of the web build at `site` changed as a new build would be: its page script sets
    window.rushlineTestBuild to `mark`, its code carries `mark` in a custom section, the changed
    files have fresh gzip copies and its service worker is written anew. Its worker's version."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(site, folder)
    with open(os.path.join(folder, "rushline-page.js"), "a") as f:
        f.write("\nwindow.rushlineTestBuild = %s;\n" % json.dumps(mark))
    with open(os.path.join(folder, "rushline.wasm"), "rb") as f:
        code = wasm_with_custom_section(f.read(), "rushline-test-build", mark.encode())
    with open(os.path.join(folder, "rushline.wasm"), "wb") as f:
        f.write(code)
    for name in ("rushline-page.js", "rushline.wasm"):
        for suffix in COMPRESSED:
            if os.path.exists(os.path.join(folder, name + suffix)):
                os.remove(os.path.join(folder, name + suffix))
        with open(os.path.join(folder, name), "rb") as f, open(os.path.join(folder, name + ".gz"), "wb") as out:
            out.write(gzip.compress(f.read(), 9))
    return write_service_worker.write(folder, WORKER_TEMPLATE)


def deploy(source, live, held_back=()):
    """Copies the build `source` over the served folder `live` as a deploy copies it, all but
    the files named in `held_back` (and their compressed copies); compressed copies the new build
    has not are removed, so a server never sends an old one."""
    for folder, _, files in os.walk(source):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), source)
            if path in held_back or os.path.splitext(path)[0] in held_back:
                continue
            os.makedirs(os.path.dirname(os.path.join(live, path)), exist_ok=True)
            shutil.copy2(os.path.join(source, path), os.path.join(live, path))
    for folder, _, files in os.walk(live):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), live)
            if path.endswith(COMPRESSED) and not os.path.exists(os.path.join(source, path)):
                os.remove(os.path.join(live, path))


class ServedSite:
    """A copy of the web build at `site` in `folder`, served by serve-web's server on a port of
    its own: stopped and started again on the same port (the same origin, so the same service
    worker), and given new builds with deploy()."""

    def __init__(self, site, folder):
        self.folder = folder
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(site, folder)
        self.port = free_port()
        self.origin = "http://127.0.0.1:%d" % self.port
        self.process = None
        self.start()

    def start(self):
        self.process, _ = Suite.serve(self.folder, port=self.port)

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(10)
            self.process = None


# What the page's service worker holds: the caches of the game's files (name → paths cached),
# whether a worker answers this page, and the registration's workers by state.
WORKERS_IN_PAGE = """
const done = arguments[arguments.length - 1];
(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const caches_ = {};
  for (const name of await caches.keys()) {
    caches_[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort();
  }
  return {caches: caches_, controlled: !!navigator.serviceWorker.controller,
          active: registration && registration.active ? registration.active.state : null,
          waiting: !!(registration && registration.waiting), installing: !!(registration && registration.installing)};
})().then(done, (e) => done({error: String(e)}));
"""

# Asks the browser to look for a new worker now; what became of the one it found: "installed"
# (waiting to take over), "redundant" (its install failed), or null when it found none.
UPDATE_IN_PAGE = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then((registration) => {
  let found = null;
  registration.addEventListener("updatefound", () => { found = registration.installing; });
  return registration.update().then(() => {}, () => {}).then(() => {
    const worker = found || registration.installing;
    if (!worker) return done(registration.waiting ? "installed" : null);
    const settle = () => {
      if (worker.state === "installed" || worker.state === "redundant") done(worker.state);
    };
    worker.addEventListener("statechange", settle);
    settle();
  });
}).catch((e) => done("error: " + e));
"""


class Suite:
    def __init__(self, driver, origin, foreign, open_foreign, args):
        self.d, self.origin, self.foreign, self.open_foreign, self.args = driver, origin, foreign, open_foreign, args
        self.failures = []
        self.phone_driver = None
        self.phone_start = None  # data URL of the phone's level-start picture, once taken
        self.phone_starts = 0

    def close(self):
        if self.phone_driver:
            self.phone_driver.quit()

    def phone(self):
        """The browser emulating a phone, started on first use and kept for the other phone tests."""
        if not self.phone_driver:
            self.phone_driver = self.d.again(device=PHONE)
        return self.phone_driver

    def check(self, condition, message):
        if not condition:
            raise AssertionError(message)

    def run(self, test):
        name = test.__name__
        start = time.time()
        try:
            test()
            print("PASS  %s (%.1f s)" % (name, time.time() - start), flush=True)
        except Skipped as e:
            print("SKIP  %s: %s" % (name, e), flush=True)
        except Exception as e:  # one failing test does not stop the others
            print("FAIL  %s: %s" % (name, e), flush=True)
            self.failures.append(name)

    def save(self, name, png):
        if self.args.artifacts:
            os.makedirs(self.args.artifacts, exist_ok=True)
            with open(os.path.join(self.args.artifacts, name), "wb") as f:
                f.write(png)

    def run_game(self, driver, query):
        """Runs the game page to its end; the PNG data URL of its last frame."""
        driver.go(self.origin + "/site/index.html?" + query)
        driver.wait("window.rushline && (rushline.done || rushline.messages.some(m => m.level == 'error'))",
                    timeout=120, what="the game run")
        errors = driver.js("return rushline.messages.filter(m => m.level == 'error').map(m => m.text);")
        self.check(not errors, "the game reported errors: %s" % errors)
        return driver.js("return rushline.screenshot;")

    def game(self, query):
        png = data_url_png(self.run_game(self.d, query))
        return png, decode_png(png)

    def differing_in_page(self, driver, a, b, box=None):
        result = driver.js_async(COMPARE_IN_PAGE, a, b, TOLERANCE, box)
        self.check("error" not in result, "comparing pictures: %s" % result.get("error"))
        return result["fraction"]

    def phone_game(self, name, query, consent=True, frames=PHONE_FRAMES, compare=True):
        """The game on the phone for PHONE_FRAMES frames (a fresh game: the player consents
        first): its picture is saved as an artifact, checked for size and compared with
        reference/NAME.png (written when missing or asked for; not with compare=False). The
        picture's data URL."""
        driver = self.phone()
        url = self.run_game(driver, "fixed-step&frames=%d&screenshot&%s%s" % (
            frames, query, phone_consent() if consent else ""))
        png = data_url_png(url)
        self.save("web-%s.png" % name, png)
        size = struct.unpack(">II", png[16:24])
        self.check(size == PHONE_PIXELS, "picture is %dx%d, expected %dx%d" % (size + PHONE_PIXELS))
        if not compare:
            return url
        reference = os.path.join(REFERENCES, name + ".png")
        if self.args.update_references or not os.path.exists(reference):
            with open(reference, "wb") as f:
                f.write(png)
            print("      wrote the reference " + reference)
        fraction = self.differing_in_page(driver, url, self.origin + "/reference/%s.png" % name)
        self.check(fraction <= MAX_DIFFERING, "%.2f%% of the pixels differ from reference/%s.png (see the %s "
                   "artifact)" % (100 * fraction, name, "web-%s.png" % name))
        return url

    def phone_start_picture(self):
        if not self.phone_start:
            # A store of its own each time: a second start on the same one would be a player's
            # return (the first one saved), with the offline reward's popup.
            self.phone_starts += 1
            self.phone_start = self.phone_game("phone-game-start", "store=phone-start-%d-%d" % (
                os.getpid(), self.phone_starts))
        return self.phone_start

    def checks(self, name, argument=""):
        self.d.wait("window.rushlineChecks && rushlineChecks.isReady", what="the checks page")
        result = self.d.js_async("rushlineChecks.run(arguments[0], arguments[1]).then(arguments[2]);", name, argument)
        return result["ok"], result["text"]

    def open_checks(self):
        self.d.go(self.origin + "/checks/checks.html")
        self.d.wait("window.rushlineChecks && rushlineChecks.isReady", what="the checks page")

    # -- the game page --

    def test_screenshot_matches_the_reference(self):
        png, shot = self.game("scene=sample&fixed-step&frames=30&screenshot&store=test-shot")
        self.save("web-sample-frame30.png", png)
        self.check(shot[0:2] == (WIDTH, HEIGHT), "picture is %dx%d" % shot[0:2])
        reference = os.path.join(REFERENCES, "sample-frame30.png")
        if self.args.update_references or not os.path.exists(reference):
            os.makedirs(REFERENCES, exist_ok=True)
            with open(reference, "wb") as f:
                f.write(png)
            print("      wrote the reference " + reference)
        with open(reference, "rb") as f:
            expected = decode_png(f.read())
        fraction = differing(shot, expected)
        self.check(fraction <= MAX_DIFFERING, "%.2f%% of the pixels differ from the reference" % (100 * fraction))

    def test_a_scripted_tap_changes_the_button(self):
        _, plain = self.game("scene=sample&fixed-step&frames=30&screenshot&store=test-shot")
        png, tapped = self.game("scene=sample&fixed-step&frames=30&screenshot&store=test-shot&tap=%d,%d@10" % BUTTON)
        self.save("web-sample-tapped.png", png)
        inside = differing(plain, tapped, BUTTON_BOX)
        self.check(inside > 0.01, "the button looks the same after the tap (%.2f%% differ)" % (100 * inside))

    def test_a_real_touch_reaches_the_game(self):
        self.d.go(self.origin + "/site/index.html?scene=sample&fixed-step&store=test-touch")
        self.d.wait("window.rushline && rushline.frames >= 20", what="20 frames")
        before = decode_png(data_url_png(self.d.js_async("rushline.requestScreenshot().then(arguments[0]);")))
        self.d.touch([BUTTON])
        frames = self.d.js("return rushline.frames;")
        self.d.wait("rushline.frames >= %d" % (frames + 10), what="10 more frames")
        png = data_url_png(self.d.js_async("rushline.requestScreenshot().then(arguments[0]);"))
        after = decode_png(png)
        self.save("web-sample-touched.png", png)
        self.check(self.d.js("return rushline.maxTouches;") >= 1, "no touch reached the Input service")
        inside = differing(before, after, BUTTON_BOX)
        self.check(inside > 0.01, "the button looks the same after the touch (%.2f%% differ)" % (100 * inside))

    def test_the_game_scene_runs(self):
        png, shot = self.game("fixed-step&frames=%d&screenshot&store=test-game-%d&tap=%d,%d@%d" % (
            (PLAY_FRAME + 60, os.getpid()) + CONSENT + (CONSENT_FRAME,)))
        self.save("web-game-frame%d.png" % (PLAY_FRAME + 60), png)
        rows = shot[2]
        colours = {rows[y][x * 4:x * 4 + 3] for y in range(0, HEIGHT, 37) for x in range(0, WIDTH, 23)}
        self.check(len(colours) > 8, "the game's picture is nearly blank (%d colours)" % len(colours))

    # -- the game screen on a phone --

    def test_phone_game_screen_at_level_start(self):
        self.phone_start = None
        self.phone_start_picture()

    def test_phone_settings_open_from_a_scripted_tap(self):
        start = self.phone_start_picture()
        url = self.phone_game("phone-game-settings", "store=phone-settings-%d&tap=%d,%d@%d" % (
            (os.getpid(),) + PHONE_SETTINGS + (PLAY_FRAME + 20,)))
        # The popup covers the middle of the screen.
        middle = self.differing_in_page(self.phone(), url, start, [100, 800, 1070, 1700])
        self.check(middle > 0.2, "the settings popup did not open (%.1f%% of the middle differ)" % (100 * middle))

    def test_phone_shipped_page_has_no_tuning_panel(self):
        # The tuning panel is a developer's tool: the shipped page has neither its gesture (five
        # quick taps on the level name) nor its address parameter.
        start = self.phone_start_picture()
        taps = phone_consent() + "".join(
            "&tap=%d,%d@%d" % (PHONE_LEVEL_NAME + (PLAY_FRAME + 20 + 4 * i,)) for i in range(5))
        driver = self.phone()
        frames = "fixed-step&frames=%d&screenshot" % PHONE_FRAMES
        middle = [100, 800, 1070, 1700]
        for run, (label, extra) in enumerate((("five taps", ""), ("?tuning-panel and five taps", "&tuning-panel"))):
            url = self.run_game(driver, "%s&store=phone-player-%d-%d%s%s" % (frames, os.getpid(), run, extra, taps))
            self.save("web-phone-no-tuning-panel-%d.png" % run, data_url_png(url))
            messages = driver.js("return rushline.messages.map(m => m.text);")
            self.check(not any("tuning" in m for m in messages), "the page read tuning-panel: %s" % messages)
            changed = self.differing_in_page(driver, url, start, middle)
            self.check(changed <= MAX_DIFFERING, "%s changed a player's screen (%.1f%% of the middle "
                       "differ)" % (label, 100 * changed))

    def test_phone_interstitial_during_play(self):
        # An install from a campaign without cooldowns, saved by the headless player after twelve
        # minutes; the player buys income upgrades up to the upgrade schedule's next interstitial,
        # which comes up once the finger has left the card.
        start = self.phone_start_picture()
        campaign = '{"media_source":"screenshot_test","campaign":"Spring_ICD_0_0_0"}'
        store, saved, _ = self.phone_played_store("phone-inter", 720, campaign=campaign)
        try:
            self.check("afattrdataset" in saved, "the headless player kept no campaign policy")
            buys = upgrades_to_interstitial(int(saved["upgradesCount"][1]))
            saved["money"] = ["s", "1000000000"]  # every card affordable
            self.phone_storage(store, json.dumps({"format": 1, "values": saved}))
            # The ad manager has its first interstitial loaded by the first tap.
            taps = "".join("&tap=%d,%d@%d" % (PHONE_INCOME_CARD + (150 + 10 * i,)) for i in range(buys))
            url = self.phone_game("phone-game-interstitial", "store=%s%s" % (store, taps), consent=False,
                                  frames=150 + 10 * buys + 90)
        finally:
            self.phone_storage(store)
        covered = self.differing_in_page(self.phone(), url, start, [0, 0, PHONE_PIXELS[0], PHONE_PIXELS[1]])
        self.check(covered > 0.6, "no full-screen ad over the game (%.1f%% differ)" % (100 * covered))

    def test_phone_settings_export_the_event_log_as_a_download(self):
        driver = self.phone()
        # Keep what the page hands to the browser as a download instead of saving a file.
        script = driver.cdp("Page.addScriptToEvaluateOnNewDocument", {"source":
            "window.downloads = []; var make = URL.createObjectURL;"
            "URL.createObjectURL = function (blob) { downloads.push({blob: blob}); return make(blob); };"
            "HTMLAnchorElement.prototype.click = function () {"
            "  if (downloads.length) downloads[downloads.length - 1].name = this.download; };"})
        try:
            self.run_game(driver, "fixed-step&frames=%d&store=phone-export-%d%s&tap=%d,%d@%d&tap=%d,%d@%d"
                          % ((PLAY_FRAME + 100, os.getpid(), phone_consent()) + PHONE_SETTINGS
                             + (PLAY_FRAME + 20,) + PHONE_EXPORT_EVENTS + (PLAY_FRAME + 80,)))
            found = driver.js_async("var d = window.downloads, done = arguments[0];"
                                    "if (d.length != 1) { done({count: d.length}); return; }"
                                    "d[0].blob.text().then(t => done({count: 1, name: d[0].name,"
                                    " type: d[0].blob.type, text: t}));")
        finally:
            driver.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
        self.check(found["count"] == 1, "%d downloads offered" % found["count"])
        self.check(found["name"] == "rushline-events.jsonl" and found["type"] == "application/x-ndjson",
                   "offered %s as %s" % (found["name"], found["type"]))
        events = [json.loads(line) for line in found["text"].splitlines()]
        names = [e["name"] for e in events]
        self.check("level_start" in names and "app_activate" in names, "the export holds %s" % names)
        start = events[names.index("level_start")]
        self.check(start["source"] == "analytics" and start["flushed"]
                   and start["parameters"]["station_count"] == "0", "level_start: %s" % start)
        self.check([e["id"] for e in events] == sorted(e["id"] for e in events), "not in the log's order")

    def phone_played_store(self, name, seconds, campaign=None, away=0):
        """Puts a save of the headless player after `seconds` of its greedy play (of an install
        from `campaign`, the install's conversion data as JSON text, if given), stamped `away`
        seconds ago, into the phone's local storage; the store's name (the page's `store=`), the
        saved table and the player's data directory."""
        if not self.args.sim:
            raise Skipped("needs --sim PATH (the headless player rushline-sim) for a saved game")
        data = os.path.join(self.args.artifacts or os.path.join(self.args.build, "web-test-data"), name)
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        environment = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        command = [self.args.sim, "--data-dir", data, "--seconds", str(seconds), "--fps", "20", "--bot", "greedy"]
        if campaign is not None:
            attribution = os.path.join(data, "campaign.json")
            with open(attribution, "w") as f:
                f.write(campaign)
            command += ["--install-attribution", attribution]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=environment, timeout=120)
        saved = preferences_json(os.path.join(data, "preferences.sqlite"))
        # The save is stamped `away` seconds ago (by default now, so nothing treats the page's
        # start as a return after a long absence).
        saved["values"]["lastSessionDate"] = ["s", time.strftime("%Y-%m-%dT%H:%M:%SZ",
                                                                 time.gmtime(time.time() - away))]
        store = "%s-%d" % (name, os.getpid())
        self.phone_storage(store, json.dumps(saved))
        return store, saved["values"], data

    def phone_storage(self, store, text=None):
        """Sets (or with no text removes) the phone's store `store` and every item beside it."""
        driver = self.phone()
        driver.go(self.origin + "/__test/ok")  # a page of the game's origin, to reach its storage
        driver.js("var key = 'rushline.preferences.' + arguments[0];"
                  "Object.keys(localStorage).filter(k => k.startsWith(key)).forEach(k => localStorage.removeItem(k));"
                  "if (arguments[1] !== null) localStorage.setItem(key, arguments[1]);", store, text)

    def phone_after_play(self, name, seconds, query="", compare=True, away=0):
        """The phone picture (reference/NAME.png, unless compare=False) of the game a save of the
        headless player leaves after `seconds` of its greedy play, put into local storage, the
        page started `away` seconds after that save (with `query` added to its address); its data
        URL."""
        store, _, _ = self.phone_played_store(name, seconds, away=away)
        try:
            # The headless player consented: the saved game goes straight on.
            return self.phone_game(name, "store=" + store + query, consent=False, compare=compare)
        finally:
            self.phone_storage(store)

    def test_phone_game_screen_after_play(self):
        # Twelve game minutes of a thrifty player, as on the desktop: stations open, trains carry people.
        url = self.phone_after_play("phone-game-played", 720)
        map_box = [0, 500, PHONE_PIXELS[0], 2000]
        changed = self.differing_in_page(self.phone(), url, self.phone_start_picture(), map_box)
        self.check(changed > 0.02, "the played map looks like the fresh one (%.1f%% differ)" % (100 * changed))

    def test_phone_game_screen_after_an_hour(self):
        # An hour of it: the third map, its network framed between the header and the cards.
        self.phone_after_play("phone-game-hour", 3600)

    def test_phone_rewards_offline_popup_after_a_day_away(self):
        # Back after a day (the pay stops at its cap, so the amount does not follow the page's
        # load time): the popup comes even without a rewarded ad (its triple claim looks
        # unavailable) once its wait for one is over.
        self.phone_after_play("phone-rewards-offline", 120, away=86400)

    def test_phone_rewards_shop_opens_from_its_button(self):
        self.phone_game("phone-rewards-shop", "store=phone-shop-%d&tap=%d,%d@%d" % (
            (os.getpid(),) + PHONE_SHOP + (PLAY_FRAME + 20,)))

    def test_phone_stats_of_an_hour_open_from_a_scripted_tap(self):
        url = self.phone_after_play("phone-game-stats", 3600, "&tap=%d,%d@60" % PHONE_STATS)
        # The panel is as light as the map; the popup's backdrop darkens the strip beside it.
        beside = [0, 800, 110, 1700]
        opened = self.differing_in_page(self.phone(), url, self.phone_start_picture(), beside)
        self.check(opened > 0.5, "the stats popup did not open (%.1f%% beside it differ)" % (100 * opened))

    def test_phone_game_screen_with_colour_blind_lines_and_with_large_text(self):
        # The played game with one switch of the settings turned on: open them, tap it, close them.
        def switched(at):
            return "&tap=%d,%d@60&tap=%d,%d@90&tap=%d,%d@120" % (PHONE_SETTINGS + at + PHONE_SETTINGS_CLOSE)
        played = self.phone_after_play("phone-game-played", 720, compare=False)
        colour_blind = self.phone_after_play("phone-game-colour-blind", 720, switched(PHONE_COLOUR_BLIND))
        large_text = self.phone_after_play("phone-game-large-text", 720, switched(PHONE_LARGE_TEXT))
        width = PHONE_PIXELS[0]
        lines = self.differing_in_page(self.phone(), colour_blind, played, [0, 500, width, 2000])
        cards = self.differing_in_page(self.phone(), large_text, played, [0, 2030, width, 2350])
        self.check(lines > 0.005, "the lines kept their colours (%.2f%% of the map differ)" % (100 * lines))
        self.check(cards > 0.01, "the cards' texts did not grow (%.2f%% differ)" % (100 * cards))

    def test_phone_game_screen_behind_a_notch(self):
        start = self.phone_start_picture()
        driver = self.phone()
        url = self.run_game(driver, "fixed-step&frames=%d&screenshot&notch&store=phone-notch-%d%s" % (
            PHONE_FRAMES, os.getpid(), phone_consent()))
        self.save("web-phone-game-notch.png", data_url_png(url))
        width = PHONE_PIXELS[0]
        # The header moves down out of the notch (the map is framed in what is left between it
        # and the cards, so it moves with it). At level start the header's band ends near y 250.
        # The banner strip at the bottom is taller than the home indicator, so the cards above it
        # stay where they are.
        top = self.differing_in_page(driver, url, start, [0, 260, width, 380])
        cards = self.differing_in_page(driver, url, start, [0, 2030, width, 2360])
        self.check(top > 0.5, "the header did not move out of the notch (%.1f%% differ)" % (100 * top))
        self.check(cards <= MAX_DIFFERING, "the cards moved (%.1f%% differ)" % (100 * cards))

    COUNTERS = "return [rushline.frames, rushline.steps, rushline.framesDrawn];"

    def test_a_hidden_page_runs_no_frame_and_no_step_and_draws_nothing(self):
        d = self.d
        d.go(self.origin + "/site/index.html?store=test-hidden-%d" % os.getpid())
        d.wait("window.rushline && rushline.steps >= 30", what="30 steps")
        # Really hidden: another tab comes to the front, and the browser stops animating ours.
        tab = d.cdp("Target.createTarget", {"url": "about:blank"})
        try:
            d.wait("document.visibilityState == 'hidden'", timeout=10, what="the page to be hidden")
            hidden = d.js(self.COUNTERS)
            time.sleep(1.5)
            later = d.js(self.COUNTERS)
        finally:
            d.cdp("Target.closeTarget", {"targetId": tab["targetId"]})
            d.cdp("Page.bringToFront")
        self.check(hidden == later, "frames, steps, pictures went on while hidden: %s → %s" % (hidden, later))
        d.wait("document.visibilityState == 'visible' && rushline.steps >= %d" % (later[1] + 10), timeout=10,
               what="steps after the page is shown again")
        # Hidden as far as the page is told while the browser still animates it (as some do for
        # a minimised window): the game stops by itself.
        d.js("window.animationFrames = 0;"
             "(function count() { ++animationFrames; requestAnimationFrame(count); })();"
             "window.pageHidden = true;"
             "Object.defineProperty(document, 'hidden', {configurable: true, get: () => pageHidden});"
             "Object.defineProperty(document, 'visibilityState', {configurable: true,"
             "  get: () => pageHidden ? 'hidden' : 'visible'});"
             "document.dispatchEvent(new Event('visibilitychange'));")
        try:
            told = d.js(self.COUNTERS)
            time.sleep(1.0)
            later, frames = d.js(self.COUNTERS), d.js("return animationFrames;")
        finally:
            d.js("pageHidden = false; document.dispatchEvent(new Event('visibilitychange'));")
        self.check(frames > 20, "the browser stopped animating the page by itself (%d frames)" % frames)
        self.check(told == later, "frames, steps, pictures went on while told hidden: %s → %s" % (told, later))
        d.wait("rushline.steps >= %d" % (later[1] + 10), timeout=10, what="steps after the page is shown again")
        errors = d.js("return rushline.messages.filter(m => m.level == 'error').map(m => m.text);")
        self.check(not errors, "errors: %s" % errors)

    def test_a_lost_webgl_context_comes_back_drawing(self):
        self.d.go(self.origin + "/site/index.html?scene=sample&fixed-step&store=test-context")
        self.d.wait("window.rushline && rushline.frames >= 10", what="10 frames")
        self.d.js("window.loseExt = document.getElementById('canvas').getContext('webgl')"
                  ".getExtension('WEBGL_lose_context'); loseExt.loseContext();")
        lost = self.d.js("return rushline.frames;")
        time.sleep(0.3)
        self.d.js("loseExt.restoreContext();")
        self.d.wait("rushline.frames >= %d" % (lost + 10), what="frames after the context came back")
        png = data_url_png(self.d.js_async("rushline.requestScreenshot().then(arguments[0]);"))
        self.save("web-sample-after-context-loss.png", png)
        shot = decode_png(png)
        button = shot[2][600][150 * 4:150 * 4 + 3]  # inside the blue button, left of its caption
        self.check(button[2] > 200 and button[0] < 120, "the button is not drawn again: %s" % list(button))
        errors = self.d.js("return rushline.messages.filter(m => m.level == 'error').map(m => m.text);")
        self.check(not errors, "errors: %s" % errors)

    def page_picture(self, driver, name):
        """The whole page as the phone shows it (the page's own elements too), saved as NAME."""
        png = driver.page_png()
        self.save(name, png)
        return png

    def refused_load(self, driver, refused, name, timeout):
        """Loads the game while the server refuses `refused`; the loading message it ends on."""
        Handler.refused = refused
        try:
            driver.go(self.origin + "/site/index.html?store=test-refused-%d" % os.getpid())
            driver.wait("window.rushline && rushline.loadError", timeout=timeout, what="the load error")
            self.page_picture(driver, name)
            return driver.js(
                "var r = document.querySelector('#loading .retry');"
                "return {text: document.querySelector('#loading .status').textContent,"
                "        failed: document.getElementById('loading').classList.contains('failed'),"
                "        retry: !r.hidden && getComputedStyle(r).display != 'none' ? (function (b) {"
                "          return [b.left + b.width / 2, b.top + b.height / 2]; })(r.getBoundingClientRect()) : null,"
                "        frames: rushline.frames, errors: rushline.messages.filter(m => m.level == 'error')};")
        finally:
            Handler.refused = {}

    def retry_and_play(self, driver, at):
        driver.click(*at)
        driver.wait("rushline.firstFrameMs !== null", timeout=60, what="the first frame after Retry")
        driver.wait("document.getElementById('loading').classList.contains('hidden')", what="the message to go")
        self.check(driver.js("return rushline.loadError;") is None, "the load error stayed after Retry")

    def test_a_refused_file_ends_in_a_clear_message_and_retry_starts_the_game(self):
        driver = self.phone()
        cases = [
            ("rushline.wasm", "drop", "the connection failed"),
            ("rushline.data", "drop", "the connection failed"),
            ("rushline.data", 404, "the server answered 404"),
        ]
        for name, refusal, why in cases:
            label = "%s %s" % (name, refusal)
            picture = "web-refused-%s-%s.png" % (name.split(".")[1], refusal)
            started = time.time()
            seen = self.refused_load(driver, {"/site/" + name: refusal}, picture, timeout=10)
            self.check(seen["failed"] and name in seen["text"] and why in seen["text"]
                       and "Uncaught" not in seen["text"], "%s: the page says %r" % (label, seen["text"]))
            self.check(seen["retry"], "%s: no Retry button" % label)
            self.check(seen["frames"] == 0 and not seen["errors"], "%s: %s" % (label, seen))
            self.check(time.time() - started < 10, "%s: the message took %.0f s" % (label, time.time() - started))
            self.retry_and_play(driver, seen["retry"])

    def test_a_stalled_download_ends_in_the_same_message(self):
        driver = self.phone()
        seen = self.refused_load(driver, {"/site/rushline.wasm": "hang"}, "web-refused-wasm-hang.png", timeout=40)
        self.check("rushline.wasm" in seen["text"] and "nothing arrived for" in seen["text"] and seen["retry"],
                   "the page says %r" % seen["text"])
        self.retry_and_play(driver, seen["retry"])

    def test_the_settings_open_our_privacy_page_and_the_stores_web_page(self):
        driver = self.phone()
        # Record what the game asks the browser to open, from the page's first script on.
        script = driver.cdp("Page.addScriptToEvaluateOnNewDocument", {"source":
            "window.opened = []; window.open = function () { opened.push([].slice.call(arguments)); return null; };"})
        try:
            self.run_game(driver, "fixed-step&frames=%d&store=phone-links-%d%s&tap=%d,%d@%d&tap=%d,%d@%d&tap=%d,%d@%d"
                          % ((PLAY_FRAME + 140, os.getpid(), phone_consent()) + PHONE_SETTINGS + (PLAY_FRAME + 20,)
                             + PHONE_PRIVACY + (PLAY_FRAME + 80,) + PHONE_RATE_US + (PLAY_FRAME + 120,)))
            opened = driver.js("return window.opened;")
        finally:
            driver.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
        self.check([o[0] for o in opened] == ["privacy.html",
                                              "https://store.rushline.example/apps/details?id=com.rushline.metro"],
                   "opened: %s" % opened)
        page = urllib.request.urlopen(self.origin + "/site/privacy.html").read().decode()
        for words in ("local storage", "preferences.sqlite", "Rate us", "event log", "leaves the device"):
            self.check(words in page, "the privacy page does not mention %r" % words)
        outside = re.findall(r'(?:src|href)="((?:[a-z]+:)?//[^"]*)"', page)
        self.check(not outside, "the privacy page loads from elsewhere: %s" % outside)
        driver.go(self.origin + "/site/privacy.html")
        self.page_picture(driver, "web-privacy.png")

    def phone_settings_open(self, store):
        """A fresh game on the phone whose player consents and opens the settings: the data URL of
        its picture with the settings up."""
        taps = phone_consent() + "&tap=%d,%d@%d" % (PHONE_SETTINGS + (PLAY_FRAME + 20,))
        return self.run_game(self.phone(), "fixed-step&frames=%d&screenshot%s&store=%s-%d" % (
            PLAY_FRAME + 140, taps, store, os.getpid()))

    def test_a_screen_reader_hears_popups_open_in_a_polite_live_region(self):
        driver = self.phone()
        self.phone_settings_open("phone-announce")
        # The page as a screen reader sees it: a labelled game canvas and a polite live region
        # that has heard the settings open.
        page = driver.js("""var c = document.getElementById('canvas'), a = document.getElementById('announcer');
            return {role: c.getAttribute('role'), label: c.getAttribute('aria-label'),
                    live: a && a.getAttribute('aria-live'), region: a && a.textContent,
                    told: rushline.announcements, asked: rushline.prefersReducedMotion()};""")
        self.check(page["role"] == "application" and page["label"], "the canvas says %s" % page)
        self.check(page["live"] == "polite", "no polite live region: %s" % page)
        self.check("Settings" in page["told"] and "Settings" in page["region"],
                   "the settings' opening was not announced: %s" % page)
        self.check(not page["asked"], "reduced motion before it was asked for")

    def test_the_game_follows_the_browsers_prefers_reduced_motion(self):
        driver = self.phone()
        driver.cdp("Emulation.setEmulatedMedia",
                   {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        try:
            still = self.phone_settings_open("phone-still")
            asked = driver.js("return rushline.prefersReducedMotion();")
        finally:
            driver.cdp("Emulation.setEmulatedMedia", {"features": []})
        normal = self.phone_settings_open("phone-motion")
        self.save("web-phone-settings-motion.png", data_url_png(normal))
        self.save("web-phone-settings-reduced-motion.png", data_url_png(still))
        self.check(asked, "the page did not see prefers-reduced-motion")
        # The game's own switch reads ON where the browser asked (and nothing else of it changed).
        box = lambda at: [at[0] - 100, at[1] - 40, at[0] + 100, at[1] + 40]
        switch = self.differing_in_page(driver, still, normal, box(PHONE_LESS_MOTION))
        music = self.differing_in_page(driver, still, normal, box(PHONE_MUSIC))
        self.check(switch > 0.05, "the Less motion switch looks the same (%.1f%% differ)" % (100 * switch))
        self.check(music <= MAX_DIFFERING, "the Music switch changed too (%.1f%% differ)" % (100 * music))

    @staticmethod
    def serve(directory, address="127.0.0.1", port=None):
        """scripts/serve-web's server for `directory` (on a free port unless given): (process, origin)."""
        port = port or free_port(address)
        process = subprocess.Popen([sys.executable, SERVE_WEB, "--directory", directory, "--bind", address, str(port)],
                                   env=dict(os.environ, RUSHLINE_SERVE_QUIET="1"))
        origin = "http://%s:%d" % (address, port)
        for _ in range(100):
            try:
                urllib.request.urlopen(origin + "/", timeout=1).close()
                break
            except (urllib.error.URLError, ConnectionError):
                time.sleep(0.05)
        return process, origin

    @staticmethod
    def fetch(url, headers=None):
        """(status, headers, body) of a GET; an HTTP error status is an answer too."""
        request = urllib.request.Request(url, headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=10) as r:
                return r.status, r.headers, r.read()
        except urllib.error.HTTPError as e:
            return e.code, e.headers, e.read()

    def test_serve_web_sends_the_compressed_copies_the_browser_accepts(self):
        brotli = shutil.which("brotli")
        if not brotli:
            raise Skipped("needs Debian's brotli")
        folder = os.path.join(self.args.artifacts or os.path.join(self.args.build, "web-test-data"), "served")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        text = b"Rushline " * 500
        for name, data in (("fresh.txt", text), ("stale.txt", text), ("stale.txt.gz", gzip.compress(b"old"))):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        with open(os.path.join(folder, "fresh.txt.gz"), "wb") as f:
            f.write(gzip.compress(text, 9))
        subprocess.run([brotli, "-q", "11", "-k", "-f", os.path.join(folder, "fresh.txt")], check=True)
        past = time.time() - 3600
        os.utime(os.path.join(folder, "stale.txt.gz"), (past, past))  # older than what it compresses
        process, origin = self.serve(folder)
        try:
            cases = [  # (path, Accept-Encoding, coding sent)
                ("/fresh.txt", "gzip, deflate, br", "br"),
                ("/fresh.txt", "gzip", "gzip"),
                ("/fresh.txt", "br;q=0, gzip;q=0.5", "gzip"),
                ("/fresh.txt", "", None),
                ("/fresh.txt", "br;q=0, gzip;q=0", None),
                ("/stale.txt", "gzip", None),
            ]
            for path, accept, coding in cases:
                status, headers, body = self.fetch(origin + path, {"Accept-Encoding": accept})
                label = "%s with %r" % (path, accept)
                self.check(status == 200 and headers.get("Content-Encoding") == coding,
                           "%s: %s, Content-Encoding %s" % (label, status, headers.get("Content-Encoding")))
                if coding == "br":
                    body = subprocess.run([brotli, "-d", "-c"], input=body, stdout=subprocess.PIPE,
                                          check=True).stdout
                elif coding == "gzip":
                    body = gzip.decompress(body)
                self.check(body == text, "%s: the body is not the file" % label)
                self.check(headers.get("Content-Type", "").startswith("text/plain") and
                           headers.get("Vary") == "Accept-Encoding" and headers.get("Cache-Control") == "no-cache",
                           "%s: headers %s" % (label, dict(headers)))
                self.check(coding is None or headers.get("X-Uncompressed-Length") == str(len(text)),
                           "%s: X-Uncompressed-Length %s" % (label, headers.get("X-Uncompressed-Length")))
                again, _, empty = self.fetch(origin + path, {"Accept-Encoding": accept,
                                                             "If-None-Match": headers.get("ETag")})
                self.check(again == 304 and not empty, "%s: asked again with its ETag: %s" % (label, again))
            status, _, _ = self.fetch(origin + "/../../../etc/passwd")
            self.check(status == 404, "a path out of the folder answered %s" % status)
        finally:
            process.terminate()
            process.wait(10)

        # The game itself, from serve-web's server: compressed code and data, and it starts.
        process, origin = self.serve(os.path.join(self.args.build, "site"))
        try:
            self.d.go(origin + "/index.html?scene=sample&store=test-served-%d" % os.getpid())
            self.d.wait("window.rushline && rushline.firstFrameMs !== null", what="the first frame")
            sizes = self.d.js("return performance.getEntriesByType('resource').filter(e => /rushline\\.(wasm|data)$/"
                              ".test(e.name)).map(e => [e.name.split('/').pop(), e.encodedBodySize, e.decodedBodySize]);")
            self.check({name for name, _, _ in sizes} == {"rushline.wasm", "rushline.data"} and
                       all(0 < encoded < decoded for _, encoded, decoded in sizes),
                       "the game's files came uncompressed: %s" % sizes)
            self.check(len(sizes) == 2 or not self.d.preload_reaches_fetch, "downloaded more than once: %s" % sizes)
        finally:
            process.terminate()
            process.wait(10)

    def test_the_page_is_an_installable_portrait_app(self):
        self.d.go(self.origin + "/site/index.html?scene=sample&store=test-page")
        self.d.wait("window.rushline && rushline.firstFrameMs !== null", what="the first frame")
        self.d.wait("document.getElementById('loading').classList.contains('hidden')", what="the loading indicator to go")
        viewport = self.d.js("return document.querySelector('meta[name=viewport]').content;")
        self.check("user-scalable=no" in viewport and "viewport-fit=cover" in viewport, "viewport: " + viewport)
        scroll = self.d.js("window.scrollTo(0, 500); return [window.scrollY, document.documentElement.scrollHeight,"
                           " window.innerHeight];")
        self.check(scroll[0] == 0 and scroll[1] <= scroll[2], "the page scrolls: %s" % scroll)
        manifest = json.loads(urllib.request.urlopen(self.origin + "/site/manifest.webmanifest").read())
        self.check(manifest["orientation"] == "portrait" and manifest["display"] in ("fullscreen", "standalone"),
                   "manifest: %s" % manifest)
        for icon in manifest["icons"]:
            png = urllib.request.urlopen(self.origin + "/site/" + icon["src"]).read()
            w, h, _ = decode_png(png)
            self.check("%dx%d" % (w, h) == icon["sizes"], "%s is %dx%d" % (icon["src"], w, h))

    # -- keeping a save safe --

    def save_code_table(self, code):
        """The table a save code carries: "RLS", then URL-safe Base64 of version, length, zlib, CRC-32."""
        self.check(code.startswith("RLS") and re.fullmatch(r"[A-Za-z0-9_-]+", code),
                   "not a one-line URL-safe save code: %r" % code[:40])
        body = code[3:]
        data = base64.urlsafe_b64decode(body + "=" * (-len(body) % 4))
        version, length = data[0], struct.unpack("<I", data[1:5])[0]
        self.check(version == 1 and zlib.crc32(data[:-4]) == struct.unpack("<I", data[-4:])[0],
                   "version %d, or the checksum does not match" % version)
        text = zlib.decompress(data[5:-4])
        self.check(len(text) == length, "length %d, %d inflated" % (length, len(text)))
        return json.loads(text)["values"]

    def phone_play_until(self, query, condition, what):
        """Runs the phone game without a frame limit until `condition` (JavaScript) holds."""
        driver = self.phone()
        driver.go(self.origin + "/site/index.html?fixed-step&" + query)
        driver.wait("window.rushline && rushline.framesDrawn > 0", timeout=120, what="the game")
        driver.wait(condition, timeout=60, what=what)

    def phone_picture(self, name):
        driver = self.phone()
        png = data_url_png(driver.js_async("rushline.requestScreenshot().then(arguments[0]);"))
        self.save(name, png)
        return png

    def phone_stored(self, store):
        text = self.phone().js("return localStorage.getItem('rushline.preferences.' + arguments[0]);", store)
        return json.loads(text)["values"] if text else None

    TEXT_BOX = "document.querySelector('#rushline-text-box textarea')"
    SAVED_PROGRESS = ("Line Harbour Red", "Line Harbour RedStationLevel", "openedStationsCount", "MetroLevel",
                      "upgradesCount", "CurLevelIndex")

    def test_a_save_exported_on_the_phone_imports_into_a_fresh_game(self):
        driver = self.phone()
        store, played, _ = self.phone_played_store("phone-export", 120)
        driver.cdp("Browser.grantPermissions", {"origin": self.origin, "permissions": [
            "clipboardReadWrite", "clipboardSanitizedWrite"]})
        # The headless player consented: its saved game goes straight past the loading screen.
        taps = "&tap=%d,%d@%d&tap=%d,%d@%d&tap=%d,%d@%d" % (
            PHONE_SETTINGS + (PLAY_FRAME + 20,) + PHONE_SAVE_BACKUPS + (PLAY_FRAME + 60,)
            + PHONE_EXPORT + (PLAY_FRAME + 100,))
        self.phone_play_until("store=" + store + taps, "rushline.steps > %d" % (PLAY_FRAME + 160),
                              "the export")
        self.phone_picture("web-phone-save-exported.png")
        # On the clipboard, or (where the browser refuses a copy the player's tap did not start)
        # in the page's box for the player to copy.
        code = driver.js_async("var done = arguments[0]; var box = %s;"
                               "if (box) { done(box.value); return; }"
                               "navigator.clipboard.readText().then(done, function (e) { done('refused: ' + e); });"
                               % self.TEXT_BOX)
        exported = self.save_code_table(code)
        now = self.phone_stored(store)
        self.check(exported.keys() == now.keys(), "the code's keys are not the store's: %s" %
                   sorted(exported.keys() ^ now.keys()))
        for key in self.SAVED_PROGRESS:
            self.check(exported.get(key) == played.get(key),
                       "%s: %r in the code, %r played" % (key, exported.get(key), played.get(key)))

        # A fresh game on the same phone takes it back from the clipboard, or from the box.
        fresh = "phone-import-%d" % os.getpid()
        self.phone_storage(fresh)
        driver.js_async("var done = arguments[1];"
                        "navigator.clipboard.writeText(arguments[0]).then(done, done);", code)
        # A fresh install consents on the loading screen first.
        taps = phone_consent() + "&tap=%d,%d@%d&tap=%d,%d@%d&tap=%d,%d@%d" % (
            PHONE_SETTINGS + (PLAY_FRAME + 20,) + PHONE_SAVE_BACKUPS + (PLAY_FRAME + 60,)
            + PHONE_IMPORT + (PLAY_FRAME + 100,))
        self.phone_play_until("store=" + fresh + taps, "rushline.steps > %d" % (PLAY_FRAME + 140),
                              "the import")
        if driver.js("return !!%s;" % self.TEXT_BOX):
            driver.js("%s.value = arguments[0];"
                      "document.querySelectorAll('#rushline-text-box button')[1].click();" % self.TEXT_BOX, code)
        driver.wait("rushline.steps > %d" % (PLAY_FRAME + 200), what="the pasted code")
        self.phone_picture("web-phone-import-question.png")
        steps = driver.js("return rushline.steps;")
        driver.touch([(PHONE_REPLACE[0] / PHONE[2], PHONE_REPLACE[1] / PHONE[2])])
        driver.wait("localStorage.getItem('rushline.preferences.%s.backup-1') !== null" % fresh,
                    what="the fresh game kept as a backup")
        driver.wait("rushline.steps > %d" % (steps + 90), what="the reload")
        self.phone_picture("web-phone-imported.png")
        stored = self.phone_stored(fresh)
        for key in self.SAVED_PROGRESS:
            self.check(stored.get(key) == played.get(key),
                       "%s: %r after the import, %r exported" % (key, stored.get(key), played.get(key)))
        self.phone_storage(store)
        self.phone_storage(fresh)

    def test_a_damaged_browser_store_offers_the_newest_backup(self):
        driver = self.phone()
        start = self.phone_start_picture()
        played, _, data = self.phone_played_store("phone-backup", 120)
        self.phone_storage(played)
        code = subprocess.run([self.args.sim, "--data-dir", data, "--export-save", "-"], check=True,
                              capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0")).stdout.strip()
        store = "phone-damaged-%d" % os.getpid()
        self.phone_storage(store, '{"format":1,"values":{"money":["i"')
        driver.js("localStorage.setItem('rushline.preferences.' + arguments[0] + '.backup-1', arguments[1]);",
                  store, code)
        # The damaged store is reported (an error line) and the offer comes on the first frame.
        # A store found damaged has lost the consent with the rest: the player consents again,
        # then the offer comes on the game's first frame.
        self.phone_play_until("store=" + store + phone_consent(), "rushline.steps > %d" % (PLAY_FRAME + 60),
                              "the offer")
        offer = self.phone_picture("web-phone-damaged-offer.png")
        middle = self.differing_in_page(driver, "data:image/png;base64," + base64.b64encode(offer).decode(),
                                        start, [100, 800, 1070, 1700])
        self.check(middle > 0.2, "no offer over the game (%.1f%% of the middle differ)" % (100 * middle))
        copies = driver.js("return Object.keys(localStorage).filter("
                           "k => k.startsWith('rushline.preferences.' + arguments[0] + '.damaged'));", store)
        self.check(len(copies) == 1, "the damaged text kept aside: %s" % copies)
        raw = driver.js("return localStorage.getItem('rushline.preferences.' + arguments[0]);", store)
        self.check("Line Harbour Red" not in (raw or ""), "restored before the player said so")
        driver.touch([(PHONE_REPLACE[0] / PHONE[2], PHONE_REPLACE[1] / PHONE[2])])
        driver.wait("(localStorage.getItem('rushline.preferences.%s') || '').indexOf('Line Harbour Red') >= 0"
                    % store, what="the restored game")
        restored = self.phone_stored(store)
        self.check(restored.get("openedStationsCount") == self.save_code_table(code).get("openedStationsCount"),
                   "restored: %r" % restored.get("openedStationsCount"))
        self.phone_storage(store)

    def test_backups_in_browser_storage_keep_the_newest_five(self):
        self.open_checks()
        key = "rushline.preferences.check-backups"
        self.d.js("Object.keys(localStorage).filter(k => k.startsWith(arguments[0])).forEach(k => localStorage.removeItem(k));", key)
        ok, text = self.checks("backups", key)
        self.check(ok and text == "7:code 7,6:code 6,5:code 5,4:code 4,3:code 3,", "kept: %s" % text)
        left = self.d.js("return Object.keys(localStorage).filter(k => k.startsWith(arguments[0])).sort();", key)
        self.check(left == [key + ".backup-%d" % n for n in (3, 4, 5, 6, 7)], "storage holds %s" % left)
        self.d.js("window.realSetItem = Storage.prototype.setItem;"
                  "Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };")
        try:
            ok, text = self.checks("backups_refused", key)
        finally:
            self.d.js("Storage.prototype.setItem = window.realSetItem;")
        self.check(ok and text == "7:code 7,6:code 6,5:code 5,4:code 4,3:code 3,",
                   "a refused backup must leave the rest: %s" % text)

    # -- offline, and a new build --

    def served_site(self, name):
        folder = os.path.join(self.args.artifacts or os.path.join(self.args.build, "web-test-data"), name)
        return ServedSite(os.path.join(self.args.build, "site"), folder)

    def workers(self, driver):
        state = driver.js_async(WORKERS_IN_PAGE)
        self.check("error" not in state, "reading the service worker's state: %s" % state.get("error"))
        return state

    def cached_build(self, folder):
        """The caches a page should see once the worker of the build in `folder` runs it."""
        with open(os.path.join(folder, "service-worker.js"), encoding="utf-8") as f:
            text = f.read()
        record, _ = json.JSONDecoder().raw_decode(text, text.index("var BUILD = ") + len("var BUILD = "))
        return {"rushline-files-" + record["version"]: sorted("/" + name for name in record["files"])}

    def first_visit(self, driver, site, query):
        """Opens the game of `site` until its worker is active with every file of the build in its
        cache; the page's address."""
        url = site.origin + "/index.html?" + query
        driver.go(url)
        driver.wait("window.rushline && rushline.firstFrameMs !== null", what="the first frame")
        end = time.time() + 60
        while self.workers(driver)["active"] != "activated":
            self.check(time.time() < end, "no active worker after a minute: %s" % self.workers(driver))
            time.sleep(0.1)
        state = self.workers(driver)
        self.check(driver.js("return rushline.offline;") == "worker", "the page registered no worker")
        self.check(state["caches"] == self.cached_build(site.folder), "cached: %s" % state["caches"])
        return url

    def started(self, driver, what):
        driver.wait("window.rushline && (rushline.firstFrameMs !== null || rushline.loadError)", timeout=60,
                    what="the first frame " + what)
        failed = driver.js("return [rushline.loadError].concat(rushline.messages.filter(m => m.level == 'error')"
                           ".map(m => m.text)).filter(t => t);")
        self.check(not failed, "%s: %s" % (what, failed))

    def test_a_second_load_starts_without_the_server(self):
        # The worker fetched the files from serve-web's server, which sends their compressed
        # copies: it checks each against the build's list, so what it keeps is the file itself.
        site = self.served_site("offline-site")
        driver = self.d.again(device=PHONE)
        try:
            url = self.first_visit(driver, site, "store=offline-%d" % os.getpid())
            site.stop()
            driver.go(url)
            self.started(driver, "with the server stopped")
            self.check(self.workers(driver)["controlled"], "the page was not answered by the worker")
            steps = driver.js("return rushline.steps;")
            driver.wait("rushline.steps >= %d" % (steps + 30), what="30 more steps offline")
            self.page_picture(driver, "web-offline-second-load.png")
        finally:
            driver.quit()
            site.stop()

    def test_a_new_build_waits_for_all_its_files_then_offers_to_reload_into_it(self):
        site = self.served_site("update-site")
        new = os.path.join(os.path.dirname(site.folder), "update-new-build")
        driver = self.d.again(device=PHONE)
        try:
            url = self.first_visit(driver, site, "store=update-%d" % os.getpid())
            old = self.cached_build(site.folder)
            driver.go(url)  # now the worker answers the page
            self.started(driver, "of the old build")
            make_build(site.folder, new, "new")
            self.check(self.cached_build(new).keys() != old.keys(), "the new build has the old version")
            banner = "document.getElementById('update')"

            # Half copied: the new worker with the old code. It must not install, nor the page offer it.
            deploy(new, site.folder, held_back=("rushline.wasm",))
            self.check(driver.js_async(UPDATE_IN_PAGE) == "redundant", "a worker of a half-copied build installed")
            self.check(self.workers(driver)["caches"] == old, "caches: %s" % self.workers(driver)["caches"])
            self.check(driver.js("return %s.hidden;" % banner), "the banner offers a half-copied build")

            deploy(new, site.folder)
            self.check(driver.js_async(UPDATE_IN_PAGE) == "installed", "the new build's worker did not install")
            driver.wait("!%s.hidden" % banner, timeout=10, what="the banner")
            text = " ".join(driver.js("return %s.textContent;" % banner).split())
            self.check(text == "A new version is ready — Reload", "the banner says %r" % text)
            box = driver.js("var b = %s.querySelector('button').getBoundingClientRect();"
                            "return [b.left + b.width / 2, b.top + b.height / 2, innerWidth, innerHeight];" % banner)
            self.check(0 < box[0] < box[2] and 0 < box[1] < box[3] / 2, "the Reload button is at %s" % box)
            self.page_picture(driver, "web-update-prompt.png")

            driver.touch([box[:2]])
            driver.wait("window.rushlineTestBuild === 'new'", timeout=30, what="the page of the new build")
            self.started(driver, "of the new build")
            state = self.workers(driver)
            self.check(state["controlled"] and state["caches"] == self.cached_build(new),
                       "after the reload: %s" % state)
            self.check(driver.js("return %s.hidden;" % banner), "the banner stayed after the reload")
        finally:
            driver.quit()
            site.stop()

    def test_without_service_workers_the_page_loads_from_the_network(self):
        # Browsers give service workers to secure pages only: http from an address other than
        # this machine's own is not one.
        address = outside_address()
        if not address:
            raise Skipped("this machine has no network address but its loopback")
        process, origin = self.serve(os.path.join(self.args.build, "site"), address=address)
        try:
            for visit in ("first", "second"):
                self.d.go(origin + "/index.html?scene=sample&store=test-no-worker-%d" % os.getpid())
                self.started(self.d, "of the %s visit without a worker" % visit)
                self.d.wait("rushline.offline", what="the page to look for a worker")
                self.check(self.d.js("return rushline.offline;") == "none", "the page has a worker on " + origin)
        finally:
            process.terminate()
            process.wait(10)

    def test_a_browser_without_webgl_names_its_reason(self):
        driver = self.d.again(arguments=self.d.no_webgl_arguments)
        try:
            driver.go(self.origin + "/site/privacy.html")
            # What the browser says when it refuses (nothing where WebGL is not there at all).
            reason = driver.js("var c = document.createElement('canvas'), reason = '';"
                               "c.addEventListener('webglcontextcreationerror', e => { reason = e.statusMessage; });"
                               "return c.getContext('webgl') ? null : reason;")
            self.check(reason is not None, "this browser still gives WebGL")
            driver.go(self.origin + "/site/index.html?store=test-no-webgl-%d" % os.getpid())
            driver.wait("window.rushline && rushline.messages.some(m => m.level == 'error')", what="the error")
            shown = driver.js("return document.querySelector('#loading .status').textContent;")
            self.page_picture(driver, "web-no-webgl.png")
        finally:
            driver.quit()
        expected = reason or "WebGL is turned off or not supported"
        self.check("no WebGL context (%s)" % expected in shown, "the page says %r, the browser %r" % (shown, reason))

    # A station to buy at level start: its price tag, in CSS pixels and as a box of the picture;
    # and the filled start of the header's progress bar, which buying it fills (the header does
    # not move with the camera, which glides after a purchase and is placed afresh on a start).
    PHONE_STATION_TAG = (198, 254)
    PHONE_STATION_TAG_BOX = [484, 722, 704, 802]
    PHONE_PROGRESS_BOX = [216, 84, 282, 113]

    def test_a_tapped_station_stays_bought_after_a_reload(self):
        driver = self.phone()
        # Fixed steps, so the map is where the level-start picture has it; a first visit consents
        # on the loading screen (the scripted tap), the reload finds the consent kept.
        url = self.origin + "/site/index.html?fixed-step&store=test-station-%d" % os.getpid()
        driver.go(url + phone_consent())
        # WebKit draws the phone slowly under Xvfb: 540 frames take minutes on a busy machine.
        driver.wait("window.rushline && rushline.frames >= %d" % (PLAY_FRAME + PHONE_FRAMES),
                    timeout=300, what="the start-up to end")
        box = self.PHONE_STATION_TAG_BOX
        before = driver.js_async("rushline.requestScreenshot().then(arguments[0]);")
        driver.touch([self.PHONE_STATION_TAG])
        driver.wait("rushline.frames >= %d" % (driver.js("return rushline.frames;") + 60), what="60 frames")
        bought = driver.js_async("rushline.requestScreenshot().then(arguments[0]);")
        self.save("web-station-bought.png", data_url_png(bought))
        self.check(self.differing_in_page(driver, bought, before, box) > 0.2, "the tap bought no station")
        driver.go(url)
        driver.wait("window.rushline && rushline.frames >= %d" % (PLAY_FRAME + PHONE_FRAMES),
                    timeout=300, what="the start-up after the reload")
        again = driver.js_async("rushline.requestScreenshot().then(arguments[0]);")
        self.save("web-station-after-reload.png", data_url_png(again))
        progress = self.PHONE_PROGRESS_BOX
        self.check(self.differing_in_page(driver, bought, before, progress) > 0.2, "buying filled no progress")
        self.check(self.differing_in_page(driver, again, bought, progress) <= 0.05,
                   "after the reload the progress of the purchase is gone")
        self.check(self.differing_in_page(driver, again, before, box) > 0.2,
                   "after the reload the station is for sale again")

    # -- the web backends --

    def test_save_numbers_are_written_as_on_the_desktop(self):
        # The desktop tests hold the digest to std::to_chars's texts of the same sample.
        with open(os.path.join(REFERENCES, "number-texts.digest")) as f:
            expected = f.read().strip()
        self.open_checks()
        ok, text = self.checks("number_texts")
        self.check(ok and text == expected, "the web build writes %s, the desktop %s" % (text, expected))

    def test_preferences_survive_a_reload(self):
        self.open_checks()
        key = "rushline.preferences.check-reload"
        self.d.js("localStorage.removeItem(arguments[0]);", key)
        ok, text = self.checks("prefs_write", key)
        self.check(ok, text)
        stored = json.loads(self.d.js("return localStorage.getItem(arguments[0]);", key))
        self.check(stored["format"] == 1 and stored["values"]["level"] == ["i", 7], "stored: %s" % stored)
        self.open_checks()
        ok, text = self.checks("prefs_read", key)
        self.check(ok, text)

    def test_damaged_preferences_are_kept_aside(self):
        self.open_checks()
        key = "rushline.preferences.check-damaged"
        self.d.js("localStorage.setItem(arguments[0], '{\"format\":1,\"values\":{\"level\":[\"i\",\"x\"]}');", key)
        ok, copy = self.checks("prefs_damaged", key)
        self.check(ok, "copy: " + copy)
        kept = self.d.js("return localStorage.getItem(arguments[0]);", copy)
        self.check(kept == '{"format":1,"values":{"level":["i","x"]}', "the copy holds %r" % kept)
        fresh = json.loads(self.d.js("return localStorage.getItem(arguments[0]);", key))
        self.check(fresh["values"] == {"level": ["i", 3]}, "after the save: %s" % fresh)

    def test_full_storage_is_an_error_the_game_survives(self):
        self.open_checks()
        self.d.js("window.realSetItem = Storage.prototype.setItem;"
                  "Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };")
        try:
            ok, text = self.checks("prefs_refused", "rushline.preferences.check-full")
            self.check(ok, text)
        finally:
            self.d.js("Storage.prototype.setItem = window.realSetItem;")
        ok, text = self.checks("reachability")  # the program still runs
        self.check(ok, text)

    def test_hiding_the_page_pauses_and_saves_at_once(self):
        self.open_checks()
        key = "rushline.preferences.check-lifecycle"
        self.d.js("localStorage.removeItem(arguments[0]);", key)
        ok, text = self.checks("lifecycle_start", key)
        self.check(ok, text)
        saved = self.d.js(
            "var hidden = true;"
            "Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});"
            "Object.defineProperty(document, 'visibilityState', {configurable: true,"
            "  get: () => hidden ? 'hidden' : 'visible'});"
            "document.dispatchEvent(new Event('visibilitychange'));"
            "var saved = localStorage.getItem(arguments[0]);"  # read inside the same task
            "hidden = false; document.dispatchEvent(new Event('visibilitychange'));"
            "window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false}));"
            "return saved;", key)
        self.check(saved and '"unsaved":["i",42]' in saved, "not saved inside the handler: %r" % saved)
        ok, events = self.checks("lifecycle_events")
        self.check(events == "blur,pause,resume,focus,blur,pause,quit", "events: " + events)

    def test_head_requests(self):
        self.open_checks()
        closed = free_port()
        cases = [
            ("3 " + self.origin + "/__test/ok", "1 200 -"),
            ("3 " + self.origin + "/__test/missing", "3 404 -"),
            ("0.5 " + self.origin + "/__test/hang", "2 0 timeout"),
            ("3 http://127.0.0.1:%d/" % closed, "2 0 -"),
            ("3 " + self.foreign + "/__test/ok", "1 0 -"),         # no CORS: opaque, but answered
            ("3 " + self.foreign + "/cors-missing", "1 0 -"),       # a foreign 404 without CORS is opaque too
            ("3 " + self.open_foreign + "/cors-ok", "1 200 -"),      # with CORS the status is seen
            ("3 " + self.open_foreign + "/cors-missing", "3 404 -"),
            ("3 ftp://127.0.0.1/", "2 0 -"),
        ]
        for argument, expected in cases:
            ok, text = self.checks("head", argument)
            self.check(ok and text.startswith(expected), "%s → %r, expected %r" % (argument, text, expected))
        ok, text = self.checks("head_abort", self.origin + "/__test/hang")
        self.check(ok, text)

    def test_post_requests(self):
        self.open_checks()
        Handler.posted.clear()
        closed = free_port()
        cases = [
            ("3 " + self.origin + "/__test/collect", "1 200 -"),
            ("3 " + self.origin + "/__test/broken", "3 500 -"),
            ("0.5 " + self.origin + "/__test/hang", "2 0 timeout"),
            ("3 http://127.0.0.1:%d/" % closed, "2 0 -"),
            ("3 ftp://127.0.0.1/", "2 0 -"),
        ]
        for argument, expected in cases:
            ok, text = self.checks("post", argument)
            self.check(ok and text.startswith(expected), "%s → %r, expected %r" % (argument, text, expected))
        self.check(Handler.posted == [("application/x-ndjson", '{"a":1}\n{"b":2}\n')],
                   "posted: %r" % Handler.posted)

    def test_the_event_log_survives_a_reload_within_its_bound(self):
        self.open_checks()
        key = "rushline.events.check-reload"
        self.d.js("localStorage.removeItem(arguments[0]);", key)
        ok, text = self.checks("events_write", key)
        self.check(ok, text)
        self.open_checks()
        ok, text = self.checks("events_read", key)
        self.check(ok, "dropped count or marker lost: " + text)
        events = [json.loads(line) for line in text.splitlines()]
        self.check([e["name"] for e in events] == ["e2", "e3", "e4"], "kept: %s" % text)
        self.check(events[0]["parameters"] == {"n": 2, "café": True} and events[2]["flushed"],
                   "as sent: %s" % text)
        self.check('"parameters":{"n":4, "caf\u00e9":true}' in text or '"parameters":{"n":4, "café":true}' in text,
                   "the parameter text must be exactly as sent: %s" % text)

    def test_a_full_browser_store_refuses_events_and_the_program_goes_on(self):
        self.open_checks()
        self.d.js("window.realSetItem = Storage.prototype.setItem;"
                  "Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };")
        try:
            ok, text = self.checks("events_full", "rushline.events.check-full")
            self.check(ok, text)
        finally:
            self.d.js("Storage.prototype.setItem = window.realSetItem;")
        ok, text = self.checks("reachability")
        self.check(ok, text)

    def test_open_url_uses_a_new_tab_and_refuses_scripts(self):
        self.open_checks()
        self.d.js("window.opened = []; window.open = function () { opened.push([].slice.call(arguments)); return null; };")
        ok, text = self.checks("open_url", "https://rushline.example/privacy")
        self.check(text == "opened", text)
        ok, text = self.checks("open_url", "javascript:alert(1)")
        self.check(text == "refused", text)
        opened = self.d.js("return window.opened;")
        self.check(opened == [["https://rushline.example/privacy", "_blank", "noopener,noreferrer"]],
                   "window.open calls: %s" % opened)

    def test_vibration_and_reachability(self):
        self.open_checks()
        self.d.js("window.buzzes = []; Object.defineProperty(navigator, 'vibrate', {configurable: true,"
                  " value: function (ms) { buzzes.push(ms); return true; }});")
        ok, text = self.checks("vibrate")
        if self.d.touch_screen:
            self.check(text == "supported" and self.d.js("return window.buzzes;") == [50], text)
        else:  # a browser without a touch screen is no phone: it must not buzz
            self.check(text == "unsupported" and self.d.js("return window.buzzes;") == [], text)
        ok, text = self.checks("reachability")
        self.check(text == "2", "online: " + text)
        self.d.cdp("Network.enable")
        self.d.cdp("Network.emulateNetworkConditions", {"offline": True, "latency": 0, "downloadThroughput": -1,
                                                         "uploadThroughput": -1})
        try:
            self.d.wait("navigator.onLine === false", what="offline")
            ok, text = self.checks("reachability")
            self.check(text == "0", "offline: " + text)
        finally:
            self.d.cdp("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                             "downloadThroughput": -1, "uploadThroughput": -1})

    def test_two_fingers_are_two_touches_in_game_pixels(self):
        if not self.d.touch_screen:
            raise Skipped("%s's driver sends touch actions as the mouse: one pointer, no touch events" % self.d.name)
        self.open_checks()
        self.checks("touches")  # clears the log
        self.d.touch([(100, 200), (400, 700)], hold_ms=120)
        time.sleep(0.3)
        ok, text = self.checks("touches")
        size, _, log = text.partition(" ")
        self.check(size == "%dx%d" % (WIDTH, HEIGHT), "canvas " + size)
        began = [t for t in log.split() if ":0@" in t]
        self.check(len(began) == 2, "began: %s (log %s)" % (began, log))
        ids = {t.split(":")[0] for t in began}
        self.check(len(ids) == 2, "finger ids %s" % ids)
        # Origin bottom-left: CSS (100, 200) is game pixel (100, 760).
        self.check(any(t.endswith("@100,760") for t in began) and any(t.endswith("@400,260") for t in began),
                   "positions %s" % began)
        self.check(any(":3@" in t for t in log.split()), "no touch ended: %s" % log)

    def test_on_a_desktop_browser_the_mouse_acts_as_one_touch(self):
        desktop = self.d.again(mobile=False)
        main, self.d = self.d, desktop
        try:
            self.open_checks()
            self.checks("touches")
            self.d.click(200, 300)
            time.sleep(0.3)
            ok, text = self.checks("touches")
        finally:
            self.d = main
            desktop.quit()
        size, _, log = text.partition(" ")
        log = log.split()
        self.check("-1:0@200,%d" % (int(size.split("x")[1]) - 300) in log and any(t.startswith("-1:3@") for t in log),
                   "mouse on a %s canvas: %s" % (size, log))

    def test_a_still_picture_is_drawn_once_and_stays_on_screen(self):
        self.open_checks()
        ok, text = self.checks("still_picture")
        self.check(ok and text == "1 2 2", "pictures drawn after 30 still frames, a move, 10 still frames: %s" % text)
        # Ten frames without drawing later, the page still shows the moved square.
        png = self.d.page_png()
        width, height, rows = decode_png(png)
        x, y = width // 2 + width // 20, height // 2  # inside the square, half a unit right of centre
        red = rows[y][x * 4:x * 4 + 3]
        self.check(red[0] > 200 and red[1] < 60 and red[2] < 60, "the canvas shows %s, not the red square" % list(red))

    def test_a_simulated_notch_shapes_the_safe_area(self):
        self.open_checks()
        ok, text = self.checks("surface", "notch")
        self.check(text == "540x960 safe 0,38 540x869", text)


MEASURE_LOADS = 9  # page loads per figure; the median is reported
START_STEPS = ("files", "code", "context", "renderer", "font", "scene", "first-frame")


def compressed_sizes(data):
    """(gzip -9, brotli -q 11 or None) sizes of `data`; brotli through Debian's brotli command."""
    sizes = [len(gzip.compress(data, 9)), None]
    brotli = shutil.which("brotli")
    if brotli:
        sizes[1] = len(subprocess.run([brotli, "-q", "11", "-c"], input=data, stdout=subprocess.PIPE,
                                      check=True).stdout)
    return sizes


def start_up(driver, url):
    """Milliseconds from navigation to each start-up step of one page load (see START_STEPS;
    pages older than the steps give the first frame only)."""
    driver.go(url)
    first = driver.wait("window.rushline && rushline.firstFrameMs", what="the first frame")
    marks = driver.js("return performance.getEntriesByType('mark').filter(m => m.name.startsWith('rushline:'))"
                      ".map(m => [m.name.slice(9), m.startTime]);")
    return dict(marks, **{"first-frame": first})


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def print_sizes(site, label=""):
    print("web build size%s (bytes: raw / gzip -9 / brotli -q 11; KiB = 1024 bytes):" % label)
    totals = [0, 0, 0]
    for name in ("rushline.wasm", "rushline.js", "rushline.data"):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        gz, br = compressed_sizes(data)
        totals = [totals[0] + len(data), totals[1] + gz, totals[2] + (br or 0)]
        print("  %-14s %9d / %9d / %9s" % (name, len(data), gz, br if br is not None else "-"))
    print("  %-14s %9d / %9d / %9s   (gzip %.1f KiB, brotli %s KiB)" % (
        "total", totals[0], totals[1], totals[2] or "-", totals[1] / 1024.0,
        "%.1f" % (totals[2] / 1024.0) if totals[2] else "-"))


def print_steps(loads):
    steps, previous = [], None
    for step in START_STEPS:
        if all(step in load for load in loads):
            at = median([load[step] for load in loads])
            took = median([load[step] - (load[previous] if previous else 0.0) for load in loads])
            steps.append("%s %.0f (+%.0f)" % (step, at, took))
            previous = step
    if len(steps) > 1:  # an older page marks its first frame only
        print("  %-26s %s" % ("", ", ".join(steps)))


def measure(driver, origin, build, compare=None):
    """Size of the build, the time from navigation to the first drawn frame, step by step, and what
    a save of a played game costs the frame it happens in. With `compare` (another web build, served at
    /compare/) both are measured in turns, load after load, so that both see the same machine."""
    print_sizes(os.path.join(build, "site"))
    if compare:
        print_sizes(os.path.join(compare, "site"), " of %s" % compare)
    print("page load to first drawn frame (ms, median of %d loads, localhost, headless Chromium, SwiftShader):"
          % MEASURE_LOADS)
    builds = [("", "/site/")] + ([(" [%s]" % compare, "/compare/")] if compare else [])
    phone = driver.again(device=PHONE)
    try:
        cases = [("the game (default)", driver, "store=measure"), ("sample", driver, "store=measure&scene=sample"),
                 ("the game, %dx%d phone" % PHONE_PIXELS, phone, "store=measure-phone")]
        for label, d, query in cases:
            loads = {folder: [] for _, folder in builds}
            for _ in range(MEASURE_LOADS):
                for _, folder in builds:
                    loads[folder].append(start_up(d, origin + folder + "index.html?" + query))
            for name, folder in builds:
                first = sorted(load["first-frame"] for load in loads[folder])
                print("  %-26s median %.0f, min %.0f, max %.0f" % (label + name, median(first), first[0], first[-1]))
                print_steps(loads[folder])
    finally:
        phone.quit()
    # What an autosave costs the frame: the browser-storage save of a played game's table.
    driver.go(origin + "/checks/checks.html")
    driver.wait("window.rushlineChecks && rushlineChecks.isReady", what="the checks page")
    key = "rushline.preferences.measure-save"
    result = driver.js_async("rushlineChecks.run(arguments[0], arguments[1]).then(arguments[2]);",
                             "prefs_save_cost", key)
    driver.js("localStorage.removeItem(arguments[0]);", key)
    print("a save of a played game to local storage (headless Chromium): " + result["text"])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    parser.add_argument("--chromedriver", default=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    parser.add_argument("--update-references", action="store_true")
    parser.add_argument("--artifacts", help="folder for the pictures taken")
    parser.add_argument("--measure", action="store_true", help="only measure size, load time and a save's cost")
    parser.add_argument("--compare", help="with --measure: another web build measured in turns with this one")
    parser.add_argument("--only", help="run the tests whose name contains this text")
    parser.add_argument("--skip", help="leave out the tests whose name contains this text")
    parser.add_argument("--sim", help="the headless player rushline-sim, for the game after play")
    parser.add_argument("--browser", choices=("chromium", "webkit"), default="chromium",
                        help="webkit: WebKitGTK's MiniBrowser through WebKitWebDriver, on the X display of "
                             "$DISPLAY (tests/web/run-webkit-tests.sh starts an Xvfb for it)")
    parser.add_argument("--webkit-driver", default=shutil.which("WebKitWebDriver") or "/usr/bin/WebKitWebDriver")
    parser.add_argument("--webkit-browser", default=(sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
                                                     or ["MiniBrowser"])[-1])
    args = parser.parse_args()

    site = os.path.join(args.build, "site")
    checks = os.path.join(args.build, "web-checks")
    if not os.path.exists(os.path.join(site, "rushline.wasm")) or not os.path.exists(os.path.join(checks, "web-checks.wasm")):
        print("no web build in %s (cmake --preset web && cmake --build --preset web): nothing to test" % args.build)
        return 77
    if args.browser == "webkit":
        tools, packages = (args.webkit_driver, args.webkit_browser), "webkit2gtk-driver"
        if not os.environ.get("DISPLAY"):
            print("WebKit needs an X display (tests/web/run-webkit-tests.sh starts an Xvfb): nothing to test")
            return 77
        if args.measure:
            parser.error("--measure measures in Chromium only")
    else:
        tools, packages = (args.chromium, args.chromedriver), "chromium and chromium-driver"
    for tool in tools:
        if not os.path.exists(tool):
            print("missing %s (Debian packages %s)" % (tool, packages))
            return 77

    # A CTest time-out sends SIGTERM: end through the finally below, which closes the browser.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    Handler.roots = {"/site/": site, "/checks/": checks, "/reference/": REFERENCES}
    if args.compare:
        Handler.roots["/compare/"] = os.path.join(args.compare, "site")
    server, origin = start_server(Handler)

    class Foreign(Handler):
        roots = {}
    class ForeignWithCors(Foreign):
        cors = True
    foreign_server, foreign = start_server(Foreign)
    open_server, open_foreign = start_server(ForeignWithCors)
    if args.browser == "webkit":
        driver = WebKitDriver(args.webkit_driver, args.webkit_browser)
    else:
        driver = WebDriver(args.chromedriver, args.chromium)
    try:
        if args.measure:
            measure(driver, origin, args.build, args.compare)
            return 0
        suite = Suite(driver, origin, foreign, open_foreign, args)
        try:
            tests = [getattr(suite, n) for n in dir(suite) if n.startswith("test_")]
            for test in sorted(tests, key=lambda t: t.__code__.co_firstlineno):
                if (not args.only or args.only in test.__name__) and not (args.skip and args.skip in test.__name__):
                    suite.run(test)
        finally:
            suite.close()
        print("%d failed" % len(suite.failures) if suite.failures else "all passed")
        return 1 if suite.failures else 0
    finally:
        driver.quit()
        Handler.stop.set()
        server.shutdown()
        foreign_server.shutdown()
        open_server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
