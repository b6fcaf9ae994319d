"""The path movers: the target follows a path drawn here (a TweenPath in its parent's space) and the player
leads it (a boomerang, a clay pigeon, a flying fish, a drifting ghost, a spring on the stairs, a party
balloon, a garden spider, a tossed phone, an ant with the butter, the last leaf, a leaf on the summer sea).

These targets spend their first activation inert, so every stage group here is authored active: the scene
instances them active (AUTHORED_ACTIVE) and check_authored_active refuses a scene that does not. Paths are
played by their targets (autoPlay off). Each function returns (key, record, sprites, template), as the stages
in stages.py do; stages.py mixes them into the play order.
"""
from art import *
from objs import *
from scenery import *
from stages import record, target_comp, root, bg_obj

PATHS = []
# Component types that spend their first activation inert.
PATH_KINDS = {"Boomerang", "Clay", "FlyingFish", "Ghost", "Spring", "MovableBalloon", "SpiderOnWeb", "MovablePhone",
              "Ant", "LastLeaf", "Summer"}
AUTHORED_ACTIVE = set()


def path_stage(fn):
    PATHS.append(fn)
    AUTHORED_ACTIVE.add(fn.__name__)
    return fn


def curve(*keys):
    return [list(k) for k in keys]


def path(points, duration, loops=1, loop="Restart", ease="Linear", kind="CatmullRom"):
    return {"type": "TweenPath", "waypoints": [[r3(float(v)) for v in (list(p) + [0])[:3]] for p in points],
            "pathType": kind, "duration": r3(float(duration)), "ease": ease, "loops": loops, "loopType": loop,
            "autoPlay": False}


def _kinds(o):
    found = {c.get("type") for c in o.get("components", [])}
    for child in o.get("children", []):
        found |= _kinds(child)
    return found


def check_authored_active(built, scene_doc):
    """Refuses a scene in which a stage holding a path mover is instanced inactive."""
    keys = {key for key, _rec, _sprites, tpl in built if _kinds(tpl) & PATH_KINDS}
    assert keys <= AUTHORED_ACTIVE, "path movers outside stages_paths: %s" % sorted(keys - AUTHORED_ACTIVE)
    instances = []

    def walk(o):
        if "template" in o:
            instances.append(o)
        for child in o.get("children", []):
            walk(child)

    for o in scene_doc["objects"] if isinstance(scene_doc, dict) and "objects" in scene_doc else scene_doc:
        walk(o)
    for inst in instances:
        key = inst["template"].split("/")[-1]
        if key in keys:
            assert inst.get("active", True), "stage %s holds a path mover and must be authored active" % key


# The shrink of a throw (its ease): slow at first, so the throw can be hit while it is near.
SLOW_SHRINK = curve((0, 0, 0, 0), (0.6, 0.28, 0.9, 0.9), (1, 1, 2.6, 0))


# ---------------------------------------------------------------------------------------------
@path_stage
def boomerang():
    key = "boomerang"
    sprites = [
        backdrop("bg_boomerang", [
            sky(["#FFB86B", "#FFC98A", "#FFD9A8", "#FFE8C6"], bottom=-2.5),
            sun((3.6, 4.6), 1.2, "#FFF0B8", "#FFF4D866"),
            hills(-2.6, "#C98B52", [(-4, 6, 1.2), (3.5, 5, 0.9)]),
            ground(-3.6, ["#D9A066", "#CF9459", "#C4884E"]),
            [tuft((x, -3.6), "#8A6A3A") for x in (-5.5, -2.0, 1.5, 5.0)],
            rect((-4.6, -1.6), (0.25, 4.0), WOOD_D, ol(INK, 0.05)),
            ell((-4.6, 0.6), (2.2, 1.2), GREEN_D, ol(INK, 0.05)),
        ]),
        # Drawn tall: the throw tilts it 60 degrees about x, which halves its height.
        sprite("boomerang", [
            poly([(-1.4, 0.9), (-0.2, 0.25), (1.4, 1.0), (1.5, 0.45), (0.1, -0.55), (-1.5, 0.3)], WOOD_L,
                 ol(INK, 0.09)),
            line([(-1.2, 0.7), (-0.2, 0.1), (1.25, 0.8)], 0.08, WOOD_D),
            [circ((x, y), 0.12, RED) for x, y in ((-0.9, 0.55), (0.85, 0.62))],
        ]),
    ]
    tpos = (-3.2, -2.6)
    # Out, up and round, and back to the thrower inside 4 s (the throw lasts 5).
    route = [(-0.6, 0.2), (2.4, 3.0), (3.6, 1.0), (1.2, -1.6), (-2.4, -2.4)]
    tpl = root([
        bg_obj("bg_boomerang"),
        obj("Target", tpos, [
            obj("Rotationable", (0, 0), None, [sr("boomerang", 6)]),
            grade_point((0, 0), 0.2, 0.42, 0.66),
        ], [target_comp("Boomerang", key, scaleCurve=SLOW_SHRINK), path(route, 4.0), circle_col(0.8)],
            layer=HIT_LAYER),
    ])
    rec = record(key, "boomerang", 90, tpos, (0, 0.2), 3.3, (0, 0.3), 4.4, "boomerang", delay=1.4)
    return key, rec, sprites, tpl


