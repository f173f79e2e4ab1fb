"""camera-remote --headless in a folder of its own, without a display: its address and token read
from what it prints, and calls of its API with the token. With a session folder (--folder) its
files go there, else into the working directory."""

import json
import os
import re
import signal
import subprocess
import tempfile
import time
import urllib.error
import urllib.request
from pathlib import Path

LEAK_SUPPRESSIONS = Path(__file__).resolve().parent.parent / "e2e" / "lsan.supp"


class Failure(Exception):
    pass


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise Failure(f"not reached within {timeout:g} s: {what}")


class HeadlessRun:
    def __init__(self, program, heron_module, time_factor="0", session_folder=None):
        self.root = Path(tempfile.mkdtemp(prefix="camera-remote-headless-"))
        self.work = self.root / "work"
        self.config = self.root / "config"
        self.work.mkdir()
        self.files = self.work
        extra_args = []
        if session_folder is not None:
            self.files = self.work / session_folder
            self.files.mkdir()
            extra_args = ["--folder", session_folder]
        (self.work / "heron.hmd").symlink_to(heron_module)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM")}
        env.update(XDG_CONFIG_HOME=str(self.config), KESTREL_SIM_TIME_FACTOR=time_factor,
                   HERON_SIM_TIME_FACTOR=time_factor)
        env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"),
                                                     f"suppressions={LEAK_SUPPRESSIONS}",
                                                     "print_suppressions=0"]))
        self.stdout_path = self.root / "stdout.txt"
        self.stderr_path = self.root / "stderr.txt"
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen(
                [program, "--headless", "--api", "127.0.0.1:0", *extra_args], cwd=self.work,
                env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        printed = wait_for(self._printed_access, 30, "the API's address and token printed")
        self.base, self.token = printed

    def _printed_access(self):
        if self.process.poll() is not None:
            raise Failure(f"camera-remote ended with {self.process.returncode}: {self.stderr()}")
        text = self.stdout_path.read_text(errors="replace")
        url = re.search(r"Remote API: (http://[0-9.:]+)/api/v1", text)
        token = re.search(r"API token: ([0-9a-f]{64})", text)
        return (url.group(1), token.group(1)) if url and token else None

    def stderr(self):
        return self.stderr_path.read_text(errors="replace")[-3000:]

    def call(self, method, path, body=None, token=None, timeout=30):
        """(status, parsed JSON or bytes) of a call under /api/v1."""
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + "/api/v1" + path, data=data, method=method)
        request.add_header("Authorization", "Bearer " + (self.token if token is None else token))
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                status, payload, kind = response.status, response.read(), response.headers.get(
                    "Content-Type", "")
        except urllib.error.HTTPError as error:
            status, payload, kind = error.code, error.read(), error.headers.get("Content-Type", "")
        return status, json.loads(payload) if kind.startswith("application/json") else payload

    def terminate(self, timeout=20):
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure(f"camera-remote still ran {timeout} s after SIGTERM") from None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
