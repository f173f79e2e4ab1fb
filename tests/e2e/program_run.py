"""One run of camera-remote: started in a working directory of its own on a given X display, its
standard output and standard error (the debug output) captured in files that tests poll."""

import os
import shutil
import signal
import subprocess
from pathlib import Path

from waiting import E2EFailure, wait_for

LEAK_SUPPRESSIONS = Path(__file__).resolve().parent / "lsan.supp"


class ProgramRun:
    def __init__(self, program, workdir, log_dir, name, display_name, camera_env, arguments=()):
        self.name = name
        self.stdout_path = Path(log_dir) / f"{name}.stdout.txt"
        self.stderr_path = Path(log_dir) / f"{name}.stderr.txt"
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "XAUTHORITY")}
        env.update(DISPLAY=display_name, QT_QPA_PLATFORM="xcb", KESTREL_SIM_TIME_FACTOR="0")
        env.update(camera_env)
        # Remembered settings of the run's own, never the user's (a session folder, say), and
        # never an earlier run's (the camera it left active, say).
        config = Path(log_dir) / f"{name}.config"
        shutil.rmtree(config, ignore_errors=True)
        env["XDG_CONFIG_HOME"] = str(config)
        env["LSAN_OPTIONS"] = ":".join(
            filter(None, [env.get("LSAN_OPTIONS"), f"suppressions={LEAK_SUPPRESSIONS}",
                          "print_suppressions=0"]))
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen([program, *arguments], cwd=workdir, env=env,
                                            stdin=subprocess.DEVNULL, stdout=out, stderr=err)

    def stdout_text(self):
        return self.stdout_path.read_bytes().decode("utf-8", "replace")

    def stderr_text(self):
        return self.stderr_path.read_bytes().decode("utf-8", "replace")

    def ended_reason(self):
        """A text when the program has ended (for waits that need it running), else None."""
        status = self.process.poll()
        return None if status is None else f"camera-remote ended with status {status}"

    def wait_running(self, condition, timeout, what):
        return wait_for(condition, timeout, what, self.ended_reason)

    def wait_exit(self, timeout, what):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f"{what}: camera-remote still running after {timeout:g} s") from None

    def stop(self):
        """Ends the program if it still runs (after a failure)."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    def log_tails(self, lines=15):
        tails = []
        for label, path in (("standard output", self.stdout_path),
                            ("standard error", self.stderr_path)):
            text = path.read_bytes().decode("utf-8", "replace").splitlines()[-lines:]
            tails.append(f"--- last lines of {label} ({path}):\n" + "\n".join(text))
        return "\n".join(tails)
