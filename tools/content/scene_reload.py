"""The reload mode's play-screen parts: the reload timer beside the magazine read-out, the rewarded reload
button ("+10" with a video mark) and the supply box that parachutes in, with their pictures."""
from art import *
from objs import *
from scene_rifles import _rt, _text, _ui

# The magazine read-out sits at the top right (scene_rifles.magazine_readout); these line up below it.
RIGHT_X = -130
TIMER_Y = -312
RELOAD_Y = -414
RELOAD_PERIOD = 180  # seconds per bullet given back


def reload_sprites():
    return [
        sprite("ui_timer_pill", [rrect((0, 0), (2.2, 0.72), 0.36, "#1E1830E0"),
                                 rrect((0, 0), (2.12, 0.64), 0.32, "#00000000", ol("#FFFFFF55", 0.03))],
               size=(2.2, 0.72)),
        sprite("ui_clock", [circ((0, 0), 0.3, CREAM, ol(INK, 0.05)),
                            line([(0, 0), (0, 0.2)], 0.06, INK), line([(0, 0), (0.14, -0.06)], 0.06, INK),
                            rect((0, 0.34), (0.14, 0.08), INK)], size=(0.7, 0.7)),
        sprite("ui_btn_reload", [
            rrect((0, -0.05), (2.2, 0.95), 0.42, GREEN_DD),
            rrect((0, 0.03), (2.18, 0.9), 0.4, "#5BCB5F", ol(INK, 0.05)),
            rrect((0, 0.3), (1.7, 0.14), 0.07, "#FFFFFF55"),
        ], size=(2.2, 1.0)),
        # A film camera: the mark of a rewarded video.
        sprite("ui_video_mark", [
            rrect((-0.1, 0), (0.62, 0.46), 0.08, WHITE, ol(INK, 0.04)),
            poly([(0.2, 0), (0.42, 0.18), (0.42, -0.18)], WHITE, ol(INK, 0.04)),
            poly([(-0.2, 0.12), (-0.2, -0.12), (0.02, 0)], GREEN_DD),
        ], size=(0.9, 0.5)),
        sprite("supply_crate", [
            rect((0, 0), (2.2, 2.0), WOOD, ol(INK, 0.07)),
            rect((0, 0.86), (2.2, 0.28), WOOD_D), rect((0, -0.86), (2.2, 0.28), WOOD_D),
            poly([(-1.02, -0.72), (-0.72, -0.72), (1.02, 0.72), (0.72, 0.72)], WOOD_L, ol(INK, 0.04)),
            rect((0, 0), (0.9, 0.5), CREAM, ol(INK, 0.04)),
            poly([(-0.2, -0.1), (0.2, -0.1), (0.2, 0.02), (0.32, 0.02), (0, 0.22), (-0.32, 0.02), (-0.2, 0.02)],
                 RED),
        ], size=(2.2, 2.0)),
        sprite("supply_parachute", [
            line([(-1.6, 0.5), (-0.6, -1.45)], 0.05, INK), line([(-0.55, 0.35), (-0.3, -1.45)], 0.05, INK),
            line([(0.55, 0.35), (0.3, -1.45)], 0.05, INK), line([(1.6, 0.5), (0.6, -1.45)], 0.05, INK),
            poly(arc((0, 0.5), 1.75, 180, 0, 24, ry=1.0), RED, ol(INK, 0.06)),
            poly(arc((0, 0.5), 0.6, 180, 0, 12, ry=1.0), WHITE),
            poly([(-1.75, 0.5), (-1.17, 0.36), (-0.6, 0.5), (0, 0.36), (0.6, 0.5), (1.17, 0.36), (1.75, 0.5)],
                 RED_D),
        ], size=(3.6, 3.0)),
        sprite("supply_shadow", [ell((0, 0), (2.4, 0.5), "#00000055")], size=(2.4, 0.5)),
    ]


