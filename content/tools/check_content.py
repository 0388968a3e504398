#!/usr/bin/python3
"""Check the shipped text and pictures before they go into the resources.

The windows show these files as they are: the text is decoded as
Windows-1252 and split on LF, the sheets sit in fixed-width memos and the
bitmaps are loaded by the BMP reader, so any slip here shows up as a
clipped line, a wrong character or a missing picture.

    /usr/bin/python3 content/tools/check_content.py              check the files
    /usr/bin/python3 content/tools/check_content.py --self-test  show that broken
                                                                 copies are caught

Exit status 0 when everything passes, 1 otherwise.
"""

import os
import re
import struct
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

DEG, ORD, PLUSMINUS, TAB = 0xB0, 0xBA, 0xB1, 0x09

CONTROL_UNIT_HEADINGS = ["Display", "Recorder Output", "Alarms", "Diagnostics",
                         "Communications", "Environment", "System Compliance", "Enclosure",
                         "Calibration", "Power Requirements"]
SENSOR_COMMON = ["Principle of Operation", "Display Range", "Output Range", "Accuracy",
                 "Response"]
SENSOR_CLOSE_COUPLED_TAIL = ["Flue Gas Temperatures/Probes", "Probe Lengths",
                             "Max. Sample Dewpoint", "Sample Pressure", "Environment",
                             "Enclosure", "Power Requirements", "Power Dissipation",
                             "Calibration Gas Requirements"]

# name, path, lines, max width, required bytes, tabs allowed, headings in order
TEXTS = [
    ("stavo sheet", "sheets/stavo.txt", 157, 48, (DEG, ORD, PLUSMINUS), "none",
     CONTROL_UNIT_HEADINGS + ["SENSOR"] + SENSOR_COMMON
     + ["Flue Gas Temperature", "Sample Pressure", "Environment", "Enclosure",
        "Power Requirements", "Calibration Gas Requirements"]),
    ("ruma sheet", "sheets/ruma.txt", 193, 48, (DEG, ORD, PLUSMINUS), "lead",
     CONTROL_UNIT_HEADINGS + SENSOR_COMMON + ["Aspirator Air Requirements"]
     + SENSOR_CLOSE_COUPLED_TAIL),
    ("talno sheet", "sheets/talno.txt", 191, 48, (DEG, ORD, PLUSMINUS), "none",
     CONTROL_UNIT_HEADINGS + ["SENSOR"] + SENSOR_COMMON + SENSOR_CLOSE_COUPLED_TAIL),
    ("mirel sheet", "sheets/mirel.txt", 122, 48, (DEG, ORD, PLUSMINUS), "none",
     ["Display", "Recorder Output", "Alarms", "Diagnostics", "Environment", "Enclosure",
      "Calibration", "Power Requirements", "System Compliance"]
     + SENSOR_COMMON + ["Max Flue Gas Temperature", "Environment", "Compliance", "Enclosure",
                        "Calibration Gas Requirements"]),
    ("theory essay", "theory.txt", 37, 80, (ORD,), "none", ["Veltrix Flue Gas Analyzers"]),
    ("efficiency note", "efficiency_note.txt", 7, 85, (), "none", []),
    ("assumptions", "assumptions.txt", 25, 75, (), "assumptions", ["Assumptions:"]),
]

