"""The menu's settings panel: seven tabs down the left, the open section to their right.

build(billboard_children) returns the "SettingsPanel" object (a child of "FrontCanvas", inactive
until the menu opens it); controller_fields() returns the GamePlayUIController field values that
point into it. Every row of the display, control and sound sections is an arrow row: a name on the
left, a left and a right arrow around the upper-case state label, and under the label a strip of
tiles "Option (1)", "Option (2)", ... (the chosen one green).

Layout: everything is anchored to fractions of its parent, so the panel fills any screen the
1280x720 canvas scales to; the tightest, 2340x1080, leaves a 1413x652 canvas. Buttons are at
least 64 px high.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from ui_kit import STYLE, button, call, image_c, label, obj, panel, rect, slider, stretch  # noqa: E402

PANEL = "SettingsPanel"
HEADER_H = 80  # the strip with the back button and the title
TAB_W = 230  # the column of section tabs
GAP = 16

# Section name (as OpenSettingSec takes it), panel field, tab field, tab caption.
SECTIONS = [
    ("Display", "DisplaySec", "DisplaySecBtn", "DISPLAY"),
    ("Control", "ControlSec", "ControlSecBtn", "CONTROL"),
    ("Sound", "SoundSec", "SoundSecBtn", "SOUND"),
    ("Privacy", "PrivacySec", "PrivacySecBtn", "PRIVACY"),
    ("AboutUs", "AboutUsSec", "AboutUsSecBtn", "ABOUT US"),
    ("Reset", "ResetSec", "ResetSecBtn", "RESET"),
    ("Billboard", "BillboardSec", "BillboardSecBtn", "BILLBOARD"),
]

# Arrow rows: object name, caption, arrow handler, state-label field, tile-holder field, tiles,
# the label the scene shows before the stored value is read.
DISPLAY_ROWS = [
    ("GraphicsRow", "GRAPHICS", "ChangeGraphics", "GraphicsStateText", "GraphicsBg", 5, "LOW"),
    ("ShadowsRow", "SHADOWS", "ChangeShadows", "ShadowsStateText", "ShadowsBg", 4, "OFF"),
    ("AntiAliasingRow", "ANTI-ALIASING", "ChangeAntiAliasing", "AntiAliasingStateText", "AntiAliasingBg", 4, "OFF"),
    ("CameraFarRow", "VIEW DISTANCE", "ChangeCameraFar", "CameraFarText", "CameraFarBg", 3, "200m"),
    ("EffectsRow", "EFFECTS", "ChangeEffects", "EffectsText", "EffectsBg", 2, "OFF"),
]
CONTROL_SIDE_ROW = ("ControlSideRow", "CONTROL SIDE", "ChangeControlSide", "ControlSideText", "ControlSideBg", 2,
                    "LEFT")
PLAYLIST_ROW = ("PlaylistRandomRow", "SHUFFLE MUSIC", "ChangePlaylistRandom", "PlaylistRandomStateText",
                "PlaylistRandomBg", 2, "YES")

# Input modes: button field, caption, mode name, preview holder field, the steering sketch's glyph.
MODES = [
    ("ArrowsBtn", "ARROWS", "Arrows", "ArrowsSidesHolder", "\u25c0 \u25b6"),
    ("SteeringBtn", "STEERING", "Steering", "SteeringSidesHolder", "\u2638"),
    ("TiltBtn", "TILT", "Tilt", "TiltSidesHolder", "\u21b6 \u21b7"),
]

# Volume sliders: object/field name, caption, handler. Levels are mixer decibels; -40 dB is
# all but silent and 0 dB is the mix as made.
VOLUMES = [
    ("MasterVolumeSlider", "MASTER VOLUME", "MasterVolume"),
    ("MusicVolumeSlider", "MUSIC VOLUME", "MusicVolume"),
    ("SfxVolumeSlider", "EFFECTS VOLUME", "SfxVolume"),
]
VOLUME_MIN_DB = -40
VOLUME_MAX_DB = 0

ABOUT_TEXT = (
    "Dunmoravel is an off-road cargo truck game by the Quillmarsh studio.\n\n"
    "Pick a truck in the garage, choose a trailer, a pick-up and a destination, then couple up and "
    "haul your cargo over mud, hills and river crossings, past crossroads and through every kind of "
    "weather. Keep the tank filled, keep the load on the trailer and park at the finish to be paid.\n\n"
    "Thank you for driving with us."
)
PRIVACY_TEXT = (
    "Dunmoravel is free to play because it shows ads. Choose whether those ads may be picked to "
    "match your interests or not. You can change your choice here at any time."
)
RESET_TEXT = (
    "Put every display, control and sound setting back to its starting value.\n"
    "Your trucks, cash and profile stay as they are."
)


def band(i, count, inset_x=GAP, inset_y=6):
    """The i-th of `count` equal horizontal bands of the parent, from the top."""
    top = 1 - i / count
    bottom = 1 - (i + 1) / count
    return rect((0, bottom), (1, top), (0, 0), (-2 * inset_x, -2 * inset_y))


def span(x0, x1, y0=0.0, y1=1.0, inset_x=0, inset_y=0):
    """A rectangle over the fractions x0..x1, y0..y1 of the parent, inset by pixels."""
    return rect((x0, y0), (x1, y1), (0, 0), (-2 * inset_x, -2 * inset_y))


def arrow(name, handler, direction, x):
    glyph = "\u25c0" if direction < 0 else "\u25b6"
    return button(name, rect((x, 0.5), size=(80, 64)), glyph, [call(handler, direction)], color=STYLE["accent_dark"],
                  text_size=30)


def tiles(holder, count):
    """The tile strip: `count` equal tiles "Option (1)" ... left to right."""
    kids = []
    for i in range(count):
        kids.append(obj(f"Option ({i + 1})",
                        [rect((i / count, 0), ((i + 1) / count, 1), (0, 0), (-8, 0)),
                         image_c(STYLE["green"] if i == 0 else STYLE["white"], raycast=False)]))
    return obj(holder, [span(0.44, 0.82, 0.1, 0.34)], kids)


def arrow_row(row, placement):
    """One arrow row: caption, left arrow, state label over its tiles, right arrow."""
    name, caption, handler, state_field, holder_field, count, shown = row
    return obj(name, [placement, image_c(STYLE["panel"], raycast=False)], [
        label("Name", rect((0, 0), (0.32, 1), (20, 0), (-20, 0), (0, 0.5)), caption, STYLE["font"], bold=True,
              align=0),
        arrow("LeftArrow", handler, -1, 0.38),
        label(state_field, span(0.44, 0.82, 0.4, 1.0, 0, 4), shown, 28, STYLE["accent"], bold=True),
        tiles(holder_field, count),
        arrow("RightArrow", handler, +1, 0.88),
    ])


def selectable(b):
    """A tab or mode button whose chosen (non-interactable) state shows in the accent colour."""
    image = next(c for c in b["components"] if c["type"] == "Image")
    image["color"] = list(STYLE["white"])
    btn = next(c for c in b["components"] if c["type"] == "Button")
    base = STYLE["button"]
    btn["normalColor"] = list(base)
    btn["highlightedColor"] = [min(1.0, v * 1.2) for v in base[:3]] + [1.0]
    btn["pressedColor"] = [v * 0.75 for v in base[:3]] + [1.0]
    btn["disabledColor"] = list(STYLE["accent_dark"])
    return b


def section(field, children, active=False):
    return panel(field, stretch(), children, STYLE["panel_light"], active=active)


def display_section():
    rows = [arrow_row(row, band(i, len(DISPLAY_ROWS))) for i, row in enumerate(DISPLAY_ROWS)]
    return section("DisplaySec", rows, active=True)


def sketch(side, glyph):
    """A phone screen seen from above: the steering control on `side`, the pedals opposite."""
    steer_x, pedal_x = (0.25, 0.75) if side == "Left" else (0.75, 0.25)
    pedals = [obj("Brake", [span(pedal_x - 0.1, pedal_x - 0.02, 0.12, 0.5), image_c(STYLE["bad"], raycast=False)]),
              obj("Gas", [span(pedal_x + 0.02, pedal_x + 0.1, 0.12, 0.62), image_c(STYLE["good"], raycast=False)])]
    steer = label("Steer", span(steer_x - 0.2, steer_x + 0.2, 0.1, 0.6), glyph, 34, STYLE["white"], bold=True)
    road = obj("Road", [span(0.4, 0.6, 0.66, 0.94), image_c(STYLE["text_dim"], raycast=False)])
    return obj(side, [stretch(8), image_c([0.05, 0.06, 0.08, 1.0], raycast=False)], [road, steer] + pedals,
               active=(side == "Left"))


def control_section():
    side_row = arrow_row(CONTROL_SIDE_ROW, rect((0, 0.78), (1, 1), (0, 0), (-2 * GAP, -12)))
    mode_caption = label("ModeName", rect((0, 0.56), (0.34, 0.76), (20 + GAP, 0), (-20 - GAP, 0), (0, 0.5)),
                         "INPUT MODE", STYLE["font"], bold=True, align=0)
    preview_caption = label("PreviewName", rect((0, 0.04), (0.34, 0.52), (20 + GAP, 0), (-20 - GAP, 0), (0, 0.5)),
                            "LAYOUT", STYLE["font"], STYLE["text_dim"], bold=True, align=0)
    kids = [side_row, mode_caption, preview_caption]
    x0, x1 = 0.36, 0.98
    width = (x1 - x0) / len(MODES)
    for i, (btn_field, caption, mode, holder_field, glyph) in enumerate(MODES):
        a, b = x0 + i * width, x0 + (i + 1) * width
        outline = {"type": "Outline", "effectColor": list(STYLE["white"]), "effectDistance": [3, -3],
                   "enabled": i == 0}
        kids.append(selectable(button(btn_field, rect((a, 0.66), (b, 0.66), (0, 0), (-16, 64)), caption,
                                      [call("SetVehicleControl", mode)], interactable=(i != 0), extra=[outline])))
        kids.append(obj(holder_field, [span(a, b, 0.04, 0.52, 8, 0), image_c(STYLE["panel"], raycast=False)],
                        [sketch("Left", glyph), sketch("Right", glyph)]))
    return section("ControlSec", kids)


def sound_section():
    kids = []
    count = len(VOLUMES) + 1
    for i, (field, caption, handler) in enumerate(VOLUMES):
        kids.append(obj(field.replace("Slider", "Row"), [band(i, count), image_c(STYLE["panel"], raycast=False)], [
            label("Name", rect((0, 0), (0.32, 1), (20, 0), (-20, 0), (0, 0.5)), caption, STYLE["font"], bold=True,
                  align=0),
            slider(field, rect((0.38, 0.5), (0.94, 0.5), (0, 0), (0, 64)), VOLUME_MIN_DB, VOLUME_MAX_DB, 0,
                   [call(handler)]),
        ]))
    kids.append(arrow_row(PLAYLIST_ROW, band(len(VOLUMES), count)))
    return section("SoundSec", kids)


def privacy_section():
    return section("PrivacySec", [
        label("Explanation", span(0, 1, 0.56, 1, 40, 24), PRIVACY_TEXT, STYLE["font"]),
        button("RelevantAdsBtn", rect((0.27, 0.4), size=(400, 72)), "SHOW RELEVANT ADS", [call("Gdpr", "ShowRelevant")],
               text_size=24),
        button("IrrelevantAdsBtn", rect((0.73, 0.4), size=(400, 72)), "SHOW IRRELEVANT ADS",
               [call("Gdpr", "ShowIrrelevant")], text_size=24),
        button("PrivacyPolicyBtn", rect((0.5, 0.15), size=(400, 72)), "PRIVACY POLICY", [call("OpenPrivacy")],
               color=STYLE["accent_dark"], text_size=24),
    ])


def about_section():
    return section("AboutUsSec", [
        label("Title", span(0, 1, 0.8, 1, 40, 8), "DUNMORAVEL", STYLE["font_title"], STYLE["accent"], bold=True),
        label("About", span(0, 1, 0.04, 0.8, 48, 8), ABOUT_TEXT, STYLE["font"]),
    ])


def reset_section():
    return section("ResetSec", [
        label("Explanation", span(0, 1, 0.5, 0.9, 40, 8), RESET_TEXT, STYLE["font"]),
        button("ResetBtn", rect((0.5, 0.3), size=(400, 72)), "RESET SETTINGS", [call("ResetSettings")],
               color=STYLE["bad"], text_size=26),
    ])


def build(billboard_children):
    """The "SettingsPanel" object, for "FrontCanvas"; `billboard_children` go into "BillboardSec"."""
    header = obj("Header", [rect((0, 1), (1, 1), (0, 0), (0, HEADER_H), (0.5, 1))], [
        button("BackBtn", rect((0, 0.5), pos=(GAP + 90, -4), size=(180, 64)), "\u25c0 BACK",
               [call("BackFrom", "Settings")]),
        label("Title", rect((0.5, 0.5), pos=(0, -4), size=(480, 64)), "SETTINGS", STYLE["font_title"], STYLE["accent"],
              bold=True),
    ])
    tab_buttons = []
    for i, (secname, _, tab_field, caption) in enumerate(SECTIONS):
        tab_buttons.append(selectable(button(tab_field, band(i, len(SECTIONS), 0, 4), caption,
                                             [call("OpenSettingSec", secname)], text_size=24, interactable=(i != 0))))
    tabs = obj("Tabs", [rect((0, 0), (0, 1), (GAP, GAP), (TAB_W, -(HEADER_H + GAP + 8)), (0, 0))], tab_buttons)
    left = GAP + TAB_W + GAP
    sections = obj("Sections", [rect((0, 0), (1, 1), (left, GAP), (-(left + GAP), -(HEADER_H + GAP + 8)), (0, 0))], [
        display_section(),
        control_section(),
        sound_section(),
        privacy_section(),
        about_section(),
        reset_section(),
        section("BillboardSec", list(billboard_children)),
    ])
    return panel(PANEL, stretch(), [header, tabs, sections], STYLE["panel"], active=False)


def _paths(o, parent, out):
    here = parent + "/" + o["name"]
    out.setdefault(o["name"], here)
    for child in o.get("children", []):
        _paths(child, here, out)
    return out


def controller_fields(canvas="FrontCanvas"):
    """GamePlayUIController field values for this panel (object paths and mixer groups)."""
    paths = _paths(build([]), canvas, {})
    names = [f for _, f, t, _ in SECTIONS] + [t for _, _, t, _ in SECTIONS]
    for row in DISPLAY_ROWS + [CONTROL_SIDE_ROW, PLAYLIST_ROW]:
        names += [row[3], row[4]]
    for btn_field, _, _, holder_field, _ in MODES:
        names += [btn_field, holder_field]
    names += [v[0] for v in VOLUMES]
    fields = {n: paths[n] for n in names}
    fields.update({"SettingsPanel": paths[PANEL], "MasterAMG": "Master", "MusicAMG": "Music", "SfxAMG": "Sfx"})
    return fields
