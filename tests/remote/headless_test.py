"""camera-remote --headless on a machine without a display: no DISPLAY, no X server. A picture
with each simulated camera through the API, listed and served byte for byte; ffprobe reads the
live-view stream; SIGTERM ends the program with exit status 0, also in the middle of a capture,
and every file it leaves is whole. The files are those of the session folder given."""

import argparse
import hashlib
import shutil
import subprocess
import sys
import threading

from headless_run import Failure, HeadlessRun, wait_for


def check(condition, what):
    if not condition:
        raise Failure(what)


def pictures_with_each_camera(run):
    for camera in ("kestrel", "heron"):
        status, answer = run.call("POST", f"/cameras/{camera}/capture", {"to": "file"})
        check(status == 200, f"{camera} capture: {status} {answer}")
        for file in answer["files"]:
            data = (run.files / file["name"]).read_bytes()
            check(hashlib.sha256(data).hexdigest() == file["sha256"], f"{file['name']}: digest")
            check(len(data) == file["size"], f"{file['name']}: size")
            status, served = run.call("GET", "/files/" + file["name"])
            check(status == 200 and served == data, f"{file['name']} not served byte for byte")
    status, listing = run.call("GET", "/files")
    names = [file["name"] for file in listing["files"]]
    check(status == 200 and len(names) == 2, f"files listed: {names}")
    check(names[0].startswith("Image") and names[1].startswith("KST_"), f"newest first: {names}")


def stream_read_by_ffprobe(run):
    ffprobe = shutil.which("ffprobe")
    if ffprobe is None:
        print("ffprobe not installed: the stream is not read by it")
        return
    status, answer = run.call("POST", "/cameras/kestrel/liveview", {"on": True})
    check(status == 200 and answer["live_view"], f"live view: {status} {answer}")
    probe = subprocess.run(
        [ffprobe, "-v", "error", "-headers", f"Authorization: Bearer {run.token}\r\n",
         "-show_entries", "stream=codec_name,width,height", "-of", "csv=p=0",
         run.base + "/api/v1/cameras/kestrel/liveview.mjpg"],
        capture_output=True, text=True, timeout=60)
    check(probe.returncode == 0 and probe.stdout.startswith("mjpeg,"),
          f"ffprobe: {probe.returncode} {probe.stdout} {probe.stderr}")
    print("ffprobe:", probe.stdout.strip())


def whole_files_only(run):
    for path in run.files.iterdir():
        check(not path.name.startswith("."), f"partial file left: {path.name}")
        if path.suffix.lower() == ".jpg":
            data = path.read_bytes()
            check(data.startswith(b"\xff\xd8") and data.endswith(b"\xff\xd9"),
                  f"{path.name} is not a whole JPEG")


def first_run(program, module):
    run = HeadlessRun(program, module, session_folder="shoot")
    try:
        check((run.config / "camera-remote" / "api-token").stat().st_mode & 0o777 == 0o600,
              "token file not private")
        check(run.call("GET", "/cameras", token="0" * 64)[0] == 401, "a wrong token was taken")
        pictures_with_each_camera(run)
        stream_read_by_ffprobe(run)
        status = run.terminate()
        check(status == 0, f"exit status after SIGTERM: {status}")
        whole_files_only(run)
    finally:
        run.stop()


# At the cameras' real pace: SIGTERM while a Heron picture is on its way.
def terminated_in_a_capture(program, module):
    run = HeadlessRun(program, module, time_factor="1")
    try:
        answers = []
        capture = threading.Thread(target=lambda: answers.append(
            run.call("POST", "/cameras/heron/capture", {"to": "file"}, timeout=60)))
        capture.start()
        wait_for(lambda: "capture" in run.stdout_path.read_text(errors="replace").lower() or
                 run.stderr().count("\n") > 40, 30, "the capture under way")
        status = run.terminate()
        capture.join(30)
        check(status == 0, f"exit status after SIGTERM in a capture: {status}")
        whole_files_only(run)
        print("answer to the capture cut short:", answers[0][0] if answers else "none")
    finally:
        run.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--heron-module", required=True)
    options = parser.parse_args()
    try:
        first_run(options.program, options.heron_module)
        terminated_in_a_capture(options.program, options.heron_module)
    except Failure as failure:
        print("FAILED:", failure)
        return 1
    print("headless: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
