"""Checks of what `cmake --install` and the Debian package put under the prefix.

Usage: packaging_check.py (install | deb | validate) --build DIR --prefix PREFIX --libdir LIBDIR
                          --version VERSION --app-id ID
  install   installs the build into a temporary root (DESTDIR) and runs the installed program
            from another folder: --version, --help, and a start on the simulated cameras as
            the desktop entry starts it
  deb       makes the package with cpack, reads its contents and dependencies, unpacks it and
            runs the unpacked program's --version
  validate  runs desktop-file-validate and appstreamcli on the desktop entry and the metainfo
Exits with 0 when every check passes, 77 when a tool it needs is not installed (skipped)."""

import argparse
import gzip
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SKIPPED = 77
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
START_TIMEOUT = 60
LEAK_SUPPRESSIONS = Path(__file__).resolve().parent.parent / "e2e" / "lsan.supp"
CAMERA_COUNT_LINE = re.compile(r"Kestrel:1 Heron:\d total:\d\n")


class CheckFailure(Exception):
    """A check did not hold; the message says which."""


class Skip(Exception):
    """A tool the check needs is not installed."""


def check(condition, what):
    if not condition:
        raise CheckFailure(what)


def need_tools(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        raise Skip(f"not installed: {', '.join(missing)}")


def expected_files(options):
    """Every file installed, relative to the prefix."""
    private = f"{options.libdir}/camera-remote"
    files = {
        "bin/camera-remote",
        f"{private}/libkcsdk.so",
        f"{private}/libplatform.so",
        f"{private}/heron.hmd",
        f"share/applications/{options.app_id}.desktop",
        f"share/metainfo/{options.app_id}.metainfo.xml",
        "share/icons/hicolor/scalable/apps/camera-remote.svg",
        "share/man/man1/camera-remote.1.gz",
        "share/doc/camera-remote/copyright",
        "share/doc/camera-remote/changelog.gz",
    }
    files |= {f"share/icons/hicolor/{n}x{n}/apps/camera-remote.png" for n in ICON_SIZES}
    return files


def program_environment():
    env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "DISPLAY")}
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"),
                                                 f"suppressions={LEAK_SUPPRESSIONS}",
                                                 "print_suppressions=0"]))
    return env


