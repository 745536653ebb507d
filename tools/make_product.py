#!/usr/bin/env python3
"""Writes the product's files into product/ and their manifest order into product/ORDER.

Run once when the product data changes; the files it writes are committed, and the build
packs them (tools/package_builder.cpp). Everything is deterministic: running it again gives
the same bytes. The package's figures are fixed (135 files, 1,508,345 bytes, the largest
259,584 bytes, 43 files of 16384 bytes or more); one plugin's size takes up the difference so
the total comes out exact, and the script refuses to write anything that misses a figure.

    python3 tools/make_product.py [product-folder]
"""

import math
import os
import struct
import sys
import textwrap

TOTAL_BYTES = 1_508_345
LARGEST = 259_584
LARGE_FROM = 16384
LARGE_COUNT = 43
ENTRIES = 135

PRODUCT_NAME = "Velmora Tavrel"
VERSION = "0.99.5"
WEB = "http://www.velmora.example/tavrel"  # src/app/product_identity.h
EMAIL = "tavrel@velmora.example"
PHONE = "+44 20 7946 0958"
RIGHTS = "Copyright (c) 1999-2001 Velmora s.r.o. All rights reserved."
WIN_HOME = "C:\\Program files\\Velmora\\Tavrel"


def crlf(lines):
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


