"""Scene parts of the rifle rewards: the new-rifle card "NewGun", the daily reward dialog with its seven day cells,
the calendar, the badge on the rifle button and the rifle page's ways to earn a rifle."""
from art import *
from objs import *
import scene_pause as sp
import words

BROWN = sp.BROWN


def new_gun():
    """"NewGun": a card with the new rifle's picture that pops in over everything and closes by itself."""
    card = sp._ui("Dialog", sp._rt((0.5, 0.5), (0, 80), (860, 620)), [sp._img("ui_dialog")], [
        sp._ui("Rays", sp._rt((0.5, 0.5), (0, -30), (520, 520)), [sp._img("ui_rays", "#FFFFFF90")]),
        sp._label("Title", "NEW RIFLE!", 72, pos=(0, 220), color=BROWN),
        sp._ui("GunImage", sp._rt((0.5, 0.5), (0, -50), (400, 200)), [sp._img("rifle_defaultRifle")]),
    ], active=False)
    return sp._ui("NewGun", sp._stretch(), [{"type": "NewGunDialog"}], [card])


def dialogs():
    """The reward parts that sit on the canvas, in drawing order."""
    return [new_gun()]