@path_stage
def clay_pigeon():
    key = "clay_pigeon"
    sprites = [
        backdrop("bg_clay", [
            sky(["#6FB7E8", "#86C4EC", "#A1D2F1", "#BFE1F6"], bottom=-1.5),
            [cloud(c, s) for c, s in (((-3.5, 5.2), 0.9), ((2.8, 4.0), 0.7))],
            hills(-1.6, "#7CC35B", [(-5, 6, 0.9), (2, 7, 1.2)]),
            ground(-3.0, ["#6CB44D", "#63A946", "#5A9E40"]),
            rect((5.2, -2.2), (1.6, 1.4), GREY_D, ol(INK, 0.06)),
            rect((5.2, -1.3), (1.9, 0.3), GREY, ol(INK, 0.05)),
        ]),
        sprite("clay", [ell((0, 0), (1.0, 0.42), ORANGE, ol(INK, 0.05)), ell((0, 0.06), (0.6, 0.2), ORANGE_D)]),
    ]
    # The clay is placed at (12.27, 0.26) by its reset, far right; the trap throws it across the sky.
    route = [(6.4, 2.0), (2.2, 3.4), (-2.2, 3.1), (-6.4, 1.6), (-11, -0.6)]
    tpl = root([
        bg_obj("bg_clay"),
        obj("Target", (12.27, 0.26), [
            obj("Rotationable", (0, 0), None, [sr("clay", 6)]),
            grade_point((0, 0), 0.14, 0.28, 0.44),
        ], [target_comp("Clay", key, scaleCurve=curve((0, 0, 0, 0), (0.75, 0.3, 0.8, 0.8), (1, 1, 3, 0))),
            path(route, 4.5), circle_col(0.5)], layer=HIT_LAYER),
    ])
    rec = record(key, "clay pigeon", 120, (12.27, 0.26), (0, 2.6), 1.6, (0, 0.8), 4.4, "clay", delay=1.4)
    return key, rec, sprites, tpl


SEA_Y = -1.4


