"""Text measurement for the content: advance widths read from the game's own
font files (the TrueType 'cmap', 'hmtx', 'hhea' and 'head' tables), so that a
sign's text is checked against its board before the game ever draws it.

Sizes are em heights in world units, as in a sprite's text shape; widths
leave kerning out (a few hundredths of an em at most).
"""
import os
import struct

FONT_DIR = "/usr/share/fonts/truetype"
FONT_FILES = {
    "DejaVuSans": "dejavu/DejaVuSans.ttf",
    "DejaVuSans-Bold": "dejavu/DejaVuSans-Bold.ttf",
}


class FitError(Exception):
    """A text that cannot fit its box even at the smallest size allowed."""


class _Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        num = struct.unpack(">H", data[4:6])[0]
        tables = {}
        for i in range(num):
            tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = (off, length)
        self.units = struct.unpack(">H", data[tables["head"][0] + 18:tables["head"][0] + 20])[0]
        hhea = tables["hhea"][0]
        ascender, descender, gap = struct.unpack(">hhh", data[hhea + 4:hhea + 10])
        self.line = (ascender - descender + gap) / self.units
        metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        hmtx = tables["hmtx"][0]
        self.advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(metrics)]
        self.cmap = self._cmap(data, tables["cmap"][0])

    @staticmethod
    def _cmap(data, base):
        count = struct.unpack(">H", data[base + 2:base + 4])[0]
        for i in range(count):
            platform, encoding, off = struct.unpack(">HHI", data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack(">H", data[sub:sub + 2])[0] == 4:
                seg2 = struct.unpack(">H", data[sub + 6:sub + 8])[0]
                ends = struct.unpack(">%dH" % (seg2 // 2), data[sub + 14:sub + 14 + seg2])
                starts_at = sub + 16 + seg2
                starts = struct.unpack(">%dH" % (seg2 // 2), data[starts_at:starts_at + seg2])
                deltas = struct.unpack(">%dh" % (seg2 // 2), data[starts_at + seg2:starts_at + 2 * seg2])
                ranges_at = starts_at + 2 * seg2
                ranges = struct.unpack(">%dH" % (seg2 // 2), data[ranges_at:ranges_at + seg2])
                return (data, ends, starts, deltas, ranges, ranges_at)
        raise ValueError("no Unicode cmap")

    def glyph(self, cp):
        data, ends, starts, deltas, ranges, ranges_at = self.cmap
        for i, end in enumerate(ends):
            if cp > end:
                continue
            if cp < starts[i]:
                return 0
            if ranges[i] == 0:
                return (cp + deltas[i]) & 0xFFFF
            at = ranges_at + 2 * i + ranges[i] + 2 * (cp - starts[i])
            g = struct.unpack(">H", data[at:at + 2])[0]
            return (g + deltas[i]) & 0xFFFF if g else 0
        return 0

    def advance(self, cp):
        g = self.glyph(cp)
        return self.advances[min(g, len(self.advances) - 1)] / self.units


_fonts = {}


def _font(name):
    if name not in _fonts:
        _fonts[name] = _Font(os.path.join(FONT_DIR, FONT_FILES[name]))
    return _fonts[name]


def width(text, size, font="DejaVuSans-Bold"):
    """The width of one line of `text` at em height `size`."""
    f = _font(font)
    return sum(f.advance(ord(c)) for c in text) * size


def line_height(size, font="DejaVuSans-Bold"):
    return _font(font).line * size


def fitted_size(text, size, box, floor, font="DejaVuSans-Bold", what="text"):
    """The size the game draws `text` at in a box (w, h): `size` when it fits,
    else the largest that does, never below `floor`. Raises FitError when even
    the floor is too big: such content is refused, not shipped overflowing."""
    w, h = box
    need = max(width(text, size, font) / w, line_height(size, font) / h)
    if need <= 1:
        return size
    fitted = size / need
    if fitted < floor:
        raise FitError("%s \"%s\" needs %.2f x %.2f at the smallest size %.2f; its box is %.2f x %.2f" % (
            what, text, width(text, floor, font), line_height(floor, font), floor, w, h))
    return fitted
