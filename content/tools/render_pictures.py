#!/usr/bin/python3
"""Render the pictures shipped with the program.

The drawings are described here as vector shapes, drawn four times larger
than needed and scaled down, so edges come out smooth.  The results are
written as palette BMP files (the windows load them from resources), plus
the window icon as ICO and PNG.  The build uses the committed files; run
this script only after changing a drawing:

    /usr/bin/python3 content/tools/render_pictures.py [--preview DIR]

Needs python3-pil and the DejaVu fonts (Debian: fonts-dejavu-core).
PIL cannot write run-length encoded BMPs, so the BMP and ICO writers are
our own.
"""

import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "pictures"))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

S = 4  # supersampling factor

BG = (246, 248, 250)
INK = (38, 46, 58)
NAVY = (20, 42, 92)
BLUE = (30, 96, 178)
FLAME_RED = (228, 74, 28)
FLAME_YELLOW = (255, 200, 40)
WHITE = (255, 255, 255)
LIGHT_BLUE = (120, 170, 230)
STEEL = [(0.0, (150, 158, 168)), (0.30, (236, 240, 244)), (0.45, (250, 251, 252)),
         (0.75, (196, 202, 210)), (1.0, (132, 140, 150))]
CAST = [(0.0, (150, 164, 182)), (0.30, (214, 224, 236)), (0.45, (232, 238, 246)),
        (0.80, (180, 192, 208)), (1.0, (128, 142, 162))]
CERAMIC = [(0.0, (198, 190, 172)), (0.35, (250, 246, 236)), (0.5, (255, 252, 244)),
           (0.85, (222, 214, 196)), (1.0, (184, 176, 158))]
DARK = [(0.0, (60, 66, 76)), (0.35, (120, 128, 140)), (0.5, (140, 148, 160)),
        (1.0, (52, 58, 68))]


def font(name, px):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), int(round(px * S)))


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def ramp(stops, t):
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return lerp(c0, c1, 0.0 if p1 == p0 else (t - p0) / (p1 - p0))
    return stops[-1][1]