@path_stage
def flying_fish():
    key = "flying_fish"
    sprites = [
        backdrop("bg_flying_fish", [
            sky(["#4FA8E0", "#66B6E6", "#80C4EC", "#9CD2F1"], bottom=SEA_Y),
            [cloud(c, s) for c, s in (((-3.8, 4.8), 0.8), ((3.2, 5.6), 0.6))],
            ground(SEA_Y, ["#2F7FC4", "#2B74B5", "#2769A6", "#235E97"]),
        ]),
        # The swaying front of the sea: wider than the view by its sway either side.
        sprite("sea_front", [rect((0, -1.2), (36, 2.4), "#3A8DD3"),
                             [ell((x, 0), (1.6, 0.5), "#3A8DD3") for x in range(-18, 19, 2)],
                             [line([(x - 0.4, -0.5), (x + 0.4, -0.5)], 0.06, "#FFFFFF99") for x in range(-17, 18, 3)]],
               size=(36, 2.7), pivot=(0.5, 0.93)),
        sprite("flying_fish", [ell((0, 0), (1.5, 0.62), "#7FB8E8", ol(INK, 0.05)),
                               ell((0.05, -0.1), (1.1, 0.3), "#D8ECFA"),
                               poly([(-0.7, 0), (-1.15, 0.32), (-1.1, -0.32)], "#5E9FD6", ol(INK, 0.05)),
                               circ((0.5, 0.08), 0.08, BLACK)]),
        sprite("fish_wing", [poly([(0, 0), (-0.5, 0.75), (-0.9, 0.6), (-0.35, 0)], "#CFE6F8", ol(INK, 0.04))]),
    ]
    start = (-4.6, SEA_Y - 1.6)
    # A leap out of the sea, over the middle, and back in: 3 s of every 4.3.
    route = [(-2.6, 1.2), (0, 2.9), (2.6, 1.2), (4.6, SEA_Y - 1.6)]
    flap = {"type": "RotationTweener", "fromLocalRotation": [0, 0, -25], "toLocalRotation": [0, 0, 25],
            "duration": 0.3, "isLoop": True, "playOnEnable": True, "ignoreTimeScale": False,
            "animCurve": curve((0, 0, 0, 4), (0.5, 1, 0, 0), (1, 0, -4, 0))}
    tpl = root([
        bg_obj("bg_flying_fish"),
        obj("Target", (0, 0), [
            obj("Fish", start, [
                obj("WingBack", (0.1, 0.1), None, [sr("fish_wing", 4), dict(flap)], scale=[0.8, 0.8, 1]),
                obj("WingFront", (0.15, 0.05), None, [sr("fish_wing", 6), dict(flap, fromLocalRotation=[0, 0, 20],
                                                                                 toLocalRotation=[0, 0, -20])]),
                grade_point((0.1, 0), 0.15, 0.3, 0.46),
            ], [sr("flying_fish", 5), path(route, 3.0), circle_col(0.55)], layer=HIT_LAYER),
        ], [target_comp("FlyingFish", key, fishPathTween="@./Target/Fish#TweenPath", seaTrans="@./Sea",
                        fishWingtween=["@./Target/Fish/WingBack#RotationTweener",
                                       "@./Target/Fish/WingFront#RotationTweener"])]),
        obj("Sea", (0, SEA_Y), None, [dict(sr("sea_front", 8), maskInteraction="VisibleInsideMask")]),
    ])
    rec = record(key, "flying fish", 100, (0, 0), (0, 1.4), 2.2, (0, 0.2), 4.4, "flying_fish", delay=1.4)
    return key, rec, sprites, tpl


@path_stage
def ghost_drift():
    key = "ghost_drift"
    sprites = [
        backdrop("bg_ghost_drift", [
            rect((0, 4), (BG_W, 18), "#2A2447"),
            [rect((x, 4), (0.6, 18), "#30294F") for x in range(-7, 8, 2)],
            [rrect((x, 2.4), (1.8, 2.6), 0.9, "#1C1733", ol("#4A4070", 0.1)) for x in (-4, 0, 4)],
            [circ((x, 4.9), 0.22, "#FFE68066") for x in (-4, 0, 4)],
            ground(-3.2, ["#3A3160", "#342B57", "#2E264E"]),
            rect((0, -3.2), (BG_W, 0.12), "#5A4E88"),
        ]),
        sprite("ghost_drift", [
            poly([(-0.75, -0.9), (-0.75, 0.35), (-0.5, 0.85), (0, 1.05), (0.5, 0.85), (0.75, 0.35), (0.75, -0.9),
                  (0.45, -0.65), (0.15, -0.95), (-0.15, -0.65), (-0.45, -0.95)], "#F4F1FF", ol(INK, 0.06)),
            ell((-0.25, 0.35), (0.22, 0.32), BLACK), ell((0.25, 0.35), (0.22, 0.32), BLACK),
            ell((0, -0.05), (0.3, 0.22), "#3B2F4A"),
        ]),
    ]
    tpos = (-2.6, 0.2)
    # A lazy loop through the hall, there and back.
    route = [(-0.4, 2.2), (2.6, 1.2), (1.4, -1.6), (-1.8, -1.2)]
    blink = curve((0, 0, 0, 8), (0.25, 1, 0, 0), (0.5, 0, 0, 0), (0.75, 1, 0, 0), (1, 0, -8, 0))
    tpl = root([
        bg_obj("bg_ghost_drift"),
        obj("Target", tpos, [
            obj("GhostSprite", (0, 0), None, [sr("ghost_drift", 6)]),
            grade_point((0.3, 0.2), 0.16, 0.32, 0.5),
        ], [target_comp("Ghost", key, blinkCurve=blink), path(route, 7.0, -1, "Yoyo", "InOutSine"),
            poly_col([(-0.75, -0.9), (0.75, -0.9), (0.75, 0.4), (0, 1.05), (-0.75, 0.4)])], layer=HIT_LAYER),
    ])
    rec = record(key, "wandering ghost", 80, tpos, (0, 0.4), 2.6, (0, 0.1), 4.2, "ghost_drift", delay=1.4)
    return key, rec, sprites, tpl


