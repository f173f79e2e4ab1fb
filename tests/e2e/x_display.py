"""A private Xvfb server, and the X requests that drive the program as a user would: finding
mapped top-level windows by title, clicking and typing through XTEST, asking a window to close
(WM_DELETE_WINDOW, as a window manager does) and reading the screen's pixels."""

import os
import select
import subprocess
import time
from dataclasses import dataclass

try:
    from Xlib import X, XK, Xatom, error
    from Xlib import display as xdisplay
    from Xlib.ext import xtest
    from Xlib.protocol import event
except ImportError:
    raise SystemExit("FAIL: python3-xlib is not installed (Debian package python3-xlib)")

from waiting import E2EFailure

SERVER_START_TIMEOUT = 30


class XvfbServer:
    """Xvfb on a display number of its own choosing (-displayfd), so parallel runs never clash."""

    def __init__(self, width, height, log_path):
        read_end, write_end = os.pipe()
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                 "-nolisten", "tcp"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT)
        os.close(write_end)
        try:
            self.name = ":" + self._read_display_number(read_end, log_path)
        except E2EFailure:
            self.stop()
            raise
        finally:
            os.close(read_end)

    def _read_display_number(self, read_end, log_path):
        text = b""
        deadline = time.monotonic() + SERVER_START_TIMEOUT
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                raise E2EFailure(f"Xvfb ready within {SERVER_START_TIMEOUT} s: not reached "
                                 f"(log {log_path})")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise E2EFailure(f"Xvfb start: it ended without a display (log {log_path})")
            text += chunk
        return text.decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


@dataclass
class TopLevel:
    """A mapped top-level window: its X window, title and client area on the screen."""

    window: object
    title: str
    x: int
    y: int
    width: int
    height: int


class XSession:
    """A client connection to the display that inspects windows and injects user input."""

    def __init__(self, display_name):
        self.display = xdisplay.Display(display_name)
        if not self.display.has_extension("XTEST"):
            raise E2EFailure(f"the X server {display_name} offers XTEST: not the case")
        self.root = self.display.screen().root
        self._utf8 = self.display.intern_atom("UTF8_STRING")
        self._net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self._wm_protocols = self.display.intern_atom("WM_PROTOCOLS")
        self._wm_delete_window = self.display.intern_atom("WM_DELETE_WINDOW")

    def close(self):
        self.display.close()

    def mapped_top_levels(self):
        """The viewable children of the root window (without a window manager: the top-levels)."""
        found = []
        for window in self.root.query_tree().children:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                geometry = window.get_geometry()
                origin = self.root.translate_coords(window, 0, 0)
                found.append(TopLevel(window, self._title(window), origin.x, origin.y,
                                      geometry.width, geometry.height))
            except (error.BadWindow, error.BadDrawable):
                continue
        return found

    def find_window(self, title):
        return next((w for w in self.mapped_top_levels() if w.title == title), None)

    def _title(self, window):
        net_name = window.get_full_property(self._net_wm_name, self._utf8)
        if net_name is not None:
            return net_name.value.decode("utf-8", "replace")
        name = window.get_full_text_property(Xatom.WM_NAME, X.AnyPropertyType)
        return name if isinstance(name, str) else ""

    def click(self, x, y):
        """Moves the pointer to (x, y) on the screen and clicks the left button there."""
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.display, X.ButtonPress, 1)
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.sync()

    def press_key(self, window, key_name):
        """Gives window the input focus and presses and releases the key, e.g. "Return"."""
        keycode = self.display.keysym_to_keycode(XK.string_to_keysym(key_name))
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        xtest.fake_input(self.display, X.KeyPress, keycode)
        xtest.fake_input(self.display, X.KeyRelease, keycode)
        self.display.sync()

    def request_close(self, window):
        """Sends WM_DELETE_WINDOW, the request a window manager sends for the close box."""
        protocols = window.get_wm_protocols() or []
        if self._wm_delete_window not in protocols:
            raise E2EFailure("the main window takes part in WM_DELETE_WINDOW: not the case")
        message = event.ClientMessage(
            window=window, client_type=self._wm_protocols,
            data=(32, [self._wm_delete_window, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        self.display.sync()

    def pixel(self, x, y):
        """The colour of one screen pixel as (red, green, blue)."""
        data = self.root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
        return data[2], data[1], data[0]

    def region_digest(self, x, y, width, height):
        """A digest of the pixels of a screen rectangle, to tell whether the picture changed."""
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return hash(bytes(image.data))

    def distinct_colours(self, x, y, width, height, step=7):
        """The number of different colours among every step-th pixel of a screen rectangle."""
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        return len({data[i:i + 4] for i in range(0, len(data) - 3, 4 * step)})