class Canvas:
    """Drawing surface in final-pixel coordinates, stored S times larger."""

    def __init__(self, w, h, bg=BG):
        self.w, self.h = w, h
        self.img = Image.new("RGB", (w * S, h * S), bg)
        self.d = ImageDraw.Draw(self.img)
        self.lw = int(round(1.25 * S))

    @staticmethod
    def s(v):
        return int(round(v * S))

    def box(self, x0, y0, x1, y1):
        return [self.s(x0), self.s(y0), self.s(x1), self.s(y1)]

    def _paste_grad(self, mask, bbox, stops, vertical=False):
        x0, y0, x1, y1 = bbox
        w, h = max(1, x1 - x0), max(1, y1 - y0)
        n = h if vertical else w
        cols = [ramp(stops, i / max(1, n - 1)) for i in range(n)]
        if vertical:
            strip = Image.new("RGB", (1, n))
            strip.putdata(cols)
            strip = strip.resize((w, h), Image.NEAREST)
        else:
            strip = Image.new("RGB", (n, 1))
            strip.putdata(cols)
            strip = strip.resize((w, h), Image.NEAREST)
        full = Image.new("RGB", self.img.size)
        full.paste(strip, (x0, y0))
        self.img.paste(full, (0, 0), mask)

    def shape_grad(self, draw_fn, bbox, stops, vertical=False):
        mask = Image.new("L", self.img.size, 0)
        draw_fn(ImageDraw.Draw(mask))
        self._paste_grad(mask, [self.s(v) for v in bbox], stops, vertical)

    def line(self, pts, fill=INK, width=None):
        self.d.line([(self.s(x), self.s(y)) for x, y in pts], fill=fill,
                    width=width if width is not None else self.lw, joint="curve")

    def rect(self, x0, y0, x1, y1, fill=None, outline=INK, radius=0, width=None):
        w = width if width is not None else self.lw
        if radius:
            self.d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.s(radius),
                                     fill=fill, outline=outline, width=w)
        else:
            self.d.rectangle(self.box(x0, y0, x1, y1), fill=fill, outline=outline, width=w)

    def grad_rect(self, x0, y0, x1, y1, stops, vertical=False, radius=0, outline=INK):
        b = self.box(x0, y0, x1, y1)
        r = self.s(radius)
        self.shape_grad(lambda m: m.rounded_rectangle(b, radius=r, fill=255) if r
                        else m.rectangle(b, fill=255), (x0, y0, x1, y1), stops, vertical)
        if outline:
            self.rect(x0, y0, x1, y1, outline=outline, radius=radius)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=INK, width=None):
        self.d.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=outline,
                       width=width if width is not None else self.lw)

    def poly(self, pts, fill=None, outline=INK):
        p = [(self.s(x), self.s(y)) for x, y in pts]
        if fill:
            self.d.polygon(p, fill=fill)
        if outline:
            self.d.line(p + [p[0]], fill=outline, width=self.lw, joint="curve")

    def text(self, x, y, s, fnt, fill=INK, anchor="la"):
        self.d.text((self.s(x), self.s(y)), s, font=fnt, fill=fill, anchor=anchor)

    def cylinder(self, cx, y0, y1, rx, ry, stops, top=True, top_fill=None):
        """Upright cylinder seen slightly from above: body from y0 to y1."""
        b = self.box(cx - rx, y0, cx + rx, y1)
        eb = self.box(cx - rx, y1 - ry, cx + rx, y1 + ry)

        def m(dr):
            dr.rectangle(b, fill=255)
            dr.ellipse(eb, fill=255)
        self.shape_grad(m, (cx - rx, y0, cx + rx, y1 + ry), stops)
        self.line([(cx - rx, y0), (cx - rx, y1)])
        self.line([(cx + rx, y0), (cx + rx, y1)])
        self.d.arc(eb, 0, 180, fill=INK, width=self.lw)
        if top:
            self.ellipse(cx - rx, y0 - ry, cx + rx, y0 + ry,
                         fill=top_fill or lerp(ramp(stops, 0.4), (255, 255, 255), 0.35))

    def hcyl(self, x0, x1, cy, ry, stops, cap=True):
        """Horizontal cylinder (cable glands, fittings) seen from the side."""
        self.grad_rect(x0, cy - ry, x1, cy + ry, stops, vertical=True)
        if cap:
            self.ellipse(x1 - ry * 0.35, cy - ry, x1 + ry * 0.35, cy + ry,
                         fill=ramp(stops, 0.4))

    def box3(self, x0, y0, x1, y1, depth, stops, radius=3):
        """Housing seen from the front and slightly above: top face plus front."""
        self.poly([(x0 + 2, y0 - depth), (x1 - 2, y0 - depth), (x1, y0), (x0, y0)],
                  fill=lerp(ramp(stops, 0.45), (255, 255, 255), 0.45))
        self.grad_rect(x0, y0, x1, y1, stops, radius=radius)

    def save_rgb(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


# ---------------------------------------------------------------------------
# parts shared by the drawings

def cable_gland(c, x, y, r, direction):
    """Gland on the side of a housing with the cable leaving it.
    direction +1 = to the right, -1 = to the left, 0 = downward."""
    if direction == 0:
        c.line([(x, y + r * 2.2), (x, y + r * 4.4)], fill=(70, 74, 80), width=c.s(r * 1.1))
        c.grad_rect(x - r * 1.15, y, x + r * 1.15, y + r * 0.9, STEEL)           # hex nut
        c.line([(x - r * 0.4, y), (x - r * 0.4, y + r * 0.9)], width=c.s(0.6))
        c.line([(x + r * 0.4, y), (x + r * 0.4, y + r * 0.9)], width=c.s(0.6))
        c.grad_rect(x - r * 0.85, y + r * 0.9, x + r * 0.85, y + r * 2.0, STEEL, radius=r * 0.3)
        return
    d = direction
    xa = x + d * r * 0.9
    xb = x + d * r * 2.0
    c.line([(xb, y), (xb + d * r * 1.2, y), (xb + d * r * 2.2, y + r * 2.0),
            (xb + d * r * 2.6, y + r * 6.0)], fill=(70, 74, 80), width=c.s(r * 1.1))
    lo, hi = sorted((x, xa))
    c.grad_rect(lo, y - r * 1.15, hi, y + r * 1.15, STEEL, vertical=True)
    c.line([(lo, y - r * 0.4), (hi, y - r * 0.4)], width=c.s(0.6))
    c.line([(lo, y + r * 0.4), (hi, y + r * 0.4)], width=c.s(0.6))
    lo, hi = sorted((xa, xb))
    c.grad_rect(lo, y - r * 0.85, hi, y + r * 0.85, STEEL, vertical=True, radius=r * 0.3)


def flange(c, cx, y, rx, ry, thick):
    c.cylinder(cx, y, y + thick, rx, ry, STEEL)
    # bolt heads standing on the flange face
    for fx in (-0.72, -0.3, 0.3, 0.72):
        bx = cx + fx * rx
        by = y + ry * 0.55 * (1 if abs(fx) < 0.5 else 0.2)
        c.cylinder(bx, by - 4, by, 3.2, 1.3, STEEL)


def tube_with_tip(c, cx, y0, y1, r, stops=STEEL, slots=True):
    c.cylinder(cx, y0, y1, r, r * 0.3, stops, top=False)
    if slots:
        for k in range(3):
            yy = y1 - 6 - k * 6
            c.rect(cx - r * 0.45, yy - 2.2, cx + r * 0.45, yy, fill=(70, 76, 86),
                   outline=None)


def label_plate(c, x0, y0, x1, y1, text="VELTRIX"):
    c.rect(x0, y0, x1, y1, fill=NAVY, outline=INK, radius=1.5)
    size = min((y1 - y0) * 0.62, (x1 - x0) / (len(text) * 0.75))
    c.text((x0 + x1) / 2, (y0 + y1) / 2 + 0.3, text,
           font("DejaVuSans-Bold.ttf", size), fill=(255, 255, 255), anchor="mm")


def screw(c, x, y, r=2.2):
    c.ellipse(x - r, y - r, x + r, y + r, fill=(206, 212, 220))
    c.line([(x - r * 0.6, y - r * 0.6), (x + r * 0.6, y + r * 0.6)], width=c.s(0.6))


def floor_shadow(c, cx, y, rx):
    c.ellipse(cx - rx, y - 2.5, cx + rx, y + 2.5, fill=(226, 230, 236), outline=None)


# ---------------------------------------------------------------------------
# sensors

def draw_stavo():
    c = Canvas(212, 343)
    cx = 106
    floor_shadow(c, cx, 334, 30)
    tube_with_tip(c, cx, 150, 322, 10)
    c.ellipse(cx - 10, 319, cx + 10, 325, fill=(90, 96, 106))  # open tip
    flange(c, cx, 136, 52, 11, 9)
    c.cylinder(cx, 112, 138, 20, 6, CAST)                         # neck
    cable_gland(c, cx + 47, 76, 6.5, +1)
    c.hcyl(cx - 62, cx - 46, 90, 4.5, STEEL)                      # calibration port
    c.cylinder(cx, 38, 112, 48, 13, CAST)                         # head
    c.line([(cx - 48, 52), (cx + 48, 52)])
    c.d.arc(c.box(cx - 48, 39, cx + 48, 65), 0, 180, fill=INK, width=c.lw)  # cover joint
    label_plate(c, cx - 26, 72, cx + 26, 86)
    for sx in (-40, 40):
        screw(c, cx + sx, 46, 2.0)
    return c.save_rgb()


def draw_ruma():
    c = Canvas(210, 343)
    cx = 112
    floor_shadow(c, cx, 336, 26)
    # metal probe with ceramic end piece
    c.cylinder(cx, 160, 262, 9, 2.7, STEEL, top=False)
    c.cylinder(cx, 262, 326, 8, 2.4, CERAMIC, top=False)
    c.grad_rect(cx - 11, 256, cx + 11, 266, STEEL, vertical=True)  # joint collar
    flange(c, cx, 146, 48, 10, 9)
    c.cylinder(cx, 128, 148, 16, 5, STEEL)                         # spool
    # aspirator air supply on the left
    c.line([(8, 40), (8, 100), (30, 100)], fill=(90, 150, 90), width=c.s(3.2))
    c.hcyl(30, 48, 100, 4.6, STEEL)
    c.grad_rect(24, 95, 32, 105, STEEL)                            # union nut
    # calibration gas port
    c.hcyl(160, 176, 112, 4.0, STEEL)
    c.grad_rect(176, 108, 182, 116, STEEL)
    cable_gland(c, 168, 64, 6.0, +1)
    # sensor block housing
    c.box3(50, 36, 170, 128, 9, CAST, radius=4)
    c.line([(50, 52), (170, 52)])
    label_plate(c, 76, 60, 144, 74)
    # cooling fins of the heated block
    for k in range(6):
        yy = 84 + k * 6.5
        c.line([(62, yy), (158, yy)], fill=(120, 134, 152), width=c.s(1.0))
    for sx, sy in ((56, 42), (164, 42), (56, 122), (164, 122)):
        screw(c, sx, sy, 1.9)
    return c.save_rgb()


def draw_talno():
    c = Canvas(204, 337)
    cx = 100
    floor_shadow(c, cx, 330, 28)
    c.cylinder(cx, 158, 276, 11, 3.3, STEEL, top=False)
    # sintered filter at the tip: darker, with a mesh pattern
    c.cylinder(cx, 276, 318, 13, 3.9, DARK, top=False)
    for k in range(7):
        yy = 280 + k * 5.5
        c.line([(cx - 12, yy), (cx + 12, yy)], fill=(150, 156, 166), width=c.s(0.6))
    for k in range(-2, 3):
        c.line([(cx + k * 5, 278), (cx + k * 5, 316)], fill=(150, 156, 166), width=c.s(0.6))
    c.grad_rect(cx - 14, 272, cx + 14, 280, STEEL, vertical=True)  # filter collar
    flange(c, cx, 144, 50, 10, 10)
    c.cylinder(cx, 126, 146, 17, 5, STEEL)
    c.hcyl(20, 36, 104, 4.0, STEEL)                                # calibration port
    c.grad_rect(14, 100, 20, 108, STEEL)
    cable_gland(c, 164, 60, 6.0, +1)
    c.box3(36, 34, 164, 126, 9, CAST, radius=4)
    c.line([(36, 50), (164, 50)])
    label_plate(c, 66, 58, 134, 72)
    # heavy cast ribs on the front of the housing
    for k in range(5):
        xx = 52 + k * 24
        c.grad_rect(xx - 3, 82, xx + 3, 118, CAST)
    for sx, sy in ((42, 40), (158, 40), (42, 120), (158, 120)):
        screw(c, sx, sy, 1.9)
    return c.save_rgb()


def draw_mirel():
    c = Canvas(232, 295)
    cx = 104
    floor_shadow(c, cx, 288, 28)
    # outer tube with a cut-away window showing the removable inner probe
    c.cylinder(cx, 128, 278, 13, 3.9, STEEL, top=False)
    c.rect(cx - 8, 170, cx + 8, 256, fill=(72, 80, 92), outline=INK)
    c.grad_rect(cx - 5, 168, cx + 5, 258, CERAMIC, outline=None)
    c.line([(cx - 5, 168), (cx - 5, 258)], width=c.s(0.7))
    c.line([(cx + 5, 168), (cx + 5, 258)], width=c.s(0.7))
    c.ellipse(cx - 6, 246, cx + 6, 258, fill=(245, 236, 214))     # cell at the tip
    c.ellipse(cx - 13, 274, cx + 13, 282, fill=(90, 96, 106))
    flange(c, cx, 116, 46, 10, 8)
    c.cylinder(cx, 98, 118, 16, 5, STEEL)
    # handle for drawing the inner probe out
    c.line([(cx - 30, 40), (cx - 30, 24), (cx + 30, 24), (cx + 30, 40)],
           fill=INK, width=c.s(4.2))
    c.line([(cx - 30, 40), (cx - 30, 24), (cx + 30, 24), (cx + 30, 40)],
           fill=(206, 212, 220), width=c.s(2.2))
    cable_gland(c, cx + 42, 68, 6.0, +1)
    c.cylinder(cx, 40, 100, 42, 12, CAST)
    c.d.arc(c.box(cx - 42, 41, cx + 42, 65), 0, 180, fill=INK, width=c.lw)
    label_plate(c, cx - 24, 70, cx + 24, 84)
    # arrow: inner probe comes out upward while the outer tube stays
    ax = 190
    c.line([(ax, 250), (ax, 150)], fill=BLUE, width=c.s(2.4))
    c.poly([(ax - 7, 152), (ax + 7, 152), (ax, 138)], fill=BLUE, outline=None)
    c.line([(cx + 14, 250), (ax - 8, 250)], fill=BLUE, width=c.s(0.9))
    return c.save_rgb()


# ---------------------------------------------------------------------------
# control units

def lcd(c, x0, y0, x1, y1, lines):
    c.rect(x0 - 4, y0 - 4, x1 + 4, y1 + 4, fill=(64, 72, 84), radius=2)
    c.grad_rect(x0, y0, x1, y1, [(0.0, (176, 204, 122)), (1.0, (198, 222, 146))],
                vertical=True, outline=(40, 52, 30))
    fnt = font("DejaVuSansMono-Bold.ttf", (y1 - y0) * 0.34)
    h = (y1 - y0) / len(lines)
    for i, s in enumerate(lines):
        c.text(x0 + 5, y0 + h * (i + 0.5), s, fnt, fill=(24, 36, 20), anchor="lm")


def key(c, x, y, r, symbol):
    c.ellipse(x - r, y - r + 1.2, x + r, y + r + 1.2, fill=(120, 130, 144), outline=None)
    c.ellipse(x - r, y - r, x + r, y + r, fill=(232, 236, 242))
    k = r * 0.45
    col = NAVY
    if symbol == "up":
        c.poly([(x - k, y + k * 0.6), (x + k, y + k * 0.6), (x, y - k * 0.8)], fill=col, outline=None)
    elif symbol == "down":
        c.poly([(x - k, y - k * 0.6), (x + k, y - k * 0.6), (x, y + k * 0.8)], fill=col, outline=None)
    elif symbol == "enter":
        c.line([(x + k, y - k), (x + k, y + k * 0.3), (x - k, y + k * 0.3)], fill=col, width=c.s(1.3))
        c.poly([(x - k * 1.2, y + k * 0.3), (x - k * 0.4, y - k * 0.4), (x - k * 0.4, y + k)],
               fill=col, outline=None)
    elif symbol == "esc":
        c.line([(x - k * 0.8, y - k * 0.8), (x + k * 0.8, y + k * 0.8)], fill=col, width=c.s(1.3))
        c.line([(x - k * 0.8, y + k * 0.8), (x + k * 0.8, y - k * 0.8)], fill=col, width=c.s(1.3))
    elif symbol == "menu":
        for dy in (-0.6, 0, 0.6):
            c.line([(x - k, y + dy * k), (x + k, y + dy * k)], fill=col, width=c.s(1.1))
    elif symbol == "cal":
        c.ellipse(x - k, y - k, x + k, y + k, outline=col, width=c.s(1.2))
        c.line([(x, y), (x, y - k * 0.7)], fill=col, width=c.s(1.1))


def led(c, x, y, colour):
    c.ellipse(x - 4, y - 4, x + 4, y + 4, fill=colour, width=c.s(1.0))
    c.ellipse(x - 2, y - 2.4, x, y - 0.6, fill=lerp(colour, (255, 255, 255), 0.6), outline=None)


def controller(w, h, body, disp, lines, keys, glands, leds):
    c = Canvas(w, h)
    x0, y0, x1, y1 = body
    cx = (x0 + x1) / 2
    # wall mounting lugs
    c.grad_rect(cx - 16, y0 - 14, cx + 16, y0 - 2, STEEL, radius=2)
    c.ellipse(cx - 3.5, y0 - 11.5, cx + 3.5, y0 - 4.5, fill=BG)
    for lx in (x0 - 12, x1 - 2):                   # lower lugs beside the cable glands
        c.grad_rect(lx, y1 - 30, lx + 14, y1 - 14, STEEL, radius=2)
        c.ellipse(lx + 3.5, y1 - 25.5, lx + 10.5, y1 - 18.5, fill=BG)
    gy = y1 + 1
    n = len(glands)
    for i, r in enumerate(glands):
        gx = x0 + (x1 - x0) * (i + 1) / (n + 1)
        cable_gland(c, gx, gy, r, 0)
    c.box3(x0, y0, x1, y1, 8, [(0.0, (208, 214, 222)), (0.5, (236, 240, 245)),
                               (1.0, (196, 204, 214))], radius=5)
    c.rect(x0 + 6, y0 + 6, x1 - 6, y1 - 6, outline=(150, 160, 174), radius=4, width=c.s(1.0))
    # brand strip
    c.rect(x0 + 10, y0 + 12, x1 - 10, y0 + 30, fill=NAVY, outline=None, radius=2)
    c.text(cx, y0 + 21.5, "VELTRIX", font("DejaVuSans-Bold.ttf", 11), fill=(255, 255, 255),
           anchor="mm")
    lcd(c, *disp, lines)
    for (kx, ky, sym) in keys:
        key(c, kx, ky, 9.5, sym)
    for (lx, ly, col) in leds:
        led(c, lx, ly, col)
    for sx, sy in ((x0 + 12, y0 + 40), (x1 - 12, y0 + 40), (x0 + 12, y1 - 12), (x1 - 12, y1 - 12)):
        screw(c, sx, sy, 2.4)
    return c.save_rgb()


def draw_controller():
    x0, x1 = 22, 213
    keys = []
    for row, syms in enumerate((("menu", "up", "enter"), ("esc", "down", "cal"))):
        for col, s in enumerate(syms):
            keys.append((72 + col * 46, 190 + row * 34, s))
    return controller(235, 343, (x0, 40, x1, 292), (42, 90, 193, 142),
                      ["O2   3.0 %", "COe  120 ppm"], keys, [6.5, 6.5, 6.5, 6.5],
                      [(50, 160, (70, 200, 90)), (62, 160, (235, 180, 40)),
                       (74, 160, (220, 60, 50))])


def draw_mirel_controller():
    keys = [(48 + i * 40, 198, s) for i, s in enumerate(("menu", "up", "down", "enter"))]
    return controller(216, 278, (20, 36, 196, 232), (38, 84, 178, 132),
                      ["O2   3.0 %", "CELL OK"], keys, [6.5, 6.5],
                      [(46, 152, (70, 200, 90)), (58, 152, (220, 60, 50))])


# ---------------------------------------------------------------------------
# emblem, logo and icon

FLAME_OUTER = [(0.50, 0.00), (0.80, 0.06), (0.96, 0.26), (0.95, 0.48), (0.86, 0.64),
               (0.84, 0.80), (0.70, 0.70), (0.62, 0.86), (0.50, 1.00), (0.42, 0.80),
               (0.28, 0.64), (0.14, 0.74), (0.07, 0.52), (0.05, 0.30), (0.20, 0.06)]
FLAME_INNER = [(0.50, 0.03), (0.70, 0.10), (0.78, 0.28), (0.72, 0.46), (0.60, 0.58),
               (0.54, 0.70), (0.44, 0.52), (0.32, 0.40), (0.26, 0.24), (0.32, 0.09)]


def spline(points, steps=12):
    """Closed Catmull-Rom curve through the points."""
    out = []
    n = len(points)
    for i in range(n):
        p0, p1, p2, p3 = (points[(i + k - 1) % n] for k in range(4))
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[a] + (-p0[a] + p2[a]) * t
                                    + (2 * p0[a] - 5 * p1[a] + 4 * p2[a] - p3[a]) * t2
                                    + (-p0[a] + 3 * p1[a] - 3 * p2[a] + p3[a]) * t3)
                             for a in range(2)))
    return out