@path_stage
def spring_stairs():
    key = "spring_stairs"
    steps = [(-4.2 + 1.4 * i, 2.9 - 1.3 * i) for i in range(6)]
    sprites = [
        backdrop("bg_spring_stairs", [
            rect((0, 4), (BG_W, 18), "#F6E3C8"),
            [rect((x, 4), (0.08, 18), "#EAD2B0") for x in range(-7, 8)],
            [rect((x + 0.7, y - 4.5), (1.4, 9.0), WOOD, ol(WOOD_D, 0.06)) for x, y in steps],
            [rect((x + 0.7, y - 0.05), (1.4, 0.1), WOOD_L) for x, y in steps],
            ground(-6.4, ["#B47841", "#A86F3C"]),
        ]),
        sprite("spring", [[ell((0, -0.45 + 0.18 * i), (0.9, 0.22), "#B8B2C6", ol(INK, 0.04)) for i in range(6)],
                          rect((0, 0.62), (0.95, 0.12), "#E84A4A", ol(INK, 0.04))]),
    ]
    tpos = (steps[0][0] + 0.6, steps[0][1] + 0.55)
    # Down the stairs in hops: over each edge, down onto the next step.
    hops = []
    for x, y in steps[1:]:
        hops += [(x - 0.3, y + 1.7), (x + 0.6, y + 0.55)]
    tpl = root([
        bg_obj("bg_spring_stairs"),
        obj("Target", tpos, [grade_point((0, 0.1), 0.16, 0.32, 0.5)],
            [target_comp("Spring", key), sr("spring", 6), path(hops, 6.0, -1, "Restart"), box_col((0.95, 1.2))],
            layer=HIT_LAYER),
    ])
    rec = record(key, "spring", 70, tpos, (0, 0.3), 3.6, (0, 0), 4.4, "spring", delay=1.4)
    return key, rec, sprites, tpl


@path_stage
def party_balloon():
    key = "party_balloon"
    sprites = [
        backdrop("bg_party", [
            rect((0, 4), (BG_W, 18), "#FDE9F2"),
            bunting(4.6, -7, 7, [RED, YELLOW, BLUE, GREEN, PINK]),
            bunting(2.8, -7, 7, [PURPLE, ORANGE, TEAL, YELLOW]),
            rrect((-4.2, -2.2), (3.0, 1.2), 0.2, WHITE, ol(GREY_D, 0.06)),
            ground(-3.0, ["#C9A0DC", "#BF94D4", "#B488CB"]),
        ]),
        sprite("party_balloon", [ell((0, 0.3), (1.2, 1.45), "#FF7EB6", ol(INK, 0.06)),
                                 poly([(0, -0.45), (-0.12, -0.6), (0.12, -0.6)], "#FF7EB6", ol(INK, 0.04)),
                                 ell((-0.3, 0.62), (0.25, 0.4), "#FFFFFF66"),
                                 line([(0, -0.6), (0.1, -1.2), (-0.05, -1.9)], 0.04, INK)]),
    ]
    tpos = (-2.4, -0.6)
    route = [(-0.6, 1.6), (2.0, 2.6), (3.0, 0.4), (0.6, -1.0)]
    tpl = root([
        bg_obj("bg_party"),
        obj("Target", tpos, [
            obj("Sprite", (0, 0), [grade_point((0, 0.3), 0.16, 0.32, 0.5)], [sr("party_balloon", 6)]),
        ], [target_comp("MovableBalloon", key), path(route, 9.0, -1, "Yoyo", "InOutSine"),
            circle_col(0.62, (0, 0.3))], layer=HIT_LAYER),
    ])
    rec = record(key, "party balloon", 60, tpos, (0, 0.8), 2.4, (0, 0.2), 4.0, "party_balloon", delay=1.4)
    return key, rec, sprites, tpl


