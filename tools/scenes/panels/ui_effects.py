"""The UI effect components (game/ui/) as scene-file dicts, for panels and buttons.

Which component goes on what, and what to set:

| function                     | put it on                                   | set                                                   |
|------------------------------|---------------------------------------------|-------------------------------------------------------|
| ui_transition(out_pos, ...)  | a rectangle that slides (a card, a control) | where it hides (out_pos); time, eases; special=True   |
|                              |                                             | if it slides by itself when shown/hidden              |
| transition_comunicator(kids) | the panel whose children slide              | the children carrying ui_transition (paths)           |
| pop_up(xpos, time)           | a notice at the top; starts inactive        | its x while shown; seconds it stays (default 2)       |
| scale_up_down(ease)          | a marker that pulses (y scale 10, 3, ...)   | the ease                                              |
| shake(...)                   | a button that shakes while shown            | duration, strength, randomness, vibration, fade       |
| fill_image()                 | an Image with a fill method (loading ring)  | nothing: it takes the object's own Image              |
| add_press_feedback(button)   | a button() dict, changed in place           | images to tint, the tint, the outline's size          |
| transparency(...)            | the driving controls' panel                 | the button, the slider, the images and labels         |
| bring_on_front_or_back(...)  | an overlay (instruction panel)              | the holder above it, the elements it lifts            |
| tutorial_system()            | any object; bind bring_on_front_call()      | nothing                                               |

Notes:
- "In" positions come from the layout: a transition's InPosition is read from the
  rectangle's anchored position when the panel (or the special transition) is created,
  so lay the rectangle out where it should rest on screen.
- Every reference is a path; while building write "@." / "@./Child" and let
  ui_kit.resolve_paths() turn them into full paths.
- Eases are named (EASES below); the scene stores their numbers.
- Every animation runs on the real clock: it moves while the game is paused.

`python3 ui_effects.py OUT.scene` writes a small scene with one of each (the tests load it).
"""

import json
import os
import sys

_SCENES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if _SCENES not in sys.path:
    sys.path.insert(0, _SCENES)

import ui_kit  # noqa: E402
from ui_kit import STYLE  # noqa: E402

# The tween package's ease curves, by name, in the order of its enum (packages/tween/ease.h).
EASES = {name: i for i, name in enumerate([
    "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic",
    "InOutCubic", "InBack", "OutBack", "InOutBack", "InElastic", "OutElastic", "InBounce", "OutBounce"])}


def ease(name):
    """The stored number of an ease curve named as in EASES."""
    if name not in EASES:
        raise ValueError(f"unknown ease {name!r}: use one of {', '.join(EASES)}")
    return EASES[name]


def _vec(value, n, what):
    if not isinstance(value, (list, tuple)) or len(value) != n or not all(isinstance(v, (int, float)) for v in value):
        raise ValueError(f"{what} must be {n} numbers, got {value!r}")
    return [float(v) for v in value]


def _paths(value, what, allow_empty=False):
    if isinstance(value, str):
        raise ValueError(f"{what} must be a list of object paths, got the single text {value!r}: wrap it in a list")
    paths = list(value)
    if not paths and not allow_empty:
        raise ValueError(f"{what} is empty: name at least one object path")
    for p in paths:
        if not isinstance(p, str) or not p:
            raise ValueError(f"{what} must hold object paths (texts), got {p!r}")
    return paths


def _positive(value, what):
    if not isinstance(value, (int, float)) or value < 0:
        raise ValueError(f"{what} must be a number of seconds, 0 or more, got {value!r}")
    return float(value)


def ui_transition(out_pos, time=1.0, ease_in="Linear", ease_out="Linear", special=False, in_pos=None):
    """UITransition: slides its rectangle from out_pos to its laid-out position and back.

    special=True: it slides in when shown and out when hidden by itself; otherwise a
    transition_comunicator() on the panel drives it. in_pos is normally left out (read
    from the layout at creation); give it only for a non-special transition that no
    comunicator reads.
    """
    c = {"type": "UITransition", "IsSpecial": bool(special), "OutPosition": _vec(out_pos, 2, "out_pos"),
         "InTransitionEffect": ease(ease_in), "OutTransitionEffect": ease(ease_out),
         "TransitionTime": _positive(time, "time")}
    if in_pos is not None:
        c["InPosition"] = _vec(in_pos, 2, "in_pos")
    return c


def transition_comunicator(children):
    """TransitionComunicator: on show plays "Transition" and slides the children in; on hide, out.

    children: paths of the objects carrying a (non-special) ui_transition(), e.g. ["@./Card1", "@./Card2"].
    """
    return {"type": "TransitionComunicator", "ChildWithTransitions": _paths(children, "children")}


