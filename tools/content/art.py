"""Shape helpers for the vector sprite library (engine/render/sprite.h format)."""
import json
import math

import fontfit

# ---- palette -------------------------------------------------------------
INK = "#3B2F4A"        # outlines
INK_SOFT = "#3B2F4A99"
WHITE = "#FFFFFF"
CREAM = "#FFF6E0"
RED = "#E84A4A"
RED_D = "#B8323A"
ORANGE = "#FF9F3F"
ORANGE_D = "#D9742A"
YELLOW = "#FFD23F"
GOLD = "#FFC83D"
GOLD_D = "#C98A12"
GREEN = "#7CC35B"
GREEN_D = "#5DA046"
GREEN_DD = "#3F7A33"
TEAL = "#3FC1B0"
BLUE = "#4A90E2"
BLUE_D = "#2F6DB5"
SKY = "#8FD3F4"
SKY_L = "#CDEFFB"
PURPLE = "#8E6CDF"
PURPLE_D = "#6A4DB8"
PINK = "#FF7EB6"
WOOD = "#C98B52"
WOOD_D = "#9A6233"
WOOD_L = "#E0A96D"
GREY = "#B8B2C6"
GREY_D = "#8A839C"
BLACK = "#241C2E"

OW = 0.06  # standard outline width


def r3(v):
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return int(v)
        return v
    return v


def pt(p):
    return [r3(float(p[0])), r3(float(p[1]))]


def ol(color=INK, width=OW):
    return {"color": color, "width": r3(float(width))}


def _shape(kind, color, outline=None, **kw):
    s = {"type": kind}
    s.update(kw)
    s["color"] = color
    if outline:
        s["outline"] = outline
    return s


def rect(c, size, color, outline=None, rot=0):
    kw = {"center": pt(c), "size": pt(size)}
    if rot:
        kw["rotation"] = r3(float(rot))
    return _shape("rect", color, outline, **kw)


def rrect(c, size, radius, color, outline=None, rot=0):
    kw = {"center": pt(c), "size": pt(size), "radius": r3(float(radius))}
    if rot:
        kw["rotation"] = r3(float(rot))
    return _shape("roundedRect", color, outline, **kw)


def ell(c, size, color, outline=None, rot=0):
    kw = {"center": pt(c), "size": pt(size)}
    if rot:
        kw["rotation"] = r3(float(rot))
    return _shape("ellipse", color, outline, **kw)


def circ(c, r, color, outline=None):
    return ell(c, (2 * r, 2 * r), color, outline)


def poly(points, color, outline=None):
    return _shape("polygon", color, outline, points=[pt(p) for p in points])


def line(points, width, color, closed=False):
    kw = {"points": [pt(p) for p in points], "width": r3(float(width))}
    if closed:
        kw["closed"] = True
    return _shape("polyline", color, None, **kw)


def text(t, c, size, color, font="DejaVuSans-Bold", align=None, rot=0, box=None, min_size=None, what="text"):
    """A text shape. With a `box` (w, h) centred on `c`, the game shrinks a text
    that is too big for it, down to `min_size` (default 3/4 of `size`); a text
    that would not fit even then is refused here."""
    kw = {"text": t, "center": pt(c), "fontSize": r3(float(size)), "font": font}
    if align:
        kw["align"] = align
    if rot:
        kw["rotation"] = r3(float(rot))
    if box:
        floor = min_size if min_size is not None else size * 0.75
        fontfit.fitted_size(t, size, box, floor, font, what)  # raises FitError
        kw["box"] = pt(box)
        kw["minFontSize"] = r3(float(floor))
    return _shape("text", color, None, **kw)


def shadow_text(t, c, size, color, shadow=INK, off=0.05, font="DejaVuSans-Bold", rot=0, box=None, min_size=None,
                what="text"):
    return [text(t, (c[0] + off, c[1] - off), size, shadow, font, rot=rot, box=box, min_size=min_size, what=what),
            text(t, c, size, color, font, rot=rot, box=box, min_size=min_size, what=what)]


# ---- point helpers ---------------------------------------------------------
def arc(c, r, a0, a1, n, ry=None):
    """Points on an arc from angle a0 to a1 (degrees), both ends included."""
    ry = r if ry is None else ry
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((c[0] + r * math.cos(a), c[1] + ry * math.sin(a)))
    return out


def ellipse_points(c, rx, ry, n=24, rot=0):
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        if rot:
            ca, sa = math.cos(math.radians(rot)), math.sin(math.radians(rot))
            x, y = x * ca - y * sa, x * sa + y * ca
        out.append((c[0] + x, c[1] + y))
    return out


def star(c, r_out, r_in, n=5, rot=90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        out.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
    return out


def scallop(c, r_out, r_in, n=24, rot=90):
    return star(c, r_out, r_in, n, rot)


def translate(points, d):
    return [(p[0] + d[0], p[1] + d[1]) for p in points]


def half_annulus(c, r_in, r_out, upper, n=16):
    """A C-shaped half ring: a simple polygon, for ring colliders."""
    a0, a1 = (0, 180) if upper else (180, 360)
    outer = arc(c, r_out, a0, a1, n)
    inner = arc(c, r_in, a1, a0, n)
    return outer + inner


# ---- sprites ------------------------------------------------------------------
def extent(shapes):
    mx = my = 0.05
    for s in shapes:
        t = s["type"]
        if t in ("polygon", "polyline"):
            w = s.get("width", 0) / 2 if t == "polyline" else 0
            for p in s["points"]:
                mx = max(mx, abs(p[0]) + w)
                my = max(my, abs(p[1]) + w)
        elif t == "text":
            c = s["center"]
            fs = s["fontSize"]
            n = len(s["text"])
            mx = max(mx, abs(c[0]) + 0.35 * fs * n)
            my = max(my, abs(c[1]) + 0.6 * fs)
        else:
            c = s["center"]
            sz = s["size"]
            rot = s.get("rotation", 0)
            if rot:
                h = math.hypot(sz[0], sz[1]) / 2
                mx = max(mx, abs(c[0]) + h)
                my = max(my, abs(c[1]) + h)
            else:
                mx = max(mx, abs(c[0]) + sz[0] / 2)
                my = max(my, abs(c[1]) + sz[1] / 2)
    return [r3(round(2 * mx + 0.001, 2)), r3(round(2 * my + 0.001, 2))]


def flat(items):
    out = []
    for i in items:
        if isinstance(i, list):
            out.extend(flat(i))
        elif i is not None:
            out.append(i)
    return out


def sprite(name, shapes, size=None, pivot=None):
    shapes = flat(shapes)
    s = {"name": name, "size": size if size else extent(shapes)}
    if size:
        s["size"] = pt(size)
    if pivot:
        s["pivot"] = pt(pivot)
    s["shapes"] = shapes
    return s


# ---- JSON writer ------------------------------------------------------------------
def _inline(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def dumps(v, indent=0, width=118):
    """Pretty JSON that keeps small values on one line."""
    pad = "  " * indent
    one = _inline(v)
    if len(one) + len(pad) <= width or not isinstance(v, (list, dict)) or not v:
        return one
    if isinstance(v, list):
        items = [pad + "  " + dumps(x, indent + 1, width) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = []
    for k, x in v.items():
        items.append(pad + "  " + json.dumps(k) + ": " + dumps(x, indent + 1, width))
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write(path, value, header=None):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    body = dumps(value) + "\n"
    if header:
        body = "".join("// " + h + "\n" for h in header) + body
    with open(path, "w") as f:
        f.write(body)