@path_stage
def garden_spider():
    key = "garden_spider"
    import math
    rings = [[(r * math.cos(a * math.pi / 4), 1.0 + r * math.sin(a * math.pi / 4)) for a in range(9)]
             for r in (1.2, 2.2, 3.2, 4.2)]
    sprites = [
        backdrop("bg_garden_spider", [
            rect((0, 4), (BG_W, 18), "#CFE8C0"),
            [round_tree((x, y), 1.3) for x, y in ((-5.5, 4.2), (5.6, 3.6))],
            [line([(0, 1.0), (5 * math.cos(a * math.pi / 4), 1.0 + 5 * math.sin(a * math.pi / 4))], 0.04,
                  "#FFFFFFCC") for a in range(8)],
            [line(r, 0.035, "#FFFFFFB0") for r in rings],
            ground(-4.2, ["#7CC35B", "#6CB44D"]),
        ]),
        sprite("garden_spider", [
            [line([(0, 0), (sx * 0.7, 0.35 * k), (sx * 0.95, 0.35 * k - 0.35)], 0.07, BLACK)
             for sx in (-1, 1) for k in (-1, 0, 1, 2)],
            ell((0, -0.15), (0.7, 0.85), "#F2B233", ol(INK, 0.05)), circ((0, 0.38), 0.24, BLACK),
            rect((0, -0.15), (0.45, 0.08), BLACK),
        ]),
    ]
    tpos = (0, 1.0)
    # Round the web and back to the hub.
    route = [(2.2, 1.0), (1.6, 3.2), (-1.6, 3.2), (-2.2, 1.0), (-1.6, -1.2), (1.6, -1.2), (0, 1.0)]
    tpl = root([
        bg_obj("bg_garden_spider"),
        obj("Target", tpos, [
            obj("Sprite", (0, 0), [grade_point((0, -0.15), 0.14, 0.28, 0.44)], [sr("garden_spider", 6)]),
        ], [target_comp("SpiderOnWeb", key, scaleCurve=curve((0, 0, 0, 0), (1, 1, 0, 0))),
            path(route, 10.0, -1, "Restart", "InOutSine"), circle_col(0.55, (0, -0.15))], layer=HIT_LAYER),
    ])
    rec = record(key, "garden spider", 60, tpos, (0, 1.0), 2.6, (0, 0.0), 2.6, "garden_spider", delay=1.4)
    return key, rec, sprites, tpl


@path_stage
def phone_toss():
    key = "phone_toss"

    def phone(screen, lit=True):
        icons = [rrect((x, y), (0.26, 0.26), 0.06, c) for (x, y), c in
                 (((-0.25, 0.45), YELLOW), ((0.05, 0.45), PINK), ((0.35, 0.45), GREEN),
                  ((-0.25, 0.1), ORANGE), ((0.05, 0.1), TEAL), ((0.35, 0.1), PURPLE))] if lit else []
        return [rrect((0, 0), (1.15, 2.1), 0.16, "#2A2A36", ol(INK, 0.07)), rect((0, 0.07), (0.95, 1.62), screen),
                icons, circ((0, -0.9), 0.07, GREY)]

    sprites = [
        backdrop("bg_phone_toss", [
            rect((0, 4), (BG_W, 18), "#DDEBF7"),
            rrect((0, 3.2), (5.0, 3.0), 0.1, "#BFE1F6", ol(WOOD_D, 0.12)),
            rect((0, 3.2), (0.1, 3.0), WOOD_D),
            rect((0, -2.6), (BG_W, 0.35), WOOD_D),
            ground(-2.8, ["#C98B52", "#BF8249", "#B47841"]),
            [rrect((x, -1.6), (1.6, 2.0), 0.5, c, ol(INK, 0.06)) for x, c in ((-4.4, "#FFB86B"), (4.4, "#7CC35B"))],
        ]),
        sprite("tossed_phone_on", phone("#5BA0EA")),
        sprite("tossed_phone_off", phone("#151520", lit=False)),
        sprite("phone_screen_glow", [rrect((0, 0), (0.66, 1.15), 0.05, "#FFFFFF")]),
    ]
    tpos = (-3.6, 0.4)
    tpl = root([
        bg_obj("bg_phone_toss"),
        obj("ScreenSprite", (-3.6, 3.2), None, [
            dict(sr("phone_screen_glow", 2, color="#FFFFFF00")),
            {"type": "TweenAnimation", "kind": "Fade", "endAlpha": 0.5, "duration": 0.8, "ease": "InOutSine",
             "loops": -1, "loopType": "Yoyo", "autoPlay": False},
        ]),
        obj("Target", tpos, [
            obj("Rotation", (0, 0), [
                obj("PhoneSprite", (0, 0), [grade_point((0, 0.05), 0.15, 0.3, 0.46)], [sr("tossed_phone_on", 6)]),
            ]),
        ], [target_comp("MovablePhone", key, on="sprite:tossed_phone_on", off="sprite:tossed_phone_off"),
            path([(3.6, 0.4)], 1.6, kind="Linear", ease="InOutSine"), box_col((1.15, 2.1))], layer=HIT_LAYER),
    ])
    rec = record(key, "tossed phone", 70, tpos, (0, 0.45), 1.2, (0, 0.0), 4.4, "tossed_phone_on", delay=1.4)
    return key, rec, sprites, tpl


