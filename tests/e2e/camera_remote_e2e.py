"""End-to-end test: camera-remote on the simulated Kestrel and Heron cameras under a private Xvfb
server, driven through X as a user would, checked by the files it writes and its diagnostics.

Usage: camera_remote_e2e.py --program PATH --heron-module PATH --artifacts DIR
Screenshots and the program's output of each case are kept in DIR."""

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import traceback
from pathlib import Path

from program_run import ProgramRun
from waiting import E2EFailure
from x_display import XSession, XvfbServer

SCREEN_SIZE = (2048, 1080)
MAIN_TITLE = "Camera Remote Control"
WINDOW_ORIGIN = (669, 70)
CLIENT_SIZE = (1272, 704)
TO_BOX = (1072, 16, 73, 33)
TO_FILE = (1072, 64, 73, 33)
LIVE_VIEW = (1048, 272, 97, 49)
MOVIE = (1056, 394, 60, 60)
MOVIE_FILL_POINT = (1056 + 30, 394 + 50)  # inside the round button, below its text
HERON = (1049 + 24, 480 + 73, 80, 19)
BOTH = (1184, 520, 80, 22)
IMAGE1 = (8, 8, 998, 680)
PICTURE_COLOURS = 8
LIVE_VIEW_TITLE = "Live View"
LIVE_VIEW_IMAGE = (8, 8, 640, 360)
LIVE_VIEW_FRAMES = 5

START_TIMEOUT = 60
CAPTURE_TIMEOUT = 30
EXIT_TIMEOUT = 15
LIVE_VIEW_TIMEOUT = 30
MOVIE_TIMEOUT = 60

FNAME_LINE = re.compile(r"filename in fname is \[([^\]\n]*)\]\n")
MOVIE_LINE = re.compile(r"filename is \[([^\]\n]*\.AVI)\]->\[([^\]\n]*)\]\n")
MEMORY_CAPTURE_LINES = ("handle object event called\n", "downloadImage called\n",
                        "downloadImage completed\n")
BUFFER_LINE = re.compile(r"buffer address :(\S+) size (\d+)\n")
HEX_SIZE = re.compile(r"size ([0-9a-fA-F]{4,})(?=\s*buffer address :)")


def check(condition, what):
    if not condition:
        raise E2EFailure(what)


def in_order(text, lines):
    position = 0
    for line in lines:
        position = text.find(line, position)
        if position < 0:
            return False
        position += len(line)
    return True


def jpeg_problem(path):
    data = path.read_bytes()
    if not data.startswith(b"\xff\xd8"):
        return f"{path.name} does not start with FF D8"
    if not data.endswith(b"\xff\xd9"):
        return f"{path.name} does not end with FF D9 ({len(data)} bytes)"
    return None


def files_in(directory):
    return sorted(p.name for p in Path(directory).iterdir())


def screen_point(control):
    x, y, width, height = control
    return WINDOW_ORIGIN[0] + x + width // 2, WINDOW_ORIGIN[1] + y + height // 2


