"""Scene parts of the equipped rifle and the play screen's read-outs: the aim skins under the scope, the distance
and magazine read-outs, the loading overlay and the toast with its pooled template."""
from art import *
from objs import *
import sprites_common as sc
from sprites_sniper import AIM_SKINS
import words

TOAST_TEMPLATE = "ui/toast"


def aim_skin():
    """"AimSkin": one skin per decorated rifle, named by the rifle id, around the scope's centre."""
    skins = [art(str(rid), sprite_name, (0, sc.SCOPE_CY), 48, active=False) for rid, sprite_name in AIM_SKINS.items()]
    return obj("AimSkin", (0, 0, 0), skins,
               [{"type": "AimSkin", "skins": ["@/AimSkin/%d" % rid for rid in AIM_SKINS]}])


def _ui(name, rect, comps=None, children=None, active=None):
    return obj(name, None, children, [rect] + (comps or []), active=active)


def _rt(anchor, pos, size):
    return {"type": "RectTransform", "anchorMin": pt(anchor), "anchorMax": pt(anchor), "sizeDelta": pt(size),
            "anchoredPosition": pt(pos)}


def _text(t, size, color=WHITE, align="MiddleCenter", font="DejaVuSans-Bold"):
    return {"type": "Text", "text": t, "font": "font:" + font, "fontSize": size, "alignment": align,
            "horizontalOverflow": "Overflow", "color": color, "raycastTarget": False}


def distance_readout():
    """"Distance": three digit texts and "m", counted down by a TextCounter while the bullet flies."""
    path = "@/Canvas/InGameUI/Distance/"
    digits = [_ui("D%d" % i, _rt((0.5, 0.5), (-92 + 46 * i, 0), (48, 90)), [_text("0", 66)]) for i in range(3)]
    unit = _ui("Unit", _rt((0.5, 0.5), (64, -6), (60, 90)), [_text("m", 46, "#FFFFFFCC")])
    return _ui("Distance", _rt((0.0, 1.0), (190, -130), (300, 96)), [
        {"type": "Image", "sprite": "sprite:ui_pill", "raycastTarget": False},
        {"type": "PositiveIntTextAggregator", "aggregation": [path + "D%d#Text" % i for i in range(3)]},
        {"type": "TextCounter", "ignoreTimeScale": False, "duration": 0.5},
        {"type": "RollableDistanceText"},
    ], digits + [unit])


def magazine_readout():
    """"BulletText": the magazine's rest in the reload mode; empty in the other modes."""
    return _ui("BulletText", _rt((1.0, 1.0), (-110, -236), (200, 64)),
               [_text("", 48), {"type": "BulletDisplay", "reloadAdsTrigger": 3}])


def loading_overlay():
    """"Loading": a dim screen with a spinner, hidden until shown."""
    content = _ui("Content", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, [
        {"type": "Image", "sprite": "sprite:ui_white", "color": "#140F1FC8"}, {"type": "Button"}], [
        _ui("Spinner", _rt((0.5, 0.5), (0, 60), (180, 180)), [
            {"type": "Image", "sprite": "sprite:ui_spinner", "raycastTarget": False},
            tween("LocalRotate", (0, 0, -360), 1.0, loop="Restart", ease="Linear", rotateMode="FullTurns",
                  unscaled=True)]),
        _ui("Label", _rt((0.5, 0.5), (0, -110), (600, 80)), [_text("LOADING...", 52)] + words.localizers("LOADING...", 52)),
    ], active=False)
    return _ui("Loading", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               [{"type": "Loading", "content": "@/Canvas/Loading/Content"}], [content])


def toast():
    """"Toast": the singleton with its pool of copies of the toast template."""
    return _ui("Toast", _rt((0.5, 0.5), (0, 0), (10, 10)), [
        {"type": "ObjectPool", "objectTemplate": TOAST_TEMPLATE, "count": 3},
        {"type": "Toast", "showStartPos": [0, 439, 0]}])


def toast_template():
    return _ui("ToastCopy", _rt((0.5, 0.5), (0, 0), (760, 120)), [
        {"type": "Image", "sprite": "sprite:ui_toast", "raycastTarget": False},
        {"type": "ToastMessage", "stay": 1.2, "rise": 90}], [
        _ui("Label", _rt((0.5, 0.5), (0, 0), (720, 100)), [_text("", 44), words.font_localizer(44)])])
