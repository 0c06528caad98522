"""Building blocks for the game's scene files.

Each function returns the JSON of one scene object (a dict) in the format the
engine's scene loader reads (docs/scripts.md lists the component fields).
Layout is in reference pixels of the 1280x720 canvas, origin bottom-left,
y up; anchors and pivots are fractions of the parent rectangle.

The menu's look lives here (STYLE) so that every panel shares it: dark slate
panels, amber accents, white upper-case labels, buttons at least 64 px high
so that a finger hits them as well as a mouse.
"""

STYLE = {
    "panel": [0.10, 0.12, 0.16, 0.94],
    "panel_light": [0.16, 0.19, 0.25, 0.96],
    "accent": [1.00, 0.72, 0.15, 1.0],
    "accent_dark": [0.80, 0.52, 0.05, 1.0],
    "button": [0.22, 0.27, 0.35, 1.0],
    "button_text": [1.0, 1.0, 1.0, 1.0],
    "text": [0.95, 0.96, 0.98, 1.0],
    "text_dim": [0.70, 0.74, 0.80, 1.0],
    "good": [0.20, 0.75, 0.35, 1.0],
    "bad": [0.85, 0.25, 0.22, 1.0],
    "white": [1.0, 1.0, 1.0, 1.0],
    "green": [0.0, 1.0, 0.0, 1.0],
    "shade": [0.0, 0.0, 0.0, 0.55],
    "font": 26,
    "font_small": 20,
    "font_title": 40,
    "button_height": 64,
}

CONTROLLER = "MenuController"  # object carrying GamePlayUIController

# References inside a scene are paths from the scene's roots. While building,
# write "@." for the object itself and "@./Child/Grandchild" for a path below
# it; resolve_paths() turns them into full paths once the tree is complete.


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    """A RectTransform. With anchor_max omitted the rectangle is a fixed size at one anchor point."""
    if anchor_max is None:
        anchor_max = anchor_min
    return {
        "type": "RectTransform",
        "anchorMin": list(anchor_min),
        "anchorMax": list(anchor_max),
        "anchoredPosition": list(pos),
        "sizeDelta": list(size),
        "pivot": list(pivot),
    }


def stretch(inset=0):
    """A RectTransform filling its parent, `inset` pixels in from each edge."""
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def obj(name, components=None, children=None, active=True, **extra):
    o = {"name": name, "components": components or []}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    o.update(extra)
    return o


def image_c(color=None, sprite=None, raycast=True, **fields):
    c = {"type": "Image", "color": list(color or STYLE["white"])}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    c.update(fields)
    return c


def text_c(text, size=None, color=None, bold=False, align=1, valign=1, wrap=True):
    return {
        "type": "Text",
        "text": text,
        "fontSize": size or STYLE["font"],
        "color": list(color or STYLE["text"]),
        "bold": bold,
        "alignment": align,
        "verticalAlignment": valign,
        "wrap": wrap,
    }


def call(handler, arg=None, target=CONTROLLER, type_="GamePlayUIController"):
    """One entry of a button's onClick list."""
    b = {"target": target, "type": type_, "handler": handler}
    if arg is not None:
        b["arg"] = arg
    return b


def panel(name, rect_c, children=None, color=None, active=True, outline=False):
    comps = [rect_c, image_c(color or STYLE["panel"])]
    if outline:
        comps.append({"type": "Outline", "effectColor": list(STYLE["accent"]), "effectDistance": [2, -2]})
    return obj(name, comps, children, active)


def label(name, rect_c, text, size=None, color=None, bold=False, align=1, valign=1, active=True):
    return obj(name, [rect_c, text_c(text, size, color, bold, align, valign)], active=active)


def button(name, rect_c, caption, on_click, color=None, text_size=None, active=True, interactable=True,
           sprite=None, text_color=None, children=None, extra=None):
    """A button: an image, a Button bound to `on_click` (a list of call() entries) and a caption child.

    The caption child is named "Text". Pass caption=None for a picture-only button.
    """
    # A picture button shows its picture as drawn; a plain one takes the button colour.
    comps = [rect_c, image_c(color or (STYLE["white"] if sprite else STYLE["button"]), sprite),
             {"type": "Button", "targetGraphic": "@.", "onClick": on_click, "interactable": interactable}]
    if extra:
        comps.extend(extra)
    kids = []
    if caption is not None:
        kids.append(label("Text", stretch(6), caption, text_size, text_color or STYLE["button_text"], bold=True))
    kids.extend(children or [])
    return obj(name, comps, kids, active)


def slider(name, rect_c, lo, hi, value, on_change=None, whole=False):
    """A horizontal slider: background, fill and handle children."""
    comps = [rect_c, image_c([0.05, 0.06, 0.08, 1.0]),
             {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value, "wholeNumbers": whole,
              "fillRect": "@./Fill", "handleRect": "@./Handle", "onValueChanged": on_change or []}]
    kids = [obj("Fill", [rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 0.5)), image_c(STYLE["accent"], raycast=False)]),
            obj("Handle", [rect((0, 0.5), (0, 0.5), (0, 0), (28, 44)), image_c(STYLE["white"], raycast=False)])]
    return obj(name, comps, kids)


def resolve_paths(objects):
    """Replaces "@." and "@./rest" references with full paths from the roots (in place)."""

    def fix(value, here):
        if isinstance(value, str):
            if value == "@.":
                return here
            if value.startswith("@./"):
                return here + "/" + value[3:]
            return value
        if isinstance(value, list):
            return [fix(v, here) for v in value]
        if isinstance(value, dict):
            return {k: fix(v, here) for k, v in value.items()}
        return value

    def walk(o, parent):
        here = o["name"] if not parent else parent + "/" + o["name"]
        o["components"] = [fix(c, here) for c in o.get("components", [])]
        for child in o.get("children", []):
            walk(child, here)

    for root in objects:
        walk(root, "")
    return objects