# phrases each text must contain (after joining lines with blanks)
PHRASES = {
    "sheets/stavo.txt": ["zirconium-oxide", "remote calibration unit"],
    "sheets/ruma.txt": ["zirconium-oxide", "catalytic bead", "ceramic probe",
                        "remote calibration unit"],
    "sheets/talno.txt": ["zirconium-oxide", "catalytic bead", "filter", "ceramic",
                         "remote calibration unit"],
    "sheets/mirel.txt": ["inner probe", "outer tube"],
    "theory.txt": ["QZR-RUMA", "QZR-TALNO", "tramp air", "NOx", "RS-485",
                   "zirconium oxide", "catalytic bead"],
    "efficiency_note.txt": ["Veltrix Efficiency Calculations program", "PTC 4.1",
                            "Input-Output Method", "Efficiency = Heat Output / Heat Input",
                            "ultimate analysis", "firing rate"],
    "assumptions.txt": ["wet basis", "60 deg F", "67% CO and 33% H2", "1000 BTU/cu. ft.",
                        "140000 BTU/U.S. Gallon", "150000 BTU/U.S. Gallon", "12,860 BTU/lb.",
                        "33475 BTU/hr.", "970000 BTU/hr.", "3.7853 L", ".454 kg", "1000 kg",
                        "1.05504 kJ", "2.326 kJ/kg", "3600 kJ", "3412.2 Btu"],
}

# placeholder words that have no place in shipped text
FORBIDDEN = [r"\btodo\b", r"\btbd\b", r"lorem"]

# line numbers (0-based) that must be empty in the essay; all others must not be
ESSAY_EMPTY = {6, 11, 18, 20, 27, 32}
ESSAY_HEADING_LINE = 19

# name, path, width, height, bits, compression (0 = BI_RGB, 1 = BI_RLE8)
BITMAPS = [
    ("stavo sensor", "pictures/stavo_sensor.bmp", 212, 343, 8, 0),
    ("ruma sensor", "pictures/ruma_sensor.bmp", 210, 343, 8, 0),
    ("controller", "pictures/controller.bmp", 235, 343, 8, 0),
    ("talno sensor", "pictures/talno_sensor.bmp", 204, 337, 8, 1),
    ("mirel sensor", "pictures/mirel_sensor.bmp", 232, 295, 8, 1),
    ("mirel controller", "pictures/mirel_controller.bmp", 216, 278, 8, 1),
    ("logo", "pictures/logo.bmp", 644, 101, 4, 0),
]
PNGS = [("icon", "pictures/icon.png", 32, 32), ("large icon", "pictures/icon-256.png", 256, 256)]
ICON = "pictures/icon.ico"

MIN_COLOURS_USED = 8   # a picture with fewer is a placeholder, not a drawing


# ---------------------------------------------------------------------------
# text

def check_text(data, name, lines_wanted, width, required, tabs, headings, path):
    errs = []
    try:
        text = data.decode("cp1252")
    except UnicodeDecodeError as e:
        return ["%s: not valid Windows-1252 (%s)" % (name, e)]
    if any(b > 0x7F for b in data):
        try:
            data.decode("utf-8")
            errs.append("%s: encoded as UTF-8, not Windows-1252" % name)
        except UnicodeDecodeError:
            pass
    if b"\r" in data:
        errs.append("%s: contains CR; line ends must be LF only" % name)
    if not data.endswith(b"\n"):
        errs.append("%s: last line has no line end" % name)
    if data.endswith(b"\n\n"):
        errs.append("%s: ends with an empty line" % name)
    n = data.count(b"\n")
    if n != lines_wanted:
        errs.append("%s: %d lines, want %d" % (name, n, lines_wanted))
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for i, line in enumerate(lines, 1):
        if len(line) > width:
            errs.append("%s line %d: %d characters, at most %d" % (name, i, len(line), width))
        if line != line.rstrip(" \t"):
            errs.append("%s line %d: trailing blanks" % (name, i))
        for ch in line:
            if ord(ch) < 0x20 and ch != "\t" or ord(ch) == 0x7F:
                errs.append("%s line %d: control character 0x%02X" % (name, i, ord(ch)))
    for b in required:
        if bytes((b,)) not in data:
            errs.append("%s: character 0x%02X is not used" % (name, b))
    if lines and lines[0] == "":
        errs.append("%s: first line is empty" % name)
    for i in range(1, len(lines)):
        if lines[i] == "" and lines[i - 1] == "":
            errs.append("%s line %d: two empty lines in a row" % (name, i + 1))

    tab_lines = [i for i, l in enumerate(lines) if "\t" in l]
    if tabs == "none" and tab_lines:
        errs.append("%s: tab character on line %d" % (name, tab_lines[0] + 1))
    if tabs == "lead":
        led = [i for i in tab_lines if lines[i].startswith("\t")]
        if len(led) < 3:
            errs.append("%s: needs several lines starting with a tab, found %d"
                        % (name, len(led)))
        inner = [i for i in tab_lines if "\t" in lines[i].lstrip("\t")]
        if inner:
            errs.append("%s line %d: tab inside the line" % (name, inner[0] + 1))
    if tabs == "assumptions":
        errs += check_assumptions(lines, name)

    pos = 0
    for h in headings:
        try:
            pos = lines.index(h, pos) + 1
        except ValueError:
            errs.append("%s: heading '%s' missing or out of order" % (name, h))
    joined = " ".join(lines)
    for p in PHRASES.get(path, []):
        if p not in joined:
            errs.append("%s: does not mention '%s'" % (name, p))
    for pat in FORBIDDEN:
        m = re.search(pat, joined, re.IGNORECASE)
        if m:
            errs.append("%s: unwanted word '%s'" % (name, m.group(0)))
    if path == "theory.txt":
        errs += check_essay(lines, name)
    return errs


