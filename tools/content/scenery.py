"""Reusable scenery shapes: skies, grounds, clouds, trees, fences, signs."""
import math

from art import *

BG_W, BG_H = 15.2, 26.0  # no wider: a stage beside the board must stay out of its view  # every stage backdrop: covers the view, its shakes and the result pan


def sky(colors, top=13.0, bottom=-1.0):
    """Stepped bands from the top colour down to the horizon colour."""
    out = []
    n = len(colors)
    h = (top - bottom) / n
    for i, c in enumerate(colors):
        y0 = top - h * i
        out.append(rect((0, y0 - h / 2), (BG_W, h + 0.03), c))
    return out


def ground(y, colors, bottom=-13.0):
    out = []
    n = len(colors)
    h = (y - bottom) / n
    for i, c in enumerate(colors):
        y0 = y - h * i
        out.append(rect((0, y0 - h / 2), (BG_W, h + 0.03), c))
    return out


def hills(y, color, bumps):
    """A band of round hills whose tops sit around y; bumps = [(x, width, height)]."""
    shapes = [rect((0, y - 1.0), (BG_W, 2.0), color)]
    for x, w, h in bumps:
        shapes.append(ell((x, y), (w, 2 * h), color))
    return shapes


def cloud(c=(0, 0), s=1.0, color=WHITE):
    return [ell((c[0] - 0.7 * s, c[1] - 0.1 * s), (1.3 * s, 0.8 * s), color),
            ell((c[0] + 0.1 * s, c[1] + 0.15 * s), (1.5 * s, 1.15 * s), color),
            ell((c[0] + 0.85 * s, c[1] - 0.12 * s), (1.1 * s, 0.75 * s), color),
            rect((c[0] + 0.05 * s, c[1] - 0.3 * s), (2.2 * s, 0.4 * s), color)]


def sun(c, r, color="#FFE680", glow="#FFF4B866"):
    return [circ(c, r * 1.45, glow), circ(c, r, color)]


def round_tree(c, r, crown=GREEN_D, trunk=WOOD_D, dark=GREEN_DD, outline=True):
    o = ol(INK, 0.05) if outline else None
    return [rect((c[0], c[1] - r * 1.1), (r * 0.32, r * 1.4), trunk, o),
            circ((c[0] - r * 0.45, c[1] - r * 0.15), r * 0.7, dark, o),
            circ((c[0] + r * 0.45, c[1] - r * 0.1), r * 0.72, crown, o),
            circ((c[0], c[1] + r * 0.3), r * 0.8, crown, o),
            circ((c[0] - r * 0.25, c[1] + r * 0.45), r * 0.25, "#FFFFFF26")]


def pine(c, h, color="#2E7D4F", snow=None, trunk=WOOD_D):
    w = h * 0.55
    shapes = [rect((c[0], c[1] + 0.12 * h), (0.18 * h, 0.3 * h), trunk, ol(INK, 0.04))]
    for i, (yy, ww) in enumerate(((0.25, 1.0), (0.5, 0.78), (0.72, 0.55))):
        base = c[1] + yy * h
        shapes.append(poly([(c[0] - w * ww / 2, base), (c[0] + w * ww / 2, base), (c[0], base + 0.42 * h)], color,
                           ol(INK, 0.04)))
        if snow:
            shapes.append(poly([(c[0] - w * ww / 5, base + 0.26 * h), (c[0] + w * ww / 5, base + 0.26 * h),
                                (c[0], base + 0.42 * h)], snow))
    return shapes


def picket_fence(y, x0, x1, color=WHITE, shade="#D9D4E6", step=0.62, h=1.3):
    shapes = [rect(((x0 + x1) / 2, y + h * 0.62), (x1 - x0, 0.14), shade, ol(INK, 0.04)),
              rect(((x0 + x1) / 2, y + h * 0.22), (x1 - x0, 0.14), shade, ol(INK, 0.04))]
    x = x0
    while x <= x1 + 1e-6:
        shapes.append(poly([(x - 0.2, y), (x + 0.2, y), (x + 0.2, y + h - 0.2), (x, y + h), (x - 0.2, y + h - 0.2)],
                           color, ol(INK, 0.04)))
        x += step
    return shapes