def run_program(program, arguments, folder):
    """Runs the program without a display in the folder; returns its standard output."""
    result = subprocess.run([str(program), *arguments], cwd=folder, env=program_environment(),
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
    check(result.returncode == 0,
          f"{program} {' '.join(arguments)} ended with {result.returncode}: {result.stderr}")
    return result.stdout


def installed_files(prefix_root):
    return {str(path.relative_to(prefix_root)) for path in prefix_root.rglob("*")
            if path.is_file() or path.is_symlink()}


def check_file_list(found, options):
    expected = expected_files(options)
    check(found == expected, f"installed files differ: missing {sorted(expected - found)}, "
                             f"unexpected {sorted(found - expected)}")


def check_icon_sizes(prefix_root):
    for size in ICON_SIZES:
        png = prefix_root / f"share/icons/hicolor/{size}x{size}/apps/camera-remote.png"
        width, height = struct.unpack(">II", png.read_bytes()[16:24])
        check((width, height) == (size, size), f"{png} is {width}x{height}")


def check_private_libraries_resolve(program, prefix_root, options):
    """The program's own libraries come from the installed folder, through its run path."""
    ldd = subprocess.run(["ldd", str(program)], env=program_environment(), capture_output=True,
                         text=True, check=True).stdout
    private = (prefix_root / options.libdir / "camera-remote").resolve()
    for library in ("libkcsdk.so", "libplatform.so"):
        match = re.search(rf"^\s*{re.escape(library)} => (\S+)", ldd, re.MULTILINE)
        check(match is not None, f"{library} not found by the installed program:\n{ldd}")
        check(Path(match.group(1)).resolve().parent == private,
              f"{library} resolved to {match.group(1)}, not from {private}")


def check_help_and_manual(program, prefix_root, folder, options):
    help_text = run_program(program, ["--help"], folder)
    search = re.search(r"working directory first, then in (\S+);", help_text)
    check(search is not None, f"--help does not tell the module search:\n{help_text}")
    module_folder = search.group(1)
    check(module_folder == f"{options.prefix}/{options.libdir}/camera-remote",
          f"--help names {module_folder} as the module folder")
    manual = gzip.decompress((prefix_root / "share/man/man1/camera-remote.1.gz").read_bytes())
    manual = manual.decode().replace("\\-", "-")
    check(f"{module_folder}/heron.hmd" in manual, "the manual page does not name the module")
    options_listed = re.findall(r"^\s+((?:-\w, )?--[\w-]+)( <\w+>)?", help_text, re.MULTILINE)
    variables = re.findall(r"^  ([A-Z][A-Z_]+_SIM_[A-Z_]+) ", help_text, re.MULTILINE)
    check(options_listed and variables, f"--help lists no options or variables:\n{help_text}")
    for option, argument in options_listed:
        if ", " in option:
            short, long = option.split(", ")
            check(f'.BR {short} ", " {long}' in manual, f"the manual page lacks {option}")
        else:
            check(re.search(rf"^\.BI? {option}\s", manual, re.MULTILINE) is not None,
                  f"the manual page lacks {option}")
    for variable in variables:
        check(f".B {variable}\n" in manual, f"the manual page lacks {variable}")


def desktop_entry_command(prefix_root, options):
    """The program the desktop entry starts, and its arguments."""
    entry = (prefix_root / f"share/applications/{options.app_id}.desktop").read_text()
    command = re.search(r"^Exec=(.*)$", entry, re.MULTILINE).group(1).split()
    return prefix_root / "bin" / command[0], command[1:]


def check_starts_on_simulated_cameras(program, arguments, folder):
    """Started as the desktop starts it (its entry's arguments, no terminal, the home folder as
    working directory), the program finds the simulated Kestrel camera and makes its pictures
    folder; it is ended once it has counted the cameras."""
    home = Path(folder) / "home"
    home.mkdir()
    env = program_environment()
    env.update(QT_QPA_PLATFORM="offscreen", KESTREL_SIM_CAMERAS="1", KESTREL_SIM_TIME_FACTOR="0",
               HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"))
    errors = Path(folder) / "stderr.txt"
    with open(errors, "wb") as err:
        process = subprocess.Popen([str(program), *arguments], cwd=home, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
    try:
        deadline = time.monotonic() + START_TIMEOUT
        while not CAMERA_COUNT_LINE.search(errors.read_text(errors="replace")):
            check(process.poll() is None, f"the installed program ended with {process.returncode}:"
                                          f" {errors.read_text(errors='replace')}")
            check(time.monotonic() < deadline,
                  f"the installed program did not count the cameras within {START_TIMEOUT} s")
            time.sleep(0.05)
        check(process.poll() is None, "the installed program ended after counting the cameras")
        check((home / "Pictures" / "Camera Remote Control").is_dir(),
              f"started as {[program.name, *arguments]}, the program made no pictures folder")
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            process.wait()


def check_install(options):
    need_tools("cmake", "ldd")
    with tempfile.TemporaryDirectory(prefix="camera-remote-install-") as temp:
        root = Path(temp) / "root"
        env = dict(os.environ, DESTDIR=str(root))
        subprocess.run(["cmake", "--install", options.build], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        prefix_root = root / options.prefix.lstrip("/")
        check_file_list(installed_files(prefix_root), options)
        check_icon_sizes(prefix_root)
        program, arguments = desktop_entry_command(prefix_root, options)
        check(program == prefix_root / "bin/camera-remote", f"the desktop entry starts {program}")
        check(arguments == ["--desktop"], f"the desktop entry passes {arguments}")
        elsewhere = Path(temp) / "elsewhere"
        elsewhere.mkdir()
        version = run_program(program, ["--version"], elsewhere)
        check(version == f"camera-remote {options.version}\n", f"--version said {version!r}")
        check_private_libraries_resolve(program, prefix_root, options)
        check_help_and_manual(program, prefix_root, elsewhere, options)
        check_starts_on_simulated_cameras(program, arguments, elsewhere)


def check_deb(options):
    need_tools("cpack", "dpkg-deb", "dpkg-shlibdeps")
    with tempfile.TemporaryDirectory(prefix="camera-remote-deb-") as temp:
        subprocess.run(["cpack", "-G", "DEB", "--config", f"{options.build}/CPackConfig.cmake",
                        "-B", temp], check=True, stdout=subprocess.DEVNULL)
        packages = list(Path(temp).glob("camera-remote_*.deb"))
        check(len(packages) == 1, f"cpack made {packages}")
        package = packages[0]
        listing = subprocess.run(["dpkg-deb", "--contents", str(package)], capture_output=True,
                                 text=True, check=True).stdout
        prefix = "./" + options.prefix.strip("/") + "/"
        files = {line.split()[-1][len(prefix):] for line in listing.splitlines()
                 if line[0] in "-l" and line.split()[-1].startswith(prefix)}
        check_file_list(files, options)
        fields = subprocess.run(["dpkg-deb", "--field", str(package), "Package", "Version",
                                 "Depends"], capture_output=True, text=True, check=True).stdout
        check(f"Package: camera-remote\nVersion: {options.version}\n" in fields, fields)
        depends = re.search(r"^Depends: (.*)$", fields, re.MULTILINE).group(1)
        for dependency in ("libqt6widgets6", "libjpeg62-turbo", "libc6", "qt6-qpa-plugins"):
            check(re.search(rf"(^|, ){dependency}( |,|$)", depends), f"no {dependency}: {depends}")
        check("kcsdk" not in depends and "platform " not in depends,
              f"private libraries among the dependencies: {depends}")
        root = Path(temp) / "root"
        subprocess.run(["dpkg-deb", "--extract", str(package), str(root)], check=True)
        version = run_program(root / options.prefix.lstrip("/") / "bin/camera-remote",
                              ["--version"], temp)
        check(version == f"camera-remote {options.version}\n", f"--version said {version!r}")


def check_validators(options):
    need_tools("desktop-file-validate", "appstreamcli")
    desktop = Path(options.source) / "packaging" / f"{options.app_id}.desktop"
    metainfo = Path(options.build) / "packaging" / f"{options.app_id}.metainfo.xml"
    for command in (["desktop-file-validate", str(desktop)],
                    ["appstreamcli", "validate", "--no-net", "--pedantic", str(metainfo)]):
        result = subprocess.run(command, capture_output=True, text=True)
        check(result.returncode == 0 and "warning" not in result.stdout.lower() + result.stderr,
              f"{' '.join(command)}:\n{result.stdout}{result.stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=("install", "deb", "validate"))
    for name in ("--build", "--source", "--prefix", "--libdir", "--version", "--app-id"):
        parser.add_argument(name, required=True)
    options = parser.parse_args()
    checks = {"install": check_install, "deb": check_deb, "validate": check_validators}
    try:
        checks[options.check](options)
    except Skip as skip:
        print(f"SKIPPED: {skip}")
        return SKIPPED
    except CheckFailure as failure:
        print(f"FAILED: {failure}")
        return 1
    print(f"{options.check}: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
