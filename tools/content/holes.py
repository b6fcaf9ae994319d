"""Bullet holes: the pools, the dust puff, the UI hole pool and the result's target paper."""
from art import *
from objs import obj, sr

# The paper's sheet in world units (100 pixels each at the reference screen).
SHEET = (4.8, 5.8)
HOLE_ORDER = 20  # above every stage's art, below the aim lines
RINGS = (1.95, 1.64, 1.33, 1.02, 0.71, 0.4)  # printed 5 (outside) to 10
MARK = 4.0
UI_HOLES = 12    # the paper's holes made at load; a longer stage grows the pool


# ---- pictures -------------------------------------------------------------------------
def paper_sprites():
    w, h = SHEET
    sheet = [
        rrect((0.08, -0.1), (w, h), 0.08, "#00000040"),  # shadow
        rrect((0, 0), (w, h), 0.06, "#FBF6EA", ol("#D8CCB0", 0.04)),
        rect((0, h / 2 - 0.5), (w - 0.5, 0.5), "#E84A4A"),
        text("QUORL RANGE", (0, h / 2 - 0.5), 0.3, WHITE),
        text("25 m  •  PRECISION", (0, -h / 2 + 0.42), 0.2, "#8A7F6A", font="DejaVuSans"),
        # two strips of tape at the top corners
        rect((-w / 2 + 0.45, h / 2 - 0.05), (0.9, 0.32), "#F2E3A6C0", rot=-24),
        rect((w / 2 - 0.45, h / 2 - 0.05), (0.9, 0.32), "#F2E3A6C0", rot=24),
    ]
    rings = []
    # Printed rings from 5 (outside) to 10, the middle three black.
    for i, r in enumerate(RINGS):
        black = i >= 3
        rings.append(circ((0, 0), r, BLACK if black else "#FBF6EA", ol(WHITE if black else BLACK, 0.025)))
    labels = [text(str(5 + i), (0, r - 0.17), 0.16, WHITE if i >= 3 else BLACK)
              for i, r in enumerate(RINGS[:-1])]
    return [
        sprite("target_paper_sheet", sheet, size=(w + 0.2, h + 0.2)),
        sprite("target_paper_mark", rings + labels, size=(MARK, MARK)),
    ]


# ---- templates ---------------------------------------------------------------------------
def templates():
    hole = obj("BulletHole", None, None, [sr("img_hole", HOLE_ORDER)])
    dust = obj("Dust", None, None, [
        {"type": "ParticleSystem", "sortingOrder": HOLE_ORDER + 1,
         "main": {"duration": 1, "loop": True, "startLifetime": 0.5, "startSpeed": 2.4, "startSize": 0.34,
                  "startColor": "#DCCBA6", "gravityModifier": 0.15, "maxParticles": 40},
         "emission": {"rateOverTime": 220},
         "shape": {"radius": 0.06, "arc": 360},
         "sizeOverLifetime": {"enabled": True, "size": [[0, 0.6, 0, 0], [0.3, 1.2, 0, 0], [1, 0.4, 0, 0]]},
         "colorOverLifetime": {"enabled": True, "color": {"colors": [[0, "#FFF3D6"], [1, "#A8916A"]],
                                                           "alphas": [[0, 1], [1, 0]]}}},
        # a short puff that hands itself back to its pool once it has faded
        {"type": "ParticlePlayer", "stopAfter": 0.12},
    ])
    ui_hole = obj("UIBulletHole", None, None, [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [50, 50]},
        {"type": "Image", "sprite": "sprite:img_hole", "raycastTarget": False},
    ])
    return {"effects/bullet_hole": hole, "effects/dust": dust, "effects/ui_bullet_hole": ui_hole}


# ---- the world ------------------------------------------------------------------------------
def pool(name, template, count):
    return obj(name, None, None, [{"type": "ObjectPool", "objectTemplate": template, "count": count},
                                  {"type": "Pool"}])


def pool_container():
    return obj("***PoolContainer", None, [pool("BulletHole", "effects/bullet_hole", 2),
                                          pool("Dust", "effects/dust", 4)], [{"type": "PoolContainer"}])


def bullet_hole_maker():
    return obj("BulletHoleMaker", None, None, [
        {"type": "BulletHoleMaker", "uiBulletHolePool": "@/Canvas/UIBulletHolePool#ObjectPool",
         "defaultSprite": "sprite:img_hole"}])


# ---- the interface --------------------------------------------------------------------------
def ui_hole_pool():
    """Always active, so it fills at load; its holes are inactive until the paper shows them."""
    return obj("UIBulletHolePool", None, None, [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "ObjectPool", "objectTemplate": "effects/ui_bullet_hole", "count": UI_HOLES}])


def _rect(size, pos=(0, 0), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": pt(size),
            "anchoredPosition": pt(pos)}


def _image(name):
    return {"type": "Image", "sprite": "sprite:" + name, "raycastTarget": False}


def target_paper(y=-110):
    """The full-width panel (so `to` 0 centres it on any screen) holding the tilting sheet."""
    w, h = SHEET
    sheet_px = (r3((w + 0.2) * 100), r3((h + 0.2) * 100))
    group = obj("RotationGroup", None, [
        obj("Sheet", None, None, [_rect(sheet_px), _image("target_paper_sheet")]),
        obj("TargetMarkImage", None, None, [_rect((MARK * 100, MARK * 100)), _image("target_paper_mark")]),
        # the holes are clipped to the sheet: a shot that missed the paper is not on it
        obj("UIBulletHolesRoot", None, None, [_rect((w * 100, h * 100)), {"type": "Mask"}]),
    ], [_rect(sheet_px)])
    return obj("TargetPaper", None, [group], [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, sheet_px[1]],
         "anchoredPosition": [0, y]},
        {"type": "TargetPaper", "to": 0, "duration": 0.7,
         "showMoveCurve": [[0, 0, 0, 3.2], [0.62, 1.04, 0.2, 0.2], [1, 1, 0, 0]],
         "showMoveRotationCurve": [[0, 0, 2, 2], [1, 1, 0, 0]],
         "showStopRotationCurve": [[0, 0, 0, 0], [0.45, 1.1, 0, 0], [1, 1, 0, 0]]},
    ])
