#!/usr/bin/env python3
"""Drives the game's window on the test's own X display, through libX11 and libXtst.

    xevents.py close WINDOW             ask the window to close, as a window manager's close button does
    xevents.py storm WINDOW SECONDS RATE SEED
                                        random key presses and releases at RATE events a second

xdotool's windowclose destroys the window under the client instead, which no real desktop
does, so the close request is sent here as a WM_DELETE_WINDOW client message.
"""
import ctypes
import random
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

CLIENT_MESSAGE = 33
REVERT_TO_PARENT = 2

# The game's own keys in play (walk, inspect, start, map, fullscreen) and some it ignores. Not
# Escape: it opens the menu, where a storm would pick entries at random (Quit among them); the
# menu's own tests drive it.
STORM_KEYS = ["Up", "Down", "Left", "Right", "w", "a", "s", "d", "space", "z", "Return",
              "Tab", "f", "Home", "x", "q", "1", "Shift_L", "Control_L", "F1", "BackSpace"]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 12)]  # XEvent is 24 longs


def open_display():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xevents: cannot open the X display")
    return display


def close(window):
    display = open_display()
    event = ClientMessage()
    event.type = CLIENT_MESSAGE
    event.window = window
    event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


def storm(window, seconds, rate, seed):
    display = open_display()
    x11.XSetInputFocus(display, window, REVERT_TO_PARENT, 0)
    codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(k.encode())) for k in STORM_KEYS]
    codes = [c for c in codes if c]
    rng = random.Random(seed)
    down = set()
    sent = 0
    start = time.monotonic()
    batch = max(1, rate // 100)
    while time.monotonic() - start < seconds:
        for _ in range(batch):
            code = rng.choice(codes)
            press = code not in down
            xtst.XTestFakeKeyEvent(display, code, 1 if press else 0, 0)
            (down.add if press else down.discard)(code)
            sent += 1
        x11.XFlush(display)
        # Keep to the rate: sleep until this batch is due.
        ahead = sent / rate - (time.monotonic() - start)
        if ahead > 0:
            time.sleep(ahead)
    for code in down:
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    elapsed = time.monotonic() - start
    print(f"{sent} key events in {elapsed:.1f} s ({sent / elapsed:.0f} a second)")


def main(argv):
    if len(argv) == 3 and argv[1] == "close":
        close(int(argv[2], 0))
    elif len(argv) == 6 and argv[1] == "storm":
        storm(int(argv[2], 0), float(argv[3]), int(argv[4]), int(argv[5]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