def pop_up(xpos=0.0, time=2.0):
    """PopUpTransition: each showing drops the notice to (xpos, -20), holds `time` s, lifts it to
    (xpos, 100) and hides it. Anchor the notice at the top of the screen and start it inactive."""
    if not isinstance(xpos, (int, float)):
        raise ValueError(f"xpos must be a number (the notice's anchored x), got {xpos!r}")
    return {"type": "PopUpTransition", "PopUpTime": _positive(time, "time"), "Xpos": float(xpos)}


def scale_up_down(ease_name="Linear"):
    """ScaleUpDown: pulses the y scale to 10, 3, 10, ... one second each, while shown."""
    return {"type": "ScaleUpDown", "Easytype": ease(ease_name)}


def shake(duration=1.0, strength=1.0, randomness=90.0, vibration=10, fade=False):
    """Shake: shakes the object's scale without end while shown (it also sets the time scale to 1
    when created, so keep it off screens that are shown while the game is paused)."""
    if not isinstance(vibration, int) or vibration < 1:
        raise ValueError(f"vibration must be a whole number of shakes, 1 or more, got {vibration!r}")
    if not isinstance(randomness, (int, float)) or not 0 <= randomness <= 180:
        raise ValueError(f"randomness must be degrees from 0 to 180, got {randomness!r}")
    return {"type": "Shake", "ShakeDuration": _positive(duration, "duration"), "ShakeStrength": float(strength),
            "ShakeRandomnes": float(randomness), "ShakeVibration": vibration, "ShakeFade": bool(fade)}


def fill_image():
    """FillImage: loops the fill of the object's own Image (give the Image a fill method:
    ui_kit.image_c(..., fillMethod=3) for a ring, 1 for a bar)."""
    return {"type": "FillImage"}


def on_pressed(images=("@.",), outline="@./Outline", color=None, color_time=0.1, outline_scale=1.3,
               outline_time=0.2):
    """OnPressed: the component alone. add_press_feedback() also adds the outline child and the bindings."""
    c = {"type": "OnPressed", "ImagesToEffect": _paths(images, "images", allow_empty=True), "Outline": outline,
         "ColorApplyDuration": _positive(color_time, "color_time"), "OutlineScale": float(outline_scale),
         "OutlineScaleDuration": _positive(outline_time, "outline_time")}
    if color is not None:
        c["ColorToApply"] = _vec(color, 4, "color")
    return c


def press_bindings(target="@."):
    """The Button fields that send pointer down/up to the OnPressed on `target`."""
    return {"onPointerDown": [ui_kit.call("OnDown", target=target, type_="OnPressed")],
            "onPointerUp": [ui_kit.call("OnUp", target=target, type_="OnPressed")]}


def outline_child(size, name="Outline", color=None, grow=8):
    """The frame that flashes round a pressed button: a non-blocking image `grow` px larger."""
    return ui_kit.obj(name, [ui_kit.rect(size=(size[0] + grow, size[1] + grow)),
                             ui_kit.image_c(color or STYLE["accent"], raycast=False)])


def add_press_feedback(button_obj, images=("@.",), color=None, color_time=0.1, outline_scale=1.3,
                       outline_time=0.2):
    """Gives a ui_kit.button() dict pressed feedback, in place, and returns it: an "Outline" child
    drawn behind the button's own children, an OnPressed and the Button's down/up bindings."""
    comps = button_obj.get("components", [])
    rect_c = next((c for c in comps if c.get("type") == "RectTransform"), None)
    button_c = next((c for c in comps if c.get("type") == "Button"), None)
    if rect_c is None or button_c is None:
        raise ValueError(f"{button_obj.get('name')!r} is not a button: give it a RectTransform and a Button "
                         "(ui_kit.button())")
    button_obj["children"] = [outline_child(rect_c["sizeDelta"])] + button_obj.get("children", [])
    comps.append(on_pressed(images, "@./Outline", color, color_time, outline_scale, outline_time))
    for field, entries in press_bindings().items():
        button_c[field] = button_c.get(field, []) + entries
    return button_obj


def transparency(button, slider, images, texts=()):
    """Transparency: the opacity control. button: path of the toggle button's Image (its first child is
    its icon); slider: path of the Slider, whose onValueChanged should hold transparency_binding()."""
    return {"type": "Transparency", "TransparencyButton": button, "TransparencySlider": slider,
            "PanelAllImagesComp": _paths(images, "images", allow_empty=True),
            "PanelAllTextComp": _paths(texts, "texts", allow_empty=True)}