def _digits(name, x):
    """Two digit texts under a PositiveIntTextAggregator that shows a leading zero."""
    path = "@/Canvas/InGameUI/RestReloadTime/Digits/%s/" % name
    digits = [_ui("D%d" % i, _rt((0.5, 0.5), (-15 + 30 * i, 0), (32, 60)), [_text("0", 42)]) for i in range(2)]
    comp = "ReloadMinute" if name == "Minute" else "ReloadSecond"
    return _ui(name, _rt((0.5, 0.5), (x, 0), (64, 60)), [
        {"type": "PositiveIntTextAggregator", "aggregation": [path + "D%d#Text" % i for i in range(2)],
         "showZero": True},
        {"type": comp}], digits)


def rest_reload_time(active):
    """"RestReloadTime": the reload timer (one bullet back per period, also while the game is closed), shown as
    mm:ss. The timer is the displays' grandparent."""
    digits = _ui("Digits", _rt((0.5, 0.5), (22, 0), (150, 60)), None, [
        _digits("Minute", -42), _ui("Colon", _rt((0.5, 0.5), (0, 3), (20, 60)), [_text(":", 42)]),
        _digits("Second", 42)])
    return _ui("RestReloadTime", _rt((1.0, 1.0), (RIGHT_X, TIMER_Y), (220, 72)), [
        {"type": "Image", "sprite": "sprite:ui_timer_pill", "raycastTarget": False},
        {"type": "Timer", "id": "reload", "time": RELOAD_PERIOD, "startOnEnable": True}], [
        _ui("Clock", _rt((0.5, 0.5), (-74, 0), (50, 50)),
            [{"type": "Image", "sprite": "sprite:ui_clock", "raycastTarget": False}]),
        digits], active=active)


def ads_reload():
    """"AdsReload": a rewarded video gives back ten bullets; BulletDisplay shows it at three bullets or fewer."""
    text = _ui("ReloadAdsButtonText", _rt((0.5, 0.5), (0, 4), (200, 90)), None, [
        _ui("Amount", _rt((0.5, 0.5), (-34, 0), (110, 80)), [_text("+10", 44)]),
        _ui("VideoMark", _rt((0.5, 0.5), (48, 0), (62, 36)),
            [{"type": "Image", "sprite": "sprite:ui_video_mark", "raycastTarget": False}])])
    return _ui("AdsReload", _rt((1.0, 1.0), (RIGHT_X, RELOAD_Y), (220, 100)), [
        {"type": "Image", "sprite": "sprite:ui_btn_reload"}, {"type": "Button"}, {"type": "AdsReload"}],
        [text], active=False)


# The falling box's sway: the ease of its 3 degree turn, swinging about +-9 degrees before it settles.
SWAY_CURVE = [[0.0, 0.0, 0.0, 0.0], [0.14, -3.0, 0.0, 0.0], [0.33, 2.8, 0.0, 0.0], [0.52, -2.0, 0.0, 0.0],
              [0.7, 1.6, 0.0, 0.0], [0.86, 0.4, 0.0, 0.0], [1.0, 1.0, 0.0, 0.0]]


def supply_box():
    """"SupplyBox": a crate on a parachute that drops at a random try of a stage when remote config says so."""
    box = _ui("Box", {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [220, 200]},
              [{"type": "Image", "sprite": "sprite:supply_crate"}, {"type": "Button"}], [
        _ui("ImageShadow", _rt((0.5, 0.5), (0, -112), (260, 54)),
            [{"type": "Image", "sprite": "sprite:supply_shadow", "raycastTarget": False}], active=False),
        _ui("ImageParachute", dict(_rt((0.5, 0.5), (0, 96), (360, 300)), pivot=[0.5, 0.0]),
            [{"type": "Image", "sprite": "sprite:supply_parachute", "raycastTarget": False}]),
    ], active=False)
    return _ui("SupplyBox", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               [{"type": "SupplyBox", "rotationCurve": SWAY_CURVE}], [box])
