#!/usr/bin/env python3
"""Start-up time and peak memory of the real game, on an X display (tests/scripts/xvfb.sh gives it a private one).

    tests/scripts/xvfb.sh python3 bench/startup.py <grotmere binary> <folder holding content/> [runs]

A Windows build (a binary whose name ends in .exe) is started under Wine, in the prefix that
WINEPREFIX names.

Start-up is the time from just before the process is created to the first presented frame
with something on it, which is the title picture: the window's pixels are read back through
libX11 in a tight loop until one of them is not black. After that frame the game is asked to
close as a window manager would, and /usr/bin/time -v gives its peak resident memory.
Prints each run and the median.
"""
import array
import ctypes
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]

ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# Windows come and go while they are read; a failed read is simply retried.
ignore_errors = ERROR_HANDLER(lambda display, event: 0)
x11.XSetErrorHandler(ctypes.cast(ignore_errors, ctypes.c_void_p))


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormaps", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]

IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = 0xffffffff


def viewable_windows(display, root):
    root_ret, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, root, ctypes.byref(root_ret), ctypes.byref(parent),
                          ctypes.byref(children), ctypes.byref(count)):
        return []
    found = []
    for i in range(count.value):
        attributes = XWindowAttributes()
        if x11.XGetWindowAttributes(display, children[i], ctypes.byref(attributes)) and \
                attributes.map_state == IS_VIEWABLE:
            found.append((children[i], attributes.width, attributes.height))
    if children:
        x11.XFree(children)
    return found


def shows_something(display, window, width, height):
    pointer = x11.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
    if not pointer:
        return False
    image = ctypes.cast(pointer, ctypes.POINTER(XImage)).contents
    size = image.bytes_per_line * image.height
    pixels = ctypes.string_at(image.data, size)
    image.destroy_image(pointer)
    # 32-bit pixels, colour in the low 24 bits: any colour at all means a picture was presented.
    # Every third pixel is enough for a picture and keeps a poll to a couple of milliseconds.
    return any(p & 0xffffff for p in array.array("I", pixels)[::3])


def one_run(display, binary, folder):
    root = x11.XDefaultRootWindow(display)
    before = {w for w, _, _ in viewable_windows(display, root)}
    with tempfile.NamedTemporaryFile("r") as report:
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        start = time.monotonic()
        command = ["wine", binary] if binary.endswith(".exe") else [binary]
        game = subprocess.Popen(["/usr/bin/time", "-v", "-o", report.name] + command, cwd=folder, env=env,
                                stderr=subprocess.DEVNULL)
        shown = None
        while shown is None and time.monotonic() - start < 30:
            for window, width, height in viewable_windows(display, root):
                if window not in before and shows_something(display, window, width, height):
                    shown = time.monotonic() - start
                    subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "..", "tests",
                                                                 "scripts", "xevents.py"), "close", str(window)])
                    break
        if shown is None:
            game.kill()
            sys.exit("startup.py: no picture within 30 s")
        status = game.wait(timeout=30)
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report.read()).group(1))
    return shown * 1000, peak / 1024, status


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    binary, folder = os.path.abspath(argv[1]), argv[2]
    runs = int(argv[3]) if len(argv) == 4 else 10
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("startup.py: no X display; run it under tests/scripts/xvfb.sh")
    times, peaks = [], []
    for run in range(runs):
        ms, mb, status = one_run(display, binary, folder)
        print(f"run {run + 1}: first title frame after {ms:.0f} ms, peak memory {mb:.1f} MB, exit status {status}")
        times.append(ms)
        peaks.append(mb)
    print(f"median of {runs}: start-up {statistics.median(times):.0f} ms, peak memory {statistics.median(peaks):.1f} MB")


if __name__ == "__main__":
    main(sys.argv)
