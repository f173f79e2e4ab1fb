"""The web remote in a real browser: Debian's chromium in headless mode, driven over the DevTools
protocol, opens the page the program serves, is given the token once (kept in the browser's
storage, asked no more after a reload), takes a picture to a file and shows it, with the file in
the list. Exits 77 (skipped) without chromium or Python's websocket client."""

import argparse
import base64
import json
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

from headless_run import Failure, HeadlessRun, wait_for

try:
    import websocket
except ImportError:
    websocket = None

SKIPPED = 77
CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--remote-debugging-port=0",
                  "--window-size=420,900"]


class Browser:
    def __init__(self, chromium, url, profile):
        self.log = Path(profile) / "chromium.log"
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                [chromium, *CHROMIUM_FLAGS, f"--user-data-dir={profile}", url],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        port = wait_for(self._devtools_port, 60, "chromium's DevTools port")
        page = wait_for(lambda: self._page(port), 30, "the page's target")
        self.socket = websocket.create_connection(page, timeout=30)
        self.next_id = 0

    def _devtools_port(self):
        text = self.log.read_text(errors="replace")
        marker = "DevTools listening on ws://127.0.0.1:"
        return text.split(marker, 1)[1].split("/", 1)[0] if marker in text else None

    def _page(self, port):
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as answer:
            pages = [t for t in json.load(answer) if t["type"] == "page"]
        return pages[0]["webSocketDebuggerUrl"] if pages else None

    def command(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message["result"]

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate", expression=expression, returnByValue=True,
                              awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait(self, expression, what, timeout=30):
        """The expression's value once it is true; while the page is still loading it may throw."""
        def value():
            try:
                return self.evaluate(expression)
            except Failure:
                return None
        return wait_for(value, timeout, what)

    def screenshot(self, path):
        data = self.command("Page.captureScreenshot", format="png")["data"]
        Path(path).write_bytes(base64.b64decode(data))

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def drive(browser, run, artifacts):
    browser.wait("document.readyState === 'complete' && !document.getElementById('token-form').hidden",
                 "the token asked for")
    browser.evaluate(f"document.getElementById('token-input').value = '{run.token}';"
                     "document.getElementById('token-save').click(); true")
    browser.wait("!document.getElementById('remote').hidden && "
                 "document.getElementById('status').textContent === 'ready'", "the remote ready")
    browser.evaluate("document.getElementById('to-file').click(); true")
    name = browser.wait("document.getElementById('last-picture').complete && "
                        "document.getElementById('last-picture').naturalWidth > 0 && "
                        "document.getElementById('last-name').textContent", "the picture shown")
    listed = browser.wait("[...document.querySelectorAll('#files a')].map(a => a.textContent)"
                          ".join('|')", "the file list")
    if name not in listed:
        raise Failure(f"{name} not among the files listed: {listed}")
    if not (run.files / name).is_file():
        raise Failure(f"{name} is not in the session folder")
    browser.screenshot(artifacts / "web_remote.png")
    browser.command("Page.reload")
    browser.wait("document.readyState === 'complete' && "
                 "document.getElementById('status').textContent === 'ready'",
                 "the remote ready after a reload, without asking for the token")
    print("web remote: took and showed", name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--heron-module", required=True)
    parser.add_argument("--artifacts", required=True)
    options = parser.parse_args()
    chromium = shutil.which("chromium")
    if chromium is None or websocket is None:
        print("skipped: chromium or python3-websocket is not installed")
        return SKIPPED
    artifacts = Path(options.artifacts)
    artifacts.mkdir(parents=True, exist_ok=True)
    run = HeadlessRun(options.program, options.heron_module)
    browser = None
    try:
        with tempfile.TemporaryDirectory(prefix="camera-remote-chromium-") as profile:
            browser = Browser(chromium, run.base + "/", profile)
            try:
                drive(browser, run, artifacts)
            finally:
                browser.close()
        status = run.terminate()
        if status != 0:
            raise Failure(f"exit status after SIGTERM: {status}")
    except Failure as failure:
        print("FAILED:", failure)
        print(run.stderr())
        return 1
    finally:
        run.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