@path_stage
def ant_butter():
    key = "ant_butter"
    sprites = [
        backdrop("bg_ant_butter", [
            rect((0, 4), (BG_W, 18), "#FFF1D6"),
            [rect((x, 4), (0.7, 18), "#FBE6BF") for x in range(-7, 8, 2)],
            rect((0, -2.2), (BG_W, 7.4), "#E8C08A"),
            [rect((x, 0.4), (0.9, 0.9), "#E84A4A" if (x + y) % 2 else WHITE) for x in range(-7, 8)
             for y in (0,)],
            rect((0, 1.2), (BG_W, 0.14), WOOD_D),
            ell((-0.2, 1.25), (3.4, 0.5), WHITE, ol(GREY_D, 0.05)),
            ground(-6.2, [WOOD_D, "#8A5A2E"]),
        ]),
        sprite("ant", [ell((-0.22, 0), (0.3, 0.24), BLACK), ell((0.05, 0.02), (0.22, 0.18), BLACK),
                       circ((0.28, 0.06), 0.11, BLACK),
                       [line([(x, 0), (x + 0.06, -0.16)], 0.035, BLACK) for x in (-0.2, -0.05, 0.1)],
                       line([(0.3, 0.14), (0.42, 0.3)], 0.03, BLACK)]),
        sprite("butter", [rrect((0, 0), (0.7, 0.34), 0.05, "#FFE27A", ol(GOLD_D, 0.04)),
                          rect((-0.1, 0.12), (0.4, 0.06), "#FFF0B0")]),
    ]
    # The ant carries the butter off along the table edge, then down the cloth.
    route = [(0.9, 1.667), (2.2, 1.6), (3.2, 0.9), (3.4, -0.6)]
    tpl = root([
        bg_obj("bg_ant_butter"),
        obj("Target", (-0.13, 1.667), [
            obj("Ant", (0, 0), None, [sr("ant", 6)], scale=[1.6, 1.6, 1]),
            obj("Butter", (0, 0.033), [grade_point((0, 0.1), 0.14, 0.28, 0.42)], [sr("butter", 5)]),
        ], [target_comp("Ant", key), path(route, 5.0, ease="InOutSine"), box_col((0.8, 0.7), (0, 0.1))],
            layer=HIT_LAYER),
    ])
    rec = record(key, "ant", 50, (-0.13, 1.667), (0, 0.6), 1.8, (1.6, 0), 2.6, "butter", delay=1.4)
    return key, rec, sprites, tpl