def rail_fence(y_top, x0, x1, posts):
    """Wooden farm fence; returns (shapes, post x positions). Post tops sit at y_top."""
    shapes = [rect(((x0 + x1) / 2, y_top - 0.45), (x1 - x0, 0.22), WOOD, ol(INK, 0.05)),
              rect(((x0 + x1) / 2, y_top - 1.15), (x1 - x0, 0.22), WOOD, ol(INK, 0.05))]
    for x in posts:
        shapes.append(rect((x, y_top - 1.1), (0.34, 2.2), WOOD_D, ol(INK, 0.05)))
        shapes.append(rect((x, y_top - 0.02), (0.4, 0.06), WOOD_L))
    return shapes


def tuft(c, color=GREEN_DD, s=1.0):
    x, y = c
    return poly([(x - 0.25 * s, y), (x - 0.15 * s, y + 0.3 * s), (x - 0.05 * s, y + 0.08 * s), (x, y + 0.38 * s),
                 (x + 0.07 * s, y + 0.08 * s), (x + 0.17 * s, y + 0.28 * s), (x + 0.25 * s, y)], color)


def flower(c, petal=WHITE, centre=YELLOW, s=1.0):
    x, y = c
    out = [line([(x, y - 0.35 * s), (x, y)], 0.04 * s, GREEN_DD)]
    for a in range(0, 360, 72):
        out.append(circ((x + 0.1 * s * math.cos(math.radians(a)), y + 0.1 * s * math.sin(math.radians(a))),
                        0.075 * s, petal))
    out.append(circ((x, y), 0.06 * s, centre))
    return out


def wooden_sign(lines, width=None, fs=0.4, post=1.0, board=WOOD, text_col=WHITE):
    """A small sign on a post. Origin at the bottom of the post."""
    n = len(lines)
    longest = max(len(l) for l in lines)
    w = width or max(2.0, 0.62 * fs * longest + 0.7)
    h = fs * 1.25 * n + 0.5
    cy = post + h / 2
    shapes = [rect((0, post / 2), (0.22, post + 0.1), WOOD_D, ol(INK, 0.05)),
              rrect((0, cy - 0.05), (w, h), 0.16, WOOD_D),
              rrect((0, cy), (w, h), 0.16, board, ol(INK, 0.06)),
              circ((-w / 2 + 0.2, cy + h / 2 - 0.2), 0.05, WOOD_D), circ((w / 2 - 0.2, cy + h / 2 - 0.2), 0.05, WOOD_D)]
    # Each line in a box inside the board's rim: the game shrinks a line that
    # is too long, and a line too long even at 3/4 size is refused.
    box = (w - 0.4, fs * 1.25)
    for i, l in enumerate(lines):
        y = cy + (n - 1) * fs * 0.62 - i * fs * 1.25
        shapes += shadow_text(l, (0, y), fs, text_col, WOOD_D, 0.035, box=box, what="sign text")
    return shapes


def bunting(y, x0, x1, colors, sag=0.3, n=9):
    pts = []
    for i in range(n + 1):
        t = i / n
        pts.append((x0 + (x1 - x0) * t, y - sag * 4 * t * (1 - t)))
    shapes = [line(pts, 0.04, INK)]
    for i in range(n):
        a, b = pts[i], pts[i + 1]
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - 0.42)
        shapes.append(poly([(a[0] + 0.05, a[1]), (b[0] - 0.05, b[1]), m], colors[i % len(colors)], ol(INK, 0.03)))
    return shapes


def backdrop(name, shapes):
    return sprite(name, shapes, size=(BG_W, BG_H))
