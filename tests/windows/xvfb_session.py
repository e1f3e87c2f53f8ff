"""An Xvfb screen for vork.exe's window under Wine, watched and driven as a
player would: the screen's pixels read straight from the X server, keys
sent with xdotool, and waits for what the screen (or the capture, or the
process) shows rather than for a length of time.

Every wait has a generous limit so that a broken program ends the test
instead of hanging it; the limit is no measure of speed.
"""
import ctypes
import os
import subprocess
import time

# Far beyond what any step takes on a loaded machine: reaching it means the
# thing waited for never came.
LIMIT = 120.0
# How often a wait looks again.
STEP = 0.05


def wait_for(condition, limit=LIMIT):
    """Polls `condition` until it gives something true, or the limit passes;
    returns its last result."""
    end = time.monotonic() + limit
    while True:
        result = condition()
        if result or time.monotonic() >= end:
            return result
        time.sleep(STEP)


class _ImageFuncs(ctypes.Structure):
    _fields_ = [(name, ctypes.c_void_p) for name in (
        "create_image", "destroy_image", "get_pixel", "put_pixel", "sub_image", "add_pixel")]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", _ImageFuncs)]


_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFFFFFFFFFF
_CLIENT_MESSAGE = 33


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 12)]


def _xlib():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGetImage.restype = ctypes.POINTER(_XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    return x


class XvfbSession:
    """An Xvfb server of its own (1280 x 1024, 24 bits), its display in
    `env`, and a connection to it for reading the screen."""

    def __init__(self, env):
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.display = ":" + self.server.stdout.readline().decode().strip()
        self.env = dict(env, DISPLAY=self.display)
        self.x = _xlib()
        self.dpy = self.x.XOpenDisplay(self.display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open the Xvfb display " + self.display)
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.width = self.x.XDisplayWidth(self.dpy, 0)
        self.height = self.x.XDisplayHeight(self.dpy, 0)

    def close(self):
        self.x.XCloseDisplay(self.dpy)
        self.server.terminate()
        self.server.wait()

    def screenshot(self):
        """The whole screen as (width, height, RGB bytes row by row)."""
        image = self.x.XGetImage(self.dpy, self.root, 0, 0, self.width, self.height,
                                 _ALL_PLANES, _ZPIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        img = image.contents
        try:
            if img.bits_per_pixel != 32 or img.red_mask != 0xFF0000 or img.blue_mask != 0xFF:
                raise RuntimeError("the screen is not 32-bit pixels with red in the third byte")
            w, h, stride = img.width, img.height, img.bytes_per_line
            data = ctypes.string_at(img.data, stride * h)
        finally:
            ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(img.f.destroy_image)(image)
        if stride != w * 4:
            data = b"".join(data[y * stride:y * stride + w * 4] for y in range(h))
        rgb = bytearray(w * h * 3)
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        return w, h, bytes(rgb)

    def save_screen(self, path):
        w, h, body = self.screenshot()
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (w, h) + body)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL).stdout.decode().split()

    def find_window(self, name):
        """The ids of the visible windows whose name is exactly `name`."""
        return self.xdotool("search", "--onlyvisible", "--name", "^" + name + "$")

    def hold_until(self, key, condition, limit=LIMIT):
        """Holds `key` down until `condition` gives something true (the game
        reads keys as they are at its own moments, so a short tap can fall
        between two of them); returns the condition's last result."""
        self.xdotool("keydown", key)
        try:
            return wait_for(condition, limit)
        finally:
            self.xdotool("keyup", key)

    def close_window(self, window):
        """The window manager's close: WM_DELETE_WINDOW on the window, as a
        close button sends it."""
        event = _ClientMessage()
        event.type = _CLIENT_MESSAGE
        event.window = window
        event.message_type = self.x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = self.x.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.dpy)


def end_wine_session(wine, env):
    """Ends the Wine session of the prefix in `env` and waits until its
    server has gone: a session keeps the display it began on, so a test on
    another display needs a session of its own."""
    server = os.path.join(os.path.dirname(wine), "wineserver")
    if not os.path.exists(server):
        server = "wineserver"
    subprocess.run([server, "-k"], env=env, stderr=subprocess.DEVNULL)
    subprocess.run([server, "-w"], env=env, stderr=subprocess.DEVNULL, timeout=LIMIT)