def check_essay(lines, name):
    errs = []
    for i, line in enumerate(lines):
        if (line == "") != (i in ESSAY_EMPTY):
            errs.append("%s line %d: should %sbe empty" % (name, i + 1,
                                                         "" if i in ESSAY_EMPTY else "not "))
    if len(lines) > ESSAY_HEADING_LINE and lines[ESSAY_HEADING_LINE] != "Veltrix Flue Gas Analyzers":
        errs.append("%s: heading line is '%s'" % (name, lines[ESSAY_HEADING_LINE]))
    return errs


def check_assumptions(lines, name):
    errs = []
    numbered = [(i, int(m.group(1))) for i, l in enumerate(lines)
                for m in [re.match(r"(\d+)\.[ \t]", l)] if m]
    if [n for _, n in numbered] != list(range(1, 9)):
        errs.append("%s: items numbered %s, want 1. to 8." % (name, [n for _, n in numbered]))
        return errs
    starts = dict((n, i) for i, n in numbered)
    for i, line in enumerate(lines[1:], 1):
        if i not in starts.values() and not line[:1] in (" ", "\t"):
            errs.append("%s line %d: continuation is not indented" % (name, i + 1))
    eight = starts[8]
    tabbed = {eight, eight + 1, eight + 2, eight + 3, eight + 4}
    for i, line in enumerate(lines):
        has = "\t" in line
        if i in tabbed and not has:
            errs.append("%s line %d: needs a tab" % (name, i + 1))
        if i not in tabbed and has:
            errs.append("%s line %d: tab not expected" % (name, i + 1))
    if len(lines) != eight + 8:
        errs.append("%s: item 8 should have seven value lines" % name)
    return errs


# ---------------------------------------------------------------------------
# pictures

def decode_rle8(data, w, h, ncol):
    """Decode BI_RLE8 fully; return (pixel count, indices used) or raise ValueError."""
    x = y = 0
    count = 0
    used = set()
    i = 0
    while True:
        if i + 1 >= len(data):
            raise ValueError("data ends without end-of-bitmap")
        a, b = data[i], data[i + 1]
        i += 2
        if a > 0:
            if x + a > w or y >= h:
                raise ValueError("run passes the end of row %d" % y)
            x += a
            count += a
            used.add(b)
        elif b == 0:
            if x != w:
                raise ValueError("row %d has %d pixels, want %d" % (y, x, w))
            x, y = 0, y + 1
        elif b == 1:
            if x != w or y != h - 1:
                raise ValueError("end of bitmap at row %d column %d" % (y, x))
            if i != len(data):
                raise ValueError("%d bytes after end of bitmap" % (len(data) - i))
            y += 1
            break
        elif b == 2:
            raise ValueError("delta escape leaves pixels undefined")
        else:
            if i + b > len(data) or x + b > w:
                raise ValueError("absolute run passes the end of the row or data")
            used.update(data[i:i + b])
            x += b
            count += b
            i += b + (b & 1)
    if max(used, default=0) >= ncol:
        raise ValueError("colour index %d beyond the palette" % max(used))
    return count, used