def flame(d, cx, base, w, h, outer, inner):
    """Flame standing on (cx, base); d draws in raw (already scaled) pixels."""
    for pts, fill in ((FLAME_OUTER, outer), (FLAME_INNER, inner)):
        d.polygon([(cx + (x - 0.5) * w, base - y * h) for x, y in spline(pts)], fill=fill)


def icon_master(size=256):
    """Flame over a short stack; transparent background."""
    img = Image.new("RGBA", (size * S, size * S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    u = size * S / 32.0                                    # one 32-px icon pixel
    # stack
    d.polygon([(11 * u, 30.5 * u), (21 * u, 30.5 * u), (19.6 * u, 18 * u), (12.4 * u, 18 * u)],
              fill=NAVY)
    d.rectangle([10.6 * u, 16.4 * u, 21.4 * u, 19 * u], fill=NAVY)
    d.rectangle([12.6 * u, 22 * u, 19.4 * u, 23.6 * u], fill=(120, 170, 230))
    d.rectangle([12.2 * u, 26 * u, 19.8 * u, 27.6 * u], fill=(120, 170, 230))
    # flame above the stack
    flame(d, 16 * u, 17 * u, 17 * u, 16.5 * u, FLAME_RED, FLAME_YELLOW)
    return img.resize((size, size), Image.LANCZOS)


def draw_logo():
    w, h = 644, 101
    c = Canvas(w, h, bg=(255, 255, 255))
    # emblem: rounded navy tile with the flame
    c.rect(8, 8, 93, 93, fill=NAVY, outline=None, radius=14)
    flame(c.d, c.s(50.5), c.s(84), c.s(58), c.s(68), FLAME_RED, FLAME_YELLOW)
    size = 70
    while True:
        fk = font("DejaVuSans-Bold.ttf", size)
        k_w = c.d.textlength("KORVEX", font=fk) / S
        v_w = c.d.textlength("Veltrix", font=fk) / S
        if 112 + k_w + 44 + v_w <= w - 8:
            break
        size -= 1
    c.text(112, 52, "KORVEX", fk, fill=NAVY, anchor="lm")
    kx = 112 + k_w
    c.rect(kx + 17, 18, kx + 23, 84, fill=BLUE, outline=None)
    c.text(kx + 40, 52, "Veltrix", fk, fill=BLUE, anchor="lm")
    return c.save_rgb()


# ---------------------------------------------------------------------------
# writers

def blend_palette(keys, pairs):
    """Key colours plus the in-between shades that smooth edges need."""
    pal = list(keys)
    for a, b, t in pairs:
        pal.append(lerp(a, b, t))
    return pal


def to_fixed_palette(rgb, pal):
    pimg = Image.new("P", (1, 1))
    flat = []
    for col in pal:
        flat += list(col)
    pimg.putpalette(flat + [0] * (768 - len(flat)))
    q = rgb.quantize(palette=pimg, dither=Image.Dither.NONE)
    return q, list(pal)


LOGO_PALETTE = blend_palette(
    [WHITE, NAVY, BLUE, FLAME_RED, FLAME_YELLOW],
    [(WHITE, NAVY, 0.25), (WHITE, NAVY, 0.5), (WHITE, NAVY, 0.75),
     (WHITE, BLUE, 0.33), (WHITE, BLUE, 0.66), (NAVY, FLAME_RED, 0.5),
     (FLAME_RED, FLAME_YELLOW, 0.5), (NAVY, FLAME_YELLOW, 0.5), (NAVY, BLUE, 0.5),
     (NAVY, FLAME_RED, 0.25), (NAVY, FLAME_RED, 0.75)])

# entry 0 stays black for the icon's transparent pixels
ICON_PALETTE = blend_palette(
    [(0, 0, 0), WHITE, NAVY, LIGHT_BLUE, FLAME_RED, FLAME_YELLOW],
    [(WHITE, NAVY, 0.33), (WHITE, NAVY, 0.66), (WHITE, FLAME_RED, 0.33),
     (WHITE, FLAME_RED, 0.66), (FLAME_RED, FLAME_YELLOW, 0.5), (NAVY, LIGHT_BLUE, 0.5),
     (NAVY, FLAME_RED, 0.5), (NAVY, FLAME_YELLOW, 0.5), (WHITE, FLAME_YELLOW, 0.5),
     (WHITE, LIGHT_BLUE, 0.5)])


def to_palette(rgb, colours):
    q = rgb.quantize(colors=colours, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    pal = q.getpalette()[:colours * 3]
    pal += [0] * (colours * 3 - len(pal))
    return q, [tuple(pal[i * 3:i * 3 + 3]) for i in range(colours)]


def rle8_encode(rows):
    """Encoded-mode RLE8: (count, index) pairs, end-of-line after each row,
    end-of-bitmap after the last.  rows are given bottom row first."""
    out = bytearray()
    for n, row in enumerate(rows):
        i = 0
        while i < len(row):
            v = row[i]
            j = i + 1
            while j < len(row) and row[j] == v and j - i < 255:
                j += 1
            out += bytes((j - i, v))
            i = j
        out += b"\x00\x01" if n == len(rows) - 1 else b"\x00\x00"
    return bytes(out)


def bmp_bytes(indexed, palette, bits, rle=False):
    w, h = indexed.size
    px = list(indexed.getdata())
    rows = [px[y * w:(y + 1) * w] for y in range(h - 1, -1, -1)]   # bottom-up
    if rle:
        assert bits == 8
        data = rle8_encode(rows)
        compression = 1
    else:
        stride = ((w * bits + 31) // 32) * 4
        data = bytearray()
        for row in rows:
            if bits == 8:
                line = bytes(row)
            else:
                line = bytes(((row[i] << 4) | (row[i + 1] if i + 1 < w else 0))
                             for i in range(0, w, 2))
            data += line + b"\x00" * (stride - len(line))
        data = bytes(data)
        compression = 0
    ncol = 1 << bits
    assert len(palette) == ncol
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, compression, len(data),
                       2835, 2835, ncol, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + pal + data


def ico_bytes(rgba):
    """32 x 32, 16 colours, with AND mask."""
    w, h = rgba.size
    alpha = rgba.getchannel("A")
    flat = Image.new("RGB", rgba.size, (255, 255, 255))
    flat.paste(rgba, (0, 0), rgba)
    # entry 0 is black and used only for the transparent pixels, so the XOR
    # part leaves the screen untouched where the AND mask lets it through
    q, pal = to_fixed_palette(flat, ICON_PALETTE[1:])
    pal = [(0, 0, 0)] + pal
    px = [p + 1 for p in q.getdata()]
    opaque = [a >= 128 for a in alpha.getdata()]
    xor = bytearray()
    andm = bytearray()
    for y in range(h - 1, -1, -1):
        row = [px[y * w + x] if opaque[y * w + x] else 0 for x in range(w)]
        xor += bytes(((row[i] << 4) | row[i + 1]) for i in range(0, w, 2))
        bits = 0
        line = bytearray()
        for x in range(w):
            bits = (bits << 1) | (0 if opaque[y * w + x] else 1)
            if x % 8 == 7:
                line.append(bits)
                bits = 0
        line += b"\x00" * ((-len(line)) % 4)
        andm += line
    palb = b"".join(bytes((b, g, r, 0)) for r, g, b in pal)
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 0)
    body = info + palb + bytes(xor) + bytes(andm)
    direntry = struct.pack("<BBBBHHII", w, h, 16, 0, 1, 4, len(body), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + direntry + body


def main():
    preview = None
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    os.makedirs(OUT, exist_ok=True)
    jobs = [
        ("stavo_sensor.bmp", draw_stavo, 8, False),
        ("ruma_sensor.bmp", draw_ruma, 8, False),
        ("controller.bmp", draw_controller, 8, False),
        ("talno_sensor.bmp", draw_talno, 8, True),
        ("mirel_sensor.bmp", draw_mirel, 8, True),
        ("mirel_controller.bmp", draw_mirel_controller, 8, True),
        ("logo.bmp", draw_logo, 4, False),
    ]
    for name, fn, bits, rle in jobs:
        rgb = fn()
        if bits == 4:
            q, pal = to_fixed_palette(rgb, LOGO_PALETTE)
        else:
            q, pal = to_palette(rgb, 1 << bits)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(bmp_bytes(q, pal, bits, rle))
        if preview:
            q.convert("RGB").save(os.path.join(preview, name[:-4] + ".png"))
    big = icon_master(256)
    small = big.resize((32, 32), Image.LANCZOS)
    big.save(os.path.join(OUT, "icon-256.png"), optimize=True)
    small.save(os.path.join(OUT, "icon.png"), optimize=True)
    with open(os.path.join(OUT, "icon.ico"), "wb") as f:
        f.write(ico_bytes(small))
    if preview:
        small.resize((128, 128), Image.NEAREST).save(os.path.join(preview, "icon32x4.png"))


if __name__ == "__main__":
    main()