class Noise:
    """xorshift32: the same bytes on every run and every machine."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def bytes(self, count):
        out = bytearray(count)
        s = self.state
        for i in range(count):
            s ^= (s << 13) & 0xFFFFFFFF
            s ^= s >> 17
            s ^= (s << 5) & 0xFFFFFFFF
            out[i] = s & 0xFF
        self.state = s
        return bytes(out)


def seed_of(name):
    h = 2166136261
    for c in name.encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return h


def binary(magic, name, size, version=0x0100):
    """A made-up container: magic, version, body length, a name, then code-like noise."""
    head = magic + struct.pack("<HI", version, size) + name.encode().ljust(22, b"\0")[:22]
    return head + Noise(seed_of(name)).bytes(size - len(head))


# ---------------------------------------------------------------------------------------------
# Brushes: 8-bit coverage masks behind a 16-byte header ("TVBR", width, height, spacing, flags).


def brush(name, w, h, shape, soft):
    head = b"TVBR" + struct.pack("<HHHHI", w, h, 25, 1 if soft else 0, 0)
    noise = Noise(seed_of(name)).bytes(w * h)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    rx, ry = max(w / 2, 0.5), max(h / 2, 0.5)
    out = bytearray(w * h)
    for y in range(h):
        for x in range(w):
            dx, dy = (x - cx) / rx, (y - cy) / ry
            r = math.hypot(dx, dy)
            if shape == "round":
                v = 1.0 - r if soft else (1.0 if r <= 1.0 else 0.0)
                v = max(v, 0.0) ** (0.7 if soft else 1)
            elif shape == "square":
                v = 1.0 if max(abs(dx), abs(dy)) <= 0.9 else 0.0
            elif shape == "diamond":
                v = 1.0 if abs(dx) + abs(dy) <= 1.0 else 0.0
            elif shape == "star":
                a = math.atan2(dy, dx)
                v = 1.0 if r <= 0.45 + 0.5 * abs(math.cos(2.5 * a)) else 0.0
            elif shape == "leaf":
                v = 1.0 if (dx * 1.6) ** 2 + (dy + 0.3 * dx * dx) ** 2 <= 1.0 else 0.0
            else:  # textured: grass, dots, scatter, chalk, charcoal, spray, splat
                density = {"grass": 0.35, "dots": 0.15, "scatter": 0.1, "chalk": 0.55,
                           "charcoal": 0.65, "spray": 0.25, "splat": 0.5}[shape]
                edge = 1.0 - r
                v = 1.0 if edge > 0 and noise[y * w + x] / 255 < density + edge * 0.3 else 0.0
            out[y * w + x] = int(round(min(max(v, 0.0), 1.0) * 255))
    return head + bytes(out)


def brushes():
    files = []
    for d in (3, 5, 7, 9, 13, 17, 21, 27, 35, 45, 65):
        files.append((f"hard{d:03}.tvb", d, d, "round", False))
    for d in (5, 9, 13, 17, 21, 27, 35, 45, 65):
        files.append((f"soft{d:03}.tvb", d, d, "round", True))
    files += [
        ("square16.tvb", 16, 16, "square", False),
        ("square32.tvb", 32, 32, "square", False),
        ("diamond.tvb", 32, 32, "diamond", False),
        ("star32.tvb", 32, 32, "star", False),
        ("star48.tvb", 48, 48, "star", False),
        ("leaf.tvb", 40, 40, "leaf", False),
        ("grass.tvb", 48, 64, "grass", False),
        ("dots.tvb", 32, 32, "dots", False),
        ("scatter.tvb", 64, 64, "scatter", False),
        ("chalk.tvb", 64, 32, "chalk", False),
        ("spray.tvb", 96, 96, "spray", False),
        # the large ones
        ("hard128.tvb", 128, 128, "round", False),
        ("hard160.tvb", 160, 160, "round", False),
        ("soft128.tvb", 128, 128, "round", True),
        ("soft160.tvb", 160, 160, "round", True),
        ("soft192.tvb", 192, 192, "round", True),
        ("square128.tvb", 128, 128, "square", False),
        ("star128.tvb", 128, 128, "star", False),
        ("leaf144.tvb", 144, 144, "leaf", False),
        ("splat.tvb", 200, 150, "splat", False),
        ("charcoal.tvb", 256, 128, "charcoal", False),
    ]
    return [("Brushes\\" + n, brush(n, w, h, s, soft)) for n, w, h, s, soft in files]


# ---------------------------------------------------------------------------------------------
# Gradients: small text definitions, one stop a line (position in per mille, then R,G,B,alpha).

GRADIENTS = [
    ("sunset", [(0, (255, 94, 58)), (550, (255, 171, 64)), (1000, (68, 34, 102))]),
    ("sunrise", [(0, (40, 30, 90)), (400, (230, 110, 90)), (1000, (255, 220, 130))]),
    ("ocean", [(0, (0, 24, 72)), (500, (0, 105, 148)), (1000, (120, 210, 230))]),
    ("forest", [(0, (12, 48, 20)), (1000, (110, 160, 70))]),
    ("fire", [(0, (40, 0, 0)), (300, (200, 30, 0)), (700, (255, 160, 0)), (1000, (255, 250, 200))]),
    ("ice", [(0, (230, 245, 255)), (1000, (90, 150, 210))]),
    ("steel", [(0, (70, 78, 90)), (500, (190, 198, 208)), (1000, (90, 96, 110))]),
    ("copper", [(0, (90, 40, 20)), (450, (220, 130, 80)), (1000, (120, 60, 30))]),
    ("gold", [(0, (110, 80, 10)), (400, (250, 215, 90)), (700, (200, 150, 30)), (1000, (255, 240, 160))]),
    ("silver", [(0, (120, 120, 120)), (500, (235, 235, 235)), (1000, (140, 140, 140))]),
    ("rainbow", [(0, (255, 0, 0)), (170, (255, 160, 0)), (330, (255, 255, 0)), (500, (0, 200, 0)),
                 (670, (0, 120, 255)), (830, (80, 0, 180)), (1000, (160, 0, 200))]),
    ("pastel", [(0, (255, 200, 210)), (500, (200, 230, 255)), (1000, (210, 255, 210))]),
    ("neon", [(0, (255, 0, 200)), (500, (0, 255, 240)), (1000, (180, 255, 0))]),
    ("sepia", [(0, (60, 40, 20)), (1000, (240, 220, 180))]),
    ("greys", [(0, (0, 0, 0)), (1000, (255, 255, 255))]),
    ("mono", [(0, (255, 255, 255)), (1000, (0, 0, 0))]),
    ("chrome", [(0, (250, 250, 255)), (480, (120, 130, 150)), (520, (40, 40, 50)), (1000, (220, 225, 235))]),
    ("lava", [(0, (20, 0, 0)), (600, (230, 50, 0)), (1000, (255, 210, 40))]),
    ("desert", [(0, (240, 210, 150)), (1000, (170, 100, 50))]),
    ("violet", [(0, (40, 0, 70)), (1000, (200, 140, 255))]),
    ("spring", [(0, (190, 240, 120)), (1000, (255, 220, 240))]),
    ("summer", [(0, (255, 230, 80)), (1000, (0, 160, 220))]),
    ("autumn", [(0, (120, 40, 0)), (500, (220, 110, 20)), (1000, (250, 200, 60))]),
    ("winter", [(0, (250, 250, 255)), (1000, (60, 80, 120))]),
    ("sky", [(0, (30, 90, 200)), (1000, (200, 230, 255))]),
    ("night", [(0, (0, 0, 10)), (1000, (20, 30, 80))]),
    ("dawn", [(0, (60, 50, 110)), (1000, (250, 180, 150))]),
    ("peach", [(0, (255, 220, 190)), (1000, (240, 140, 100))]),
    ("mint", [(0, (220, 255, 235)), (1000, (60, 180, 130))]),
    ("cherry", [(0, (120, 0, 20)), (1000, (250, 90, 120))]),
    ("lemon", [(0, (255, 255, 200)), (1000, (240, 220, 0))]),
    ("berry", [(0, (70, 0, 60)), (1000, (200, 50, 120))]),
    ("plum", [(0, (50, 10, 60)), (1000, (150, 80, 160))]),
    ("aqua", [(0, (0, 80, 90)), (1000, (100, 255, 230))]),
    ("ember", [(0, (0, 0, 0)), (700, (150, 20, 0)), (1000, (255, 120, 0))]),
    ("rust", [(0, (80, 30, 10)), (1000, (190, 90, 40))]),
    ("fade", [(0, (0, 0, 0, 255)), (1000, (0, 0, 0, 0))]),
]


def gradient(name, stops):
    lines = [
        "; " + PRODUCT_NAME + " gradient",
        "[Gradient]",
        "Name=" + name.capitalize(),
        "Type=Linear",
        "Repeat=None",
        "Stops=" + str(len(stops)),
    ]
    for i, (pos, colour) in enumerate(stops, 1):
        rgba = tuple(colour) + ((255,) if len(colour) == 3 else ())
        lines.append("Stop%d=%d,%d,%d,%d,%d" % ((i, pos) + rgba))
    lines.append("Smooth=" + ("1" if len(stops) > 2 else "0"))
    return crlf(lines)


def gradients():
    return [("Gradient\\%s.grd" % n, gradient(n, s)) for n, s in GRADIENTS]


# ---------------------------------------------------------------------------------------------
# Patterns: seamless RGBA tiles behind a 16-byte header ("TVPT", width, height, flags).


def pattern(name, size, kind):
    w = h = size
    head = b"TVPT" + struct.pack("<HHII", w, h, 0, 0)
    noise = Noise(seed_of(name)).bytes(w * h)
    out = bytearray()
    for y in range(h):
        for x in range(w):
            n = noise[y * w + x]
            if kind == "bricks":
                row = y // 8
                mortar = y % 8 == 0 or (x + (row % 2) * 8) % 16 == 0
                c = (200, 195, 185) if mortar else (150 + n % 30, 60 + n % 20, 40)
            elif kind == "tiles":
                c = (230, 230, 225) if x % 16 == 0 or y % 16 == 0 else (80, 120 + n % 10, 160)
            elif kind == "weave":
                over = ((x // 4) + (y // 4)) % 2 == 0
                c = (190, 160, 110) if over else (150, 120, 80)
            elif kind == "checker":
                c = (255, 255, 255) if ((x // 8) + (y // 8)) % 2 == 0 else (204, 204, 204)
            elif kind == "stripes":
                c = (240, 90, 60) if (x + y) % 16 < 8 else (250, 240, 220)
            elif kind == "dots":
                c = (40, 40, 40) if (x % 8 - 4) ** 2 + (y % 8 - 4) ** 2 < 5 else (245, 245, 235)
            elif kind == "waves":
                t = math.sin((x + 6 * math.sin(y * math.pi / (h / 4))) * math.pi / (w / 4))
                c = (20, 80 + int(60 * t), 160 + int(60 * t))
            elif kind == "hexes":
                c = (90, 140, 90) if (x + (y // 7) * 4) % 14 < 12 and y % 7 else (30, 60, 30)
            else:  # natural: marble, wood, canvas, stones, burlap, scales
                base = {"marble": (225, 220, 215), "wood": (150, 100, 60), "canvas": (230, 220, 200),
                        "stones": (130, 125, 120), "burlap": (170, 140, 100),
                        "scales": (70, 130, 110)}[kind]
                grain = int(40 * math.sin((x + y * 0.3 + n / 40) * math.pi / (w / 4)))
                c = tuple(max(0, min(255, v + grain + n % 16 - 8)) for v in base)
            out += bytes(c) + b"\xff"
    return head + bytes(out)


def patterns():
    large = ["bricks", "tiles", "weave", "canvas", "marble", "wood", "stones", "burlap", "scales",
             "waves"]
    small = ["checker", "dots", "stripes", "hexes"]
    files = [(n, 64, n) for n in large] + [(n, 32, n) for n in small]
    return [("Patterns\\%s.pat" % n, pattern(n, s, k)) for n, s, k in files]


# ---------------------------------------------------------------------------------------------
# Plugins: filter modules. Sizes are whole 512-byte pages, as the product's linker writes them;
# one module's size is left open and fixed by the total.

PLUGINS = [
    ("blur", 28672), ("sharpen", 26624), ("emboss", 22528), ("unsharp", 30720),
    ("noise", 24576), ("despeck", 27136), ("mosaic", 20480), ("pixelate", 18432),
    ("ripple", 33792), ("twirl", 31232), ("pinch", 29184), ("spherize", 34816),
    ("lens", 41472), ("glow", 25600), ("shadow", 23040), ("bevel", 32768),
    ("posterize", 9216), ("threshold", 7680), ("levels", None), ("curves", 38400),
    ("hueshift", 12288), ("invert", 4608),
]


# ---------------------------------------------------------------------------------------------
# Skins: seven skin folders, each with its skin.ini and its face image (24-bit rows behind a
# 16-byte header "TVSK"); Slate also carries its tool icons.

SKINS = [
    ("Slate", (96, 104, 112), (220, 224, 228), (100, 60)),
    ("Amber", (170, 110, 30), (255, 230, 180), (104, 60)),
    ("Frost", (150, 190, 220), (240, 248, 255), (96, 64)),
    ("Moss", (70, 100, 60), (210, 225, 190), (64, 40)),
    ("Dusk", (60, 50, 90), (200, 190, 230), (64, 40)),
    ("Coral", (220, 110, 90), (255, 225, 215), (64, 40)),
    ("Iron", (60, 60, 64), (190, 190, 196), (64, 40)),
]


def skin_ini(name, face, light):
    lines = [
        "; " + PRODUCT_NAME + " skin",
        "[Skin]",
        "Name=" + name,
        "Author=Velmora Team",
        "Version=1.0",
        "[Colours]",
        "Face=%d,%d,%d" % face,
        "Light=%d,%d,%d" % light,
        "Shadow=%d,%d,%d" % tuple(v // 2 for v in face),
        "Text=%d,%d,%d" % ((0, 0, 0) if sum(light) > 400 else (255, 255, 255)),
        "[Images]",
        "Face=face.tvi",
    ]
    if name == "Slate":
        lines.append("Icons=icons.tvi")
    return crlf(lines)


def skin_image(name, w, h, face, light):
    head = b"TVSK" + struct.pack("<HHII", w, h, 24, 0)
    out = bytearray()
    for y in range(h):
        for x in range(w):
            edge = x == 0 or y == 0
            dark = x == w - 1 or y == h - 1
            t = y / max(h - 1, 1)
            c = light if edge else tuple(v // 2 for v in face) if dark else tuple(
                int(f + (l - f) * (1 - t) * 0.35) for f, l in zip(face, light))
            out += bytes(c)
    return head + bytes(out)


def skins():
    files = []
    for name, face, light, (w, h) in SKINS:
        files.append(("Skins\\%s\\skin.ini" % name, skin_ini(name, face, light)))
        files.append(("Skins\\%s\\face.tvi" % name, skin_image(name, w, h, face, light)))
        if name == "Slate":
            files.append(("Skins\\Slate\\icons.tvi", skin_image("icons", 64, 48, face, light)))
    return files


# ---------------------------------------------------------------------------------------------
# The top-level texts.


def tavrel_ini():
    # The installer edits this file through a table that keeps at most 32 characters of a key,
    # and a line without "=" is all key: comments stay short so they survive the edit.
    h = WIN_HOME
    lines = [
        "; Tavrel " + VERSION + " settings",
        "; Delete to restore defaults",
        "",
        "[General]",
        "Version=" + VERSION,
        "Language=English",
        "ShowTips=1",
        "TipNumber=0",
        "RecentFiles=6",
        "UndoLevels=16",
        "AutoSave=0",
        "AutoSaveMinutes=10",
        "ConfirmExit=1",
        "",
        "; Data folders, set by Setup",
        "[Folders]",
        "Brushes=" + h + "\\Brushes",
        "Gradients=" + h + "\\Gradient",
        "Images=" + h + "\\Images",
        "Patterns=" + h + "\\Patterns",
        "Plugins=" + h + "\\Plugins",
        "Skins=" + h + "\\Skins",
        "Temp=",
        "",
        "[Browser]",
        "; First folder of the browser",
        "BrowserDirectory=" + h + "\\Images",
        "ThumbnailSize=96",
        "ShowHidden=0",
        "SortBy=Name",
        "",
        "[Display]",
        "Skin=Slate",
        "Zoom=100",
        "Checkerboard=1",
        "CheckerSize=8",
        "RulerUnits=Pixels",
        "ShowGrid=0",
        "GridSpacing=16",
        "Dithering=1",
        "",
        "[Fonts]",
        "; TRUE lists fonts at start",
        "ReadFontNames=TRUE",
        "DefaultFont=Arial",
        "DefaultSize=12",
        "AntiAlias=1",
        "",
        "[Memory]",
        "; Megabytes before swapping",
        "ImageCache=32",
        "UndoCache=16",
        "",
        "[Tools]",
        "Brush=soft021.tvb",
        "BrushSpacing=25",
        "Opacity=100",
        "Gradient=greys.grd",
        "Pattern=checker.pat",
        "Tolerance=32",
        "",
        "[Plugins]",
        "; Plugins not to load",
        "Disabled=",
        "ScanOnStart=1",
    ]
    return crlf(lines)


def internet_shortcut():
    return crlf(["[InternetShortcut]", "URL=" + WEB])


# 40 characters keep every line of the licence, capitals included, inside the licence page's
# text view (269 pixels of text in the regular face; the widest line measures 248).
def wrap(paragraphs, width=40):
    lines = []
    for p in paragraphs:
        lines += textwrap.wrap(p, width) or [""]
    return lines


LICENCE = [
    "VELMORA TAVREL " + VERSION,
    "END USER LICENCE AGREEMENT",
    "",
    "Please read this agreement carefully before you install or use Velmora Tavrel (the "
    "\"Software\"). By choosing \"I Agree\" in the setup program, or by installing, copying or "
    "using the Software, you accept these terms. If you do not accept them, choose \"Exit\" and "
    "do not install the Software.",
    "",
    "1. DEFINITIONS",
    "\"Velmora\" means Velmora s.r.o., the maker of the Software. \"You\" means the person or the "
    "organisation that installs the Software. \"Software\" means the program Tavrel, its brushes, "
    "gradients, patterns, plugins and skins, the setup program, and all printed and electronic "
    "documents that come with them.",
    "",
    "2. GRANT OF LICENCE",
    "Velmora grants you a personal, non-exclusive and non-transferable licence to install and use "
    "the Software on one computer at a time. You may make one copy of the Software for backup. "
    "A second copy may be installed on a portable computer used by the same person, provided both "
    "copies are never used at the same time.",
    "",
    "3. BETA RELEASE",
    "This version of the Software is a beta release. It is given to you so that you can try it "
    "and tell us what you find. It may contain faults, it may lose work, and it may behave in ways "
    "that the final release will not. Save your images often and keep copies of anything you "
    "cannot afford to lose. Velmora may end the beta programme at any time.",
    "",
    "4. WHAT YOU MAY NOT DO",
    "You may not rent, lend, lease or sell the Software, nor give it to anyone else except as "
    "part of a transfer allowed below. You may not remove or change any notice of copyright, "
    "trade mark or licence in the Software. You may not reverse engineer, decompile or "
    "disassemble the program files, except where the law allows it in spite of this limit.",
    "",
    "5. YOUR IMAGES",
    "Everything you create with the Software belongs to you. The brushes, gradients and patterns "
    "that come with the Software may be used in your own images, including images that you sell, "
    "but they may not be sold or given away as collections of their own.",
    "",
    "6. PLUGINS FROM OTHERS",
    "The Software can load plugins written by others. Velmora does not check them and is not "
    "responsible for what they do. Install plugins only from sources you trust.",
    "",
    "7. UPDATES",
    "Velmora may offer updates of the Software. An update may come with terms of its own; if it "
    "does, those terms apply to the update. Using an update to replace this version does not "
    "give you a second licence.",
    "",
    "8. TRANSFER",
    "You may transfer the Software once, permanently, to another person who accepts these terms, "
    "provided you keep no copy, transfer every part of it, and the transfer is not a sale of a "
    "beta release.",
    "",
    "9. COPYRIGHT",
    "The Software is owned by Velmora and is protected by copyright law and international "
    "treaties. This agreement gives you a licence to use the Software; it does not sell it to "
    "you, and all rights not given here stay with Velmora.",
    "",
    "10. NO WARRANTY",
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND.",
    "To the extent the law allows, Velmora gives no warranty that the Software is free of faults, "
    "that it will meet your needs, or that it will run without interruption. You use the "
    "Software at your own risk. Some countries do not allow warranties to be excluded, so this "
    "limit may not apply to you.",
    "",
    "11. LIMITATION OF LIABILITY",
    "To the extent the law allows, Velmora is not liable for any damage that comes from the use "
    "of the Software or from being unable to use it, including lost work, lost profit, lost data "
    "or the cost of replacing them, even if Velmora was told that such damage could happen. In "
    "every case Velmora's liability is limited to the amount you paid for the Software.",
    "",
    "12. ENDING THIS AGREEMENT",
    "This agreement lasts until it is ended. You may end it at any time by removing every copy of "
    "the Software. It ends at once, without notice, if you break any of its terms; you must then "
    "remove every copy of the Software.",
    "",
    "13. GOVERNING LAW",
    "This agreement is governed by the laws of the country in which Velmora has its registered "
    "office. If any part of it cannot be enforced, the rest of it still applies.",
    "",
    "14. CONTACT",
    "Questions about this agreement, and reports of faults found in the beta release, are "
    "welcome:",
    "",
    "  E-mail:    " + EMAIL,
    "  Web:       " + WEB,
    "  Telephone: " + PHONE,
    "",
    RIGHTS,
]


def licence():
    lines = []
    for line in wrap([p for p in LICENCE if not p.startswith("  ")]):
        lines.append(line)
        if line == "welcome:":
            lines += [""] + [p for p in LICENCE if p.startswith("  ")]
    return crlf(lines)


def uninstall_note():
    paragraphs = [
        "REMOVING VELMORA TAVREL",
        "",
        "This beta release has no uninstall program. To remove Tavrel from your computer:",
        "",
        "1. Close Tavrel if it is running.",
        "2. Copy any brushes, gradients, patterns or images that you made and want to keep out of "
        "the Tavrel folder.",
        "3. Delete the folder in which you installed Tavrel, with everything in it.",
        "4. Delete the shortcut \"Tavrel v" + VERSION + "\" from the desktop, and the folder "
        "Velmora\\Tavrel from the Start menu's Programs folder.",
        "",
        "Tavrel keeps all of its settings in the file tavrel.ini in its own folder, so nothing is "
        "left behind once the folder is gone.",
        "",
        "Thank you for trying Tavrel. Tell us what you thought of it: " + EMAIL,
    ]
    return crlf(wrap(paragraphs, 72))


# ---------------------------------------------------------------------------------------------


def product():
    files = [
        ("tavrel.exe", binary(b"TVEX", "tavrel.exe", LARGEST, 0x6305)),
        ("tavrel.ini", tavrel_ini()),
        ("tavrel.url", internet_shortcut()),
        ("tvgfx.dll", binary(b"TVLB", "tvgfx.dll", 122880, 0x0207)),
        ("license.txt", licence()),
        ("uninstal.txt", uninstall_note()),
    ]
    files += brushes() + gradients() + patterns()
    plugin_at = len(files)
    files += [("Plugins\\%s.tvp" % n, binary(b"TVPL", n, s) if s else None) for n, s in PLUGINS]
    files += skins()
    slack = TOTAL_BYTES - sum(len(body) for _, body in files if body is not None)
    slack_index = plugin_at + [n for n, _ in PLUGINS].index("levels")
    if not LARGE_FROM <= slack < LARGEST:
        sys.exit("the open plugin would be %d bytes: adjust the other sizes" % slack)
    name = files[slack_index][0]
    files[slack_index] = (name, binary(b"TVPL", "levels", slack))
    return files


def check(files):
    sizes = [len(body) for _, body in files]
    problems = []
    if len(files) != ENTRIES:
        problems.append("%d entries, not %d" % (len(files), ENTRIES))
    if sum(sizes) != TOTAL_BYTES:
        problems.append("%d bytes, not %d" % (sum(sizes), TOTAL_BYTES))
    if max(sizes) != LARGEST or sizes.count(LARGEST) != 1:
        problems.append("largest file %d bytes, not %d" % (max(sizes), LARGEST))
    large = sum(1 for s in sizes if s >= LARGE_FROM)
    if large != LARGE_COUNT:
        problems.append("%d files of %d bytes or more, not %d" % (large, LARGE_FROM, LARGE_COUNT))
    groups = [("", 6), ("Brushes\\", 41), ("Gradient\\", 37), ("Patterns\\", 14), ("Plugins\\", 22),
              ("Skins\\", 15)]
    at = 0
    for prefix, count in groups:
        for path, _ in files[at:at + count]:
            inside = path.startswith(prefix) if prefix else "\\" not in path
            if not inside:
                problems.append("%s is out of its group %r" % (path, prefix))
        at += count
    if problems:
        sys.exit("product does not match its figures:\n  " + "\n  ".join(problems))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..",
                                                              "product")
    files = product()
    check(files)
    for path, body in files:
        target = os.path.join(root, *path.split("\\"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(body)
    with open(os.path.join(root, "ORDER"), "w", newline="\n") as f:
        f.write("".join(path + "\n" for path, _ in files))
    longest = max(files, key=lambda f: len(f[0]))[0]
    print("%d files, %d bytes, longest path %s (%d)" % (len(files), sum(len(b) for _, b in files),
                                                        longest, len(longest)))


if __name__ == "__main__":
    main()