def check_bmp(data, name, w, h, bits, compression):
    errs = []
    if len(data) < 54 or data[:2] != b"BM":
        return ["%s: not a BMP file" % name]
    fsize, _, _, offset = struct.unpack_from("<IHHI", data, 2)
    (isize, bw, bh, planes, bcount, comp, simage, _, _, clrused,
     _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    if fsize != len(data):
        errs.append("%s: header says %d bytes, file has %d" % (name, fsize, len(data)))
    if isize != 40:
        errs.append("%s: info header is %d bytes, want 40 (BITMAPINFOHEADER)" % (name, isize))
    if (bw, bh) != (w, h):
        errs.append("%s: %d x %d, want %d x %d%s" % (name, bw, bh, w, h,
                                                    " (top-down)" if bh < 0 else ""))
    if planes != 1:
        errs.append("%s: %d planes" % (name, planes))
    if bcount != bits:
        errs.append("%s: %d bits per pixel, want %d" % (name, bcount, bits))
    if comp != compression:
        errs.append("%s: compression %d, want %d" % (name, comp, compression))
    ncol = clrused or (1 << bcount)
    if not 0 < ncol <= (1 << bits):
        errs.append("%s: %d palette entries" % (name, ncol))
    if offset != 14 + isize + 4 * ncol:
        errs.append("%s: pixel data at %d, palette ends at %d" % (name, offset,
                                                                14 + isize + 4 * ncol))
    if errs:
        return errs
    pixels = data[offset:]
    if simage != len(pixels):
        errs.append("%s: biSizeImage %d, pixel data is %d bytes" % (name, simage, len(pixels)))
    if compression == 1:
        try:
            count, used = decode_rle8(pixels, w, h, ncol)
        except ValueError as e:
            return errs + ["%s: RLE data: %s" % (name, e)]
        if count != w * h:
            errs.append("%s: RLE decodes to %d pixels, want %d" % (name, count, w * h))
    else:
        stride = ((w * bits + 31) // 32) * 4
        if len(pixels) != stride * h:
            return errs + ["%s: %d bytes of pixels, want %d" % (name, len(pixels), stride * h)]
        used = set()
        for y in range(h):
            row = pixels[y * stride:y * stride + (w * bits + 7) // 8]
            if bits == 8:
                used.update(row)
            else:
                for byte in row:
                    used.update((byte >> 4, byte & 15))
        if max(used) >= ncol:
            errs.append("%s: colour index %d beyond the palette" % (name, max(used)))
    if len(used) < MIN_COLOURS_USED:
        errs.append("%s: only %d colours used; looks like a placeholder" % (name, len(used)))
    return errs


def check_png(data, name, w, h):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return ["%s: not a PNG file" % name]
    pw, ph = struct.unpack_from(">II", data, 16)
    if (pw, ph) != (w, h):
        return ["%s: %d x %d, want %d x %d" % (name, pw, ph, w, h)]
    return []


def check_ico(data, name="icon.ico"):
    if len(data) < 6 + 16 + 40:
        return ["%s: too short" % name]
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if (reserved, kind, count) != (0, 1, 1):
        return ["%s: header %s, want one icon image" % (name, (reserved, kind, count))]
    ew, eh, ecol, _, _, ebits, esize, eoff = struct.unpack_from("<BBBBHHII", data, 6)
    errs = []
    if (ew, eh) != (32, 32):
        errs.append("%s: %d x %d, want 32 x 32" % (name, ew, eh))
    if ecol != 16 or ebits != 4:
        errs.append("%s: %d colours / %d bits, want 16 / 4" % (name, ecol, ebits))
    if eoff + esize != len(data):
        errs.append("%s: image size %d at %d does not fill the file" % (name, esize, eoff))
    if errs:
        return errs
    isize, bw, bh, _, bcount, comp = struct.unpack_from("<IiiHHI", data, eoff)
    if (isize, bw, bh, bcount, comp) != (40, 32, 64, 4, 0):
        return ["%s: bitmap header %s" % (name, (isize, bw, bh, bcount, comp))]
    xor = 16 * 32
    andm = 4 * 32
    if esize != 40 + 16 * 4 + xor + andm:
        errs.append("%s: %d bytes of image, want %d with AND mask"
                    % (name, esize, 40 + 64 + xor + andm))
    else:
        mask = data[eoff + 40 + 64 + xor:]
        if mask.count(0) == len(mask) or mask.count(255) == len(mask):
            errs.append("%s: AND mask is uniform; the icon has no shape" % name)
    return errs


# ---------------------------------------------------------------------------

def read(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


def run_all(reader):
    errs = []
    for name, path, n, width, req, tabs, heads in TEXTS:
        try:
            errs += check_text(reader(path), name, n, width, req, tabs, heads, path)
        except OSError as e:
            errs.append("%s: %s" % (name, e))
    for name, path, w, h, bits, comp in BITMAPS:
        try:
            errs += check_bmp(reader(path), name, w, h, bits, comp)
        except OSError as e:
            errs.append("%s: %s" % (name, e))
    for name, path, w, h in PNGS:
        try:
            errs += check_png(reader(path), name, w, h)
        except OSError as e:
            errs.append("%s: %s" % (name, e))
    try:
        errs += check_ico(reader(ICON))
    except OSError as e:
        errs.append("icon: %s" % e)
    return errs


def _set_bytes(data, at, new):
    return data[:at] + new + data[at + len(new):]


# path, what is broken, how; each broken copy must give at least one error
MUTATIONS = [
    ("sheets/stavo.txt", "one line too many", lambda d: d + b"Extra line.\n"),
    ("sheets/stavo.txt", "trailing empty line", lambda d: d + b"\n"),
    ("sheets/stavo.txt", "no final line end", lambda d: d[:-1]),
    ("sheets/stavo.txt", "CRLF line ends", lambda d: d.replace(b"\n", b"\r\n")),
    ("sheets/stavo.txt", "tab in a sheet without tabs", lambda d: d.replace(b"\nDisplay\n", b"\n\tDisplay\n", 1)),
    ("sheets/stavo.txt", "degree sign missing", lambda d: d.replace(b"\xb0", b"o")),
    ("sheets/talno.txt", "ordinal sign missing", lambda d: d.replace(b"\xba", b"\xb0")),
    ("sheets/mirel.txt", "plus-minus missing", lambda d: d.replace(b"\xb1", b"+/-")),
    ("sheets/ruma.txt", "tab-led lines gone", lambda d: d.replace(b"\n\t", b"\n  ")),
    ("sheets/ruma.txt", "line too wide", lambda d: d.replace(b"\nDisplay\n", b"\nDisplay" + b"x" * 48 + b"\n", 1)),
    ("sheets/ruma.txt", "UTF-8 instead of cp1252", lambda d: d.decode("cp1252").encode("utf-8")),
    ("sheets/ruma.txt", "trailing blank", lambda d: d.replace(b"\nAlarms\n", b"\nAlarms \n", 1)),
    ("sheets/talno.txt", "heading renamed", lambda d: d.replace(b"\nPower Dissipation\n", b"\nPower Use\n")),
    ("sheets/stavo.txt", "control character", lambda d: d.replace(b"\nAlarms\n", b"\nAlarms\x07\n", 1)),
    ("sheets/stavo.txt", "double empty line", lambda d: d.replace(b"\n\nSENSOR\n", b"\n\n\nSENSOR\n").replace(b"\nabout 30 minutes.\n", b"\n", 1)),
    ("sheets/mirel.txt", "unwanted word", lambda d: d.replace(b"\nAlarms\n", b"\nAlarms TBD\n", 1)),
    ("theory.txt", "heading changed", lambda d: d.replace(b"Veltrix Flue Gas Analyzers", b"Veltrix Analyzers")),
    ("theory.txt", "block boundary moved", lambda d: d.replace(b"\n\nVeltrix Flue", b"\nVeltrix Flue", 1).replace(b"Analyzers\n\n", b"Analyzers\n\n\n", 1)),
    ("theory.txt", "no ordinal sign", lambda d: d.replace(b"\xba", b" deg ")),
    ("efficiency_note.txt", "program name wrong", lambda d: d.replace(b"Calculations program", b"Calculator")),
    ("assumptions.txt", "tab dropped from item 8", lambda d: d.replace(b"8.\t", b"8. ")),
    ("assumptions.txt", "item renumbered", lambda d: d.replace(b"\n5. ", b"\n6. ")),
    ("assumptions.txt", "value changed", lambda d: d.replace(b"33475", b"33479")),
    ("pictures/talno_sensor.bmp", "RLE end-of-bitmap cut off", lambda d: d[:-2]),
    ("pictures/talno_sensor.bmp", "RLE run too long", lambda d: _set_bytes(d, struct.unpack_from("<I", d, 10)[0], bytes((255,)))),
    ("pictures/mirel_sensor.bmp", "wrong compression", lambda d: _set_bytes(d, 30, struct.pack("<I", 0))),
    ("pictures/controller.bmp", "wrong width", lambda d: _set_bytes(d, 18, struct.pack("<i", 236))),
    ("pictures/controller.bmp", "top-down rows", lambda d: _set_bytes(d, 22, struct.pack("<i", -343))),
    ("pictures/logo.bmp", "wrong depth", lambda d: _set_bytes(d, 28, struct.pack("<H", 8))),
    ("pictures/ruma_sensor.bmp", "biSizeImage wrong", lambda d: _set_bytes(d, 34, struct.pack("<I", 0))),
    ("pictures/stavo_sensor.bmp", "flat placeholder", lambda d: d[:struct.unpack_from("<I", d, 10)[0]] + bytes(len(d) - struct.unpack_from("<I", d, 10)[0])),
    ("pictures/stavo_sensor.bmp", "file truncated", lambda d: d[:-100]),
    ("pictures/icon.ico", "AND mask missing", lambda d: d[:-128]),
    ("pictures/icon-256.png", "wrong size", lambda d: _set_bytes(d, 16, struct.pack(">II", 128, 128))),
]


def self_test():
    """Break one file at a time in memory and make sure the checks notice."""
    failures = 0
    for path, what, mutate in MUTATIONS:
        def reader(p, path=path, mutate=mutate):
            d = read(p)
            return mutate(d) if p == path else d
        original = read(path)
        if mutate(original) == original:
            print("SELF-TEST: '%s' did not change %s" % (what, path))
            failures += 1
            continue
        if not run_all(reader):
            print("SELF-TEST: '%s' in %s was not caught" % (what, path))
            failures += 1
    print("self-test: %d of %d broken copies caught" % (len(MUTATIONS) - failures, len(MUTATIONS)))
    return failures


def main():
    errs = run_all(read)
    for e in errs:
        print(e)
    if "--self-test" in sys.argv[1:]:
        if errs:
            print("self-test needs clean files first")
            return 1
        if self_test():
            return 1
    if errs:
        print("%d problem(s)" % len(errs))
        return 1
    print("content OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