@path_stage
def last_leaf():
    key = "last_leaf"
    sprites = [
        backdrop("bg_last_leaf", [
            sky(["#9AA6C8", "#AAB4D0", "#BAC2D8", "#CAD0E0"], bottom=-2.0),
            rect((4.6, 0), (2.4, 14), "#B7A48E", ol("#8E7C68", 0.08)),
            [rect((4.6, y), (2.4, 0.06), "#8E7C68") for y in range(-6, 7)],
            line([(-7.6, 3.0), (-3.0, 2.6), (0.2, 2.9)], 0.22, "#5A4130"),
            line([(-3.0, 2.6), (-1.8, 3.8)], 0.1, "#5A4130"),
            ground(-4.0, ["#8C8070", "#7E7264"]),
        ]),
        sprite("last_leaf", [poly([(0, 0.55), (0.42, 0.15), (0.3, -0.4), (0, -0.6), (-0.3, -0.4), (-0.42, 0.15)],
                                  "#E0872E", ol(INK, 0.05)),
                             line([(0, 0.5), (0, -0.55)], 0.04, "#9A5020")]),
        sprite("leaf_shadow", [ell((0, 0), (0.9, 0.3), "#00000033")]),
        sprite("speech_dots", [ell((0, 0), (1.2, 0.8), WHITE, ol(INK, 0.05)),
                               poly([(-0.2, -0.3), (-0.45, -0.6), (0.05, -0.36)], WHITE),
                               [circ((x, 0), 0.08, INK) for x in (-0.28, 0, 0.28)]]),
    ]
    tpos = (0.0, 2.3)
    # The fall: swaying down to the ground, in the target's space.
    fall = [(0.8, -1.4), (-0.7, -3.0), (0.6, -4.6), (-0.2, -6.1)]
    tpl = root([
        bg_obj("bg_last_leaf"),
        obj("Target", tpos, [
            obj("LeafShadow", (0.15, -0.7), None, [sr("leaf_shadow", 4)]),
            obj("BalloonText", (1.3, 0.9), None, [sr("speech_dots", 7)]),
            obj("PathAnim", (0, 0), [
                obj("LastLeaf", (0, 0), [grade_point((0, 0), 0.14, 0.28, 0.42)],
                    [sr("last_leaf", 6), circle_col(0.45),
                     {"type": "TweenAnimation", "kind": "LocalRotate", "endValue": [0, 0, 540], "duration": 3.0,
                      "rotateMode": "FullTurns", "ease": "Linear", "autoPlay": False}],
                    layer=HIT_LAYER),
            ], [path(fall, 3.0, ease="InSine")]),
        ], [target_comp("LastLeaf", key)]),
    ])
    rec = record(key, "last leaf", 90, tpos, (0, 1.2), 2.2, (0, 0.4), 3.4, "last_leaf", delay=1.6)
    return key, rec, sprites, tpl


@path_stage
def summer_sea():
    key = "summer_sea"
    sprites = [
        backdrop("bg_summer_sea", [
            sky(["#5CC3F0", "#74CDF2", "#8ED8F5", "#A8E2F8"], bottom=1.6),
            sun((-3.8, 5.0), 1.0),
            ground(1.6, ["#2FA3D6", "#2A96C7", "#258AB9", "#207EAA", "#1B729C"]),
            [line([(x - 0.5, y), (x + 0.5, y)], 0.06, "#FFFFFF88") for x, y in
             ((-4, 0.2), (-1, -1.6), (2.5, -0.4), (4.5, -2.4), (-3, -3.2), (1, -4.2))],
        ]),
        sprite("summer_leaf", [ell((0, 0), (1.6, 0.7), "#5DA046", ol(INK, 0.05)),
                               line([(-0.75, 0), (0.75, 0)], 0.04, GREEN_DD),
                               [line([(x, 0), (x + 0.2, 0.22)], 0.03, GREEN_DD) for x in (-0.4, 0, 0.4)]]),
        sprite("wave_ring", [ell((0, 0), (2.6, 0.8), "#FFFFFF00", ol("#FFFFFFCC", 0.07))]),
    ]
    tpl = root([
        bg_obj("bg_summer_sea"),
        obj("Target", (3, 1), [
            obj("Wave", (0, -0.2), None, [sr("wave_ring", 4), {"type": "SummerWave", "showSeconds": 2.5}],
                active=False),
            obj("Leaf", (0, 0), [grade_point((0, 0), 0.16, 0.32, 0.5)],
                [sr("summer_leaf", 6), tween("LocalRotate", (0, 0, 8), 1.4)]),
        ], [target_comp("Summer", key), circle_col(0.6)], layer=HIT_LAYER),
    ])
    rec = record(key, "floating leaf", 60, (3, 1), (0, 1.0), 1.0, (0, 0.0), 3.6, "summer_leaf", delay=1.4)
    return key, rec, sprites, tpl