def screenshot(display_name, path):
    result = subprocess.run(["import", "-display", display_name, "-window", "root", str(path)],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    check(result.returncode == 0 and path.is_file(),
          f"screenshot {path} saved: not the case ({result.stdout.decode(errors='replace')})")
    print(f"  screenshot: {path}")


class Case:
    """A fresh Xvfb server and working directory for one run of the program."""

    def __init__(self, name, program, artifacts, camera_env, heron_module=None, arguments=()):
        self.name = name
        self.program = program
        self.camera_env = camera_env
        self.arguments = arguments
        self.artifacts = artifacts
        self.server = XvfbServer(*SCREEN_SIZE, artifacts / f"{name}.xvfb.log")
        try:
            self.x = XSession(self.server.name)
            self.workdir = Path(tempfile.mkdtemp(prefix=f"camera-remote-e2e-{name}-"))
            if heron_module is not None:
                shutil.copy(heron_module, self.workdir / "heron.hmd")
            self.start(name)
        except BaseException:
            self.server.stop()
            raise

    def start(self, run_name):
        self.run = ProgramRun(self.program, self.workdir, self.artifacts, run_name,
                              self.server.name, self.camera_env, self.arguments)

    def finish(self, passed):
        self.run.stop()
        self.x.close()
        self.server.stop()
        if passed:
            shutil.rmtree(self.workdir)
        else:
            print(self.run.log_tails())
            print(f"  working directory kept: {self.workdir}")


def check_main_window(case):
    main = case.run.wait_running(lambda: case.x.find_window(MAIN_TITLE), START_TIMEOUT,
                                 f'main window "{MAIN_TITLE}" mapped')
    check((main.x, main.y) == WINDOW_ORIGIN,
          f"main window at {WINDOW_ORIGIN}: it is at ({main.x}, {main.y})")
    check((main.width, main.height) == CLIENT_SIZE,
          f"main window client area {CLIENT_SIZE}: it is ({main.width}, {main.height})")
    return main


def check_to_file(case):
    case.x.click(*screen_point(TO_FILE))
    match = case.run.wait_running(lambda: FNAME_LINE.search(case.run.stderr_text()),
                                  CAPTURE_TIMEOUT,
                                  'after "To File", debug line "filename in fname is [NAME]"')
    name = match.group(1)
    written = files_in(case.workdir)
    check(name in written, f'"To File" wrote {name} into the working directory: found {written}')
    problems = {f: jpeg_problem(case.workdir / f) for f in written}
    jpegs = [f for f, problem in problems.items() if problem is None]
    if not jpegs:
        raise E2EFailure('"To File" wrote a JPEG file: ' + "; ".join(problems.values()))
    if len(written) == 1 and problems[name]:
        raise E2EFailure(f"{name} is a JPEG: {problems[name]}")
    print(f"  To File wrote {written}; debug output names {name}")
    return written


def image1_colours(case):
    x, y, width, height = IMAGE1
    return case.x.distinct_colours(WINDOW_ORIGIN[0] + x + 2, WINDOW_ORIGIN[1] + y + 2, width - 4,
                                   height - 4)


def check_take_picture(case, written_before):
    colours = image1_colours(case)
    check(colours < PICTURE_COLOURS,
          f'Image1 empty before "Take Picture" ("To File" shows nothing): {colours} colours')
    offset = len(case.run.stderr_text())
    case.x.click(*screen_point(TO_BOX))
    case.run.wait_running(lambda: in_order(case.run.stderr_text()[offset:], MEMORY_CAPTURE_LINES),
                          CAPTURE_TIMEOUT,
                          'after "Take Picture", debug lines ' + " ".join(
                              repr(line) for line in MEMORY_CAPTURE_LINES))
    check("filename is [" not in case.run.stderr_text()[offset:],
          '"Take Picture" downloads into memory: it reported a file ("filename is [")')
    check(files_in(case.workdir) == written_before,
          f'"Take Picture" writes no file: the working directory holds {files_in(case.workdir)}')
    case.run.wait_running(lambda: image1_colours(case) >= PICTURE_COLOURS, CAPTURE_TIMEOUT,
                          f'after "Take Picture", a picture shown in Image1 ({PICTURE_COLOURS} '
                          "colours or more)")


def check_memory_download_output(stdout):
    match = BUFFER_LINE.search(stdout)
    check(match and int(match.group(2)) > 0,
          'standard output "buffer address :%p size %ld" with a size above 0: '
          + (f"size {match.group(2)}" if match else "no such line"))
    hex_size = HEX_SIZE.search(stdout)
    check(hex_size and int(hex_size.group(1), 16) == int(match.group(2)),
          f'standard output "size %04llx" before it, of the same length ({match.group(2)}): '
          + (hex_size.group(0) if hex_size else "no such text"))


def capture_and_close(case):
    main = check_main_window(case)
    written = check_to_file(case)
    check_take_picture(case, written)
    screenshot(case.server.name, case.artifacts / "main-window.png")
    case.x.request_close(main.window)
    status = case.run.wait_exit(EXIT_TIMEOUT, "exit after WM_DELETE_WINDOW on the main window")
    check(status == 0, f"exit status 0 after closing the main window: it is {status}")
    check_memory_download_output(case.run.stdout_text())
    check(files_in(case.workdir) == written,
          f"closing writes no file: the working directory holds {files_in(case.workdir)}")


def live_view_region(window):
    x, y, width, height = LIVE_VIEW_IMAGE
    return window.x + x, window.y + y, width, height


def check_live_view_frames(case):
    """The live-view window shows a picture that keeps changing as the camera's frames arrive."""
    window = case.run.wait_running(lambda: case.x.find_window(LIVE_VIEW_TITLE), LIVE_VIEW_TIMEOUT,
                                   f'after "Live View", window "{LIVE_VIEW_TITLE}" mapped')
    region = live_view_region(window)
    case.run.wait_running(lambda: case.x.distinct_colours(*region) >= PICTURE_COLOURS,
                          LIVE_VIEW_TIMEOUT,
                          f"a live-view picture ({PICTURE_COLOURS} colours or more)")
    seen = [case.x.region_digest(*region)]

    def new_frame():
        digest = case.x.region_digest(*region)
        if digest != seen[-1]:
            seen.append(digest)
        return len(seen) > LIVE_VIEW_FRAMES

    case.run.wait_running(new_frame, LIVE_VIEW_TIMEOUT,
                          f"{LIVE_VIEW_FRAMES} changes of the live-view picture")
    print(f"  live view: {len(seen) - 1} new pictures seen")


def movie_fill(case):
    x, y = MOVIE_FILL_POINT
    return case.x.pixel(WINDOW_ORIGIN[0] + x, WINDOW_ORIGIN[1] + y)


def check_movie_lands(case, before):
    """A movie recorded during live view arrives as an AVI file; its stop ends live view."""
    case.x.click(*screen_point(MOVIE))
    case.run.wait_running(lambda: movie_fill(case) == (0, 0, 0), LIVE_VIEW_TIMEOUT,
                          '"Movie" black: recording')
    check_live_view_frames(case)
    offset = len(case.run.stderr_text())
    case.x.click(*screen_point(MOVIE))
    match = case.run.wait_running(lambda: MOVIE_LINE.search(case.run.stderr_text()[offset:]),
                                  MOVIE_TIMEOUT, 'after the stop, debug line "filename is [NAME.AVI]"')
    name = match.group(2)
    case.run.wait_running(lambda: name in files_in(case.workdir) and
                          "downloadImage completed\n" in case.run.stderr_text()[offset:],
                          MOVIE_TIMEOUT, f"{name} complete in the working directory")
    data = (case.workdir / name).read_bytes()
    check(data[:4] == b"RIFF" and data[8:12] == b"AVI ",
          f"{name} is an AVI file: it starts with {data[:12]!r}")
    check(files_in(case.workdir) == sorted(before + [name]),
          f"the movie is the only new file: the working directory holds {files_in(case.workdir)}")
    case.run.wait_running(lambda: case.x.find_window(LIVE_VIEW_TITLE) is None, LIVE_VIEW_TIMEOUT,
                          f'window "{LIVE_VIEW_TITLE}" closed by the movie stop')
    check(movie_fill(case) == (255, 0, 0), f'"Movie" red after the stop: it is {movie_fill(case)}')
    print(f"  movie {name}: {len(data)} bytes")


def live_view_and_movie(case):
    main = check_main_window(case)
    case.x.click(*screen_point(LIVE_VIEW))
    check_live_view_frames(case)
    screenshot(case.server.name, case.artifacts / "live-view.png")
    check_movie_lands(case, files_in(case.workdir))
    case.x.request_close(main.window)
    status = case.run.wait_exit(EXIT_TIMEOUT, "exit after WM_DELETE_WINDOW on the main window")
    check(status == 0, f"exit status 0 after closing the main window: it is {status}")


def wait_for_files(case, names, what):
    def complete():
        present = files_in(case.workdir)
        return all(name in present and not jpeg_problem(case.workdir / name) for name in names)
    case.run.wait_running(complete, CAPTURE_TIMEOUT, what)


def two_cameras(case):
    """Kestrel active at start; the Heron camera, selected, shoots to file, with "Both", shows
    live view and records a movie that lands as a numbered file."""
    main = check_main_window(case)
    offset = len(case.run.stderr_text())
    case.x.click(*screen_point(HERON))
    case.run.wait_running(lambda: "nofafarea:" in case.run.stderr_text()[offset:],
                          START_TIMEOUT, 'after "Heron", its AF area listed ("nofafarea:")')
    case.x.click(*screen_point(TO_FILE))
    wait_for_files(case, ["Image001.jpg"], '"To File" with the Heron camera writes Image001.jpg')
    case.x.click(*screen_point(BOTH))
    case.run.wait_running(lambda: any(f.startswith("KST_") for f in files_in(case.workdir)),
                          CAPTURE_TIMEOUT, '"Both" writes the Kestrel picture')
    wait_for_files(case, ["Image002.jpg"], '"Both" writes the Heron picture Image002.jpg')
    case.x.click(*screen_point(LIVE_VIEW))
    check_live_view_frames(case)
    screenshot(case.server.name, case.artifacts / "heron-live-view.png")
    case.x.click(*screen_point(MOVIE))
    case.run.wait_running(lambda: movie_fill(case) == (0, 0, 0), LIVE_VIEW_TIMEOUT,
                          '"Movie" black: recording')
    check_live_view_frames(case)
    case.x.click(*screen_point(MOVIE))
    case.run.wait_running(lambda: "MovieData001.mov was saved.\n" in case.run.stderr_text(),
                          MOVIE_TIMEOUT, 'the Heron movie saved ("MovieData001.mov was saved.")')
    data = (case.workdir / "MovieData001.mov").read_bytes()
    check(data[:4] == b"RIFF" and data[8:12] == b"AVI ",
          f"MovieData001.mov is an AVI file: it starts with {data[:12]!r}")
    case.x.request_close(main.window)
    status = case.run.wait_exit(EXIT_TIMEOUT, "exit after WM_DELETE_WINDOW on the main window")
    check(status == 0, f"exit status 0 after closing the main window: it is {status}")
    print(f"  Heron wrote {files_in(case.workdir)}")


def session_shot(case, number):
    """"To File" with the session options: the Kestrel picture and the Heron one ("Both")."""
    main = check_main_window(case)
    name = f"{case.workdir.name}_{number:04d}"
    case.x.click(*screen_point(TO_FILE))
    wait_for_files(case, [f"{name}.JPG"], f'"To File" writes {name}.JPG')
    case.x.click(*screen_point(BOTH))
    wait_for_files(case, [f"{case.workdir.name}_{number + 1:04d}.JPG",
                          f"{case.workdir.name}_{number + 2:04d}.jpg"],
                   '"Both" writes the next two numbers')
    case.x.request_close(main.window)
    status = case.run.wait_exit(EXIT_TIMEOUT, "exit after WM_DELETE_WINDOW on the main window")
    check(status == 0, f"exit status 0 after closing the main window: it is {status}")


def session_folder(case):
    """--folder and --name-template: the session's names, going on after a restart."""
    session_shot(case, 1)
    case.start(f"{case.name}.restart")
    session_shot(case, 4)
    named = [f for f in files_in(case.workdir) if f != "heron.hmd"]
    check(len(named) == 6, f"six pictures, no other file: found {named}")
    print(f"  the session wrote {named}")


def no_camera(case):
    windows = case.run.wait_running(case.x.mapped_top_levels, START_TIMEOUT,
                                    'message box "Camera lookup failure" mapped')
    titles = [w.title for w in windows]
    check(MAIN_TITLE not in titles, f'no window "{MAIN_TITLE}" mapped: mapped are {titles}')
    check(len(windows) == 1, f"the message box is the only window: mapped are {titles}")
    screenshot(case.server.name, case.artifacts / "no-camera.png")
    case.x.press_key(windows[0].window, "Return")
    status = case.run.wait_exit(EXIT_TIMEOUT, "exit after Return in the message box")
    check(status == 1, f"exit status 1 after the message box: it is {status}")


CASES = (
    ("capture_and_close", {"KESTREL_SIM_CAMERAS": "1"}, False, capture_and_close),
    ("live_view_and_movie", {"KESTREL_SIM_CAMERAS": "1", "KESTREL_SIM_TIME_FACTOR": "1"}, False,
     live_view_and_movie),
    ("two_cameras", {"KESTREL_SIM_CAMERAS": "1", "HERON_SIM_TIME_FACTOR": "1"}, True,
     two_cameras),
    ("no_camera", {"KESTREL_SIM_CAMERAS": "0"}, False, no_camera),
    ("session_folder", {"KESTREL_SIM_CAMERAS": "1"}, True, session_folder,
     ("--folder", ".", "--name-template", "{session}_{n:4}")),
)


def run_case(name, camera_env, heron_module, body, program, artifacts, arguments=()):
    print(f"== {name}", flush=True)
    try:
        case = Case(name, program, artifacts, camera_env, heron_module, arguments)
    except Exception as failure:
        print(f"FAIL {name}: start of Xvfb and camera-remote: {failure}")
        return False
    passed = False
    try:
        body(case)
        passed = True
    except E2EFailure as failure:
        print(f"FAIL {name}: {failure}")
    except Exception:
        print(f"FAIL {name}: unexpected error\n{traceback.format_exc()}")
    finally:
        case.finish(passed)
    if passed:
        print(f"PASS {name}")
    return passed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, type=Path)
    parser.add_argument("--heron-module", required=True, type=Path)
    parser.add_argument("--artifacts", required=True, type=Path)
    args = parser.parse_args()
    args.artifacts.mkdir(parents=True, exist_ok=True)
    results = [run_case(name, env, args.heron_module.resolve() if heron else None, body,
                        args.program.resolve(), args.artifacts.resolve(), *arguments)
               for name, env, heron, body, *arguments in CASES]
    print(f"{results.count(True)} passed, {results.count(False)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