def transparency_bindings(target):
    """The slider's onValueChanged entries for the Transparency on `target`: the new opacity, and the
    record that the player has used the slider."""
    return [ui_kit.call("SetTransparency", target=target, type_="Transparency"),
            ui_kit.call("FirstTimeSlider", target=target, type_="Transparency")]


def transparency_toggle_call(target):
    """A button's onClick entry that opens or closes the opacity slider."""
    return ui_kit.call("ToggleTransparencySlider", target=target, type_="Transparency")


def bring_on_front_or_back(holder, elements):
    """BringOnFrontOrBack: while the overlay is shown, `elements` (sharing one parent) move under
    `holder`, an object drawn above the overlay; they go back when it hides."""
    return {"type": "BringOnFrontOrBack", "TempInstructionsHolder": holder,
            "Elements": _paths(elements, "elements")}


def tutorial_system():
    """TutorialSystem: no fields; bind bring_on_front_call() where an element is to be lifted."""
    return {"type": "TutorialSystem"}


def bring_on_front_call(element, target):
    """An event entry lifting `element` above the whole UI (its own canvas at sorting order 2), through
    the TutorialSystem on `target`."""
    return ui_kit.call("BringOnFront", arg=element, target=target, type_="TutorialSystem")


def demo_scene():
    """A small canvas with one of each effect, wired as the menu would wire them."""
    size = (200, 64)
    press = add_press_feedback(ui_kit.button("PressMe", ui_kit.rect(pos=(-400, 200), size=size), "PRESS", []))
    cards = [ui_kit.obj(f"Card{i}", [ui_kit.rect(pos=(-150 + 300 * i, 0), size=(240, 320)),
                                     ui_kit.image_c(STYLE["panel_light"]), ui_transition((-150 + 300 * i, -600), 0.5,
                                                                                         "OutBack", "InQuad")])
             for i in range(2)]
    slider = ui_kit.slider("Slider", ui_kit.rect(pos=(0, -250), size=(300, 40)), 0, 1, 1,
                           transparency_bindings("FrontCanvas/Controls"))
    toggle = ui_kit.button("Toggle", ui_kit.rect(pos=(-250, -250), size=(64, 64)), None,
                           [transparency_toggle_call("FrontCanvas/Controls")],
                           children=[ui_kit.obj("Icon", [ui_kit.stretch(8), ui_kit.image_c(raycast=False)])])
    controls = ui_kit.obj("Controls", [ui_kit.stretch(), transparency("@./Toggle", "@./Slider", ["@./Gas"],
                                                                      ["@./Gas/Text"])],
                          [toggle, slider, ui_kit.button("Gas", ui_kit.rect(pos=(500, -250), size=(120, 120)), "GAS",
                                                         [])])
    objects = [ui_kit.obj("FrontCanvas", [{"type": "Canvas"}, ui_kit.stretch()], [
        ui_kit.obj("Cards", [ui_kit.stretch(), transition_comunicator(["@./Card0", "@./Card1"])], cards,
                   active=False),
        ui_kit.obj("Notice", [ui_kit.rect((0.5, 1), pos=(0, 100), size=(500, 60)), ui_kit.image_c(STYLE["panel"]),
                              pop_up(0, 2)], active=False),
        ui_kit.obj("Marker", [ui_kit.rect(pos=(400, 200), size=(40, 40)), ui_kit.image_c(STYLE["accent"]),
                              scale_up_down("InOutSine")]),
        ui_kit.obj("Shaker", [ui_kit.rect(pos=(400, 0), size=(80, 80)), ui_kit.image_c(), shake(0.5, 0.2)]),
        ui_kit.obj("Ring", [ui_kit.rect(pos=(0, 250), size=(80, 80)), ui_kit.image_c(fillMethod=3), fill_image()]),
        press,
        controls,
        ui_kit.obj("Overlay", [ui_kit.stretch(), ui_kit.image_c(STYLE["shade"]),
                               bring_on_front_or_back("FrontCanvas/Overlay/Holder", ["FrontCanvas/PressMe"])],
                   [ui_kit.obj("Holder", [ui_kit.stretch()])], active=False),
        ui_kit.obj("Tutorial", [tutorial_system()]),
    ])]
    return {"objects": ui_kit.resolve_paths(objects)}


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: ui_effects.py OUT.scene  (writes a small scene with one of each effect)")
    with open(sys.argv[1], "w") as f:
        json.dump(demo_scene(), f, indent=1)
