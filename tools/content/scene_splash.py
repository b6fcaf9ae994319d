"""The first scene "Splash": the publisher's logo fading in and out over a dark screen while "SceneTransfer" loads
the game scene behind it."""
from art import *
from objs import *
from scene_rifles import _rt, _ui

GAME_SCENE = "InGame-Orvo"
BACKDROP = "#1E1830"


def scene():
    canvas = _ui("Canvas", {"type": "RectTransform"}, [
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5},
        {"type": "Canvas", "sortingOrder": 0}], [
        _ui("Backdrop", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            [{"type": "Image", "sprite": "sprite:ui_white", "color": BACKDROP, "raycastTarget": False}]),
        _ui("Logo", _rt((0.5, 0.5), (0, 0), (720, 240)), [
            {"type": "Image", "sprite": "sprite:pellam_logo", "raycastTarget": False, "preserveAspect": True},
            {"type": "PellamSplash"}]),
    ])
    camera = obj("Main Camera", (0, 0, -10), None, [{"type": "Camera", "isMainCamera": True, "orthographicSize": 9.6,
                                                     "backgroundColor": BACKDROP}])
    transfer = obj("SceneTransfer", None, None, [{"type": "AsyncSceneTransfer", "sceneName": GAME_SCENE}])
    return {"name": "Splash", "objects": [camera, transfer, canvas]}
