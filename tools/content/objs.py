"""Scene-object helpers for scene and template files (engine/assets/scene_loader.h)."""
from art import pt, r3

HIT_LAYER = 8


def tf(pos=None, rot=None, scale=None):
    t = {}
    if pos is not None:
        t["position"] = [r3(float(v)) for v in pos]
    if rot:
        t["rotation"] = r3(float(rot))
    if scale is not None:
        t["scale"] = scale if not isinstance(scale, (list, tuple)) else [r3(float(v)) for v in scale]
    return t


def obj(name, pos=None, children=None, comps=None, layer=None, active=None, rot=None, scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    t = tf(pos, rot, scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = [c for c in comps if c]
    if children:
        flat = []
        for c in children:
            if isinstance(c, list):
                flat.extend(x for x in c if x)
            elif c:
                flat.append(c)
        o["children"] = flat
    return o


def sr(sprite, order=0, color=None, enabled=None, flipX=None):
    c = {"type": "SpriteRenderer"}
    if enabled is not None:
        c["enabled"] = enabled
    c["sprite"] = "sprite:" + sprite
    if color:
        c["color"] = color
    if flipX:
        c["flipX"] = True
    c["sortingOrder"] = order
    return c


def art(name, sprite, pos=(0, 0), order=0, children=None, comps=None, **kw):
    """A scene object that shows one sprite."""
    return obj(name, pos, children, [sr(sprite, order)] + (comps or []), **kw)


def circle_col(r, offset=None):
    c = {"type": "CircleCollider2D", "radius": r3(float(r))}
    if offset:
        c["offset"] = pt(offset)
    return c


def box_col(size, offset=None):
    c = {"type": "BoxCollider2D", "size": pt(size)}
    if offset:
        c["offset"] = pt(offset)
    return c


def poly_col(points):
    return {"type": "PolygonCollider2D", "points": [pt(p) for p in points]}


def grade_point(x, s, a, b, name="GradePoint"):
    """Bullseye "X" at local `x`; the rings S, A, B at their radii to the right."""
    return obj(name, x, [obj("X"), obj("S", (s, 0)), obj("A", (a, 0)), obj("B", (b, 0))],
               [{"type": "GradePoint"}])


def tween(kind, end, duration, loops=-1, loop="Yoyo", ease="InOutSine", relative=True, delay=0, **kw):
    c = {"type": "TweenAnimation", "kind": kind}
    if end is not None:
        c["endValue"] = [r3(float(v)) for v in end]
    c["duration"] = r3(float(duration))
    if delay:
        c["delay"] = r3(float(delay))
    c["ease"] = ease
    c["loops"] = loops
    c["loopType"] = loop
    if relative:
        c["relative"] = True
    c.update(kw)
    return c


def bob(dy=0.12, duration=1.6, delay=0):
    return tween("LocalMove", (0, dy, 0), duration, delay=delay)


def drift(dx=0.6, duration=7.0, delay=0):
    return tween("LocalMove", (dx, 0, 0), duration, delay=delay)


def sway(deg=4, duration=2.0, delay=0):
    return tween("LocalRotate", (0, 0, deg), duration, delay=delay)


def text_mesh(text, size, color, order, font="DejaVuSans-Bold"):
    return {"type": "TextMesh", "text": text, "font": "font:" + font, "fontSize": size, "color": color,
            "anchor": "MiddleCenter", "alignment": "Center", "sortingOrder": order}
