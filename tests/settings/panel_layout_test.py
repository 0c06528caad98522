"""The settings panel's layout on the screens the game targets.

Lays the panel out the way the engine's RectTransform does (anchors, pivot, sizeDelta,
anchoredPosition) on the reference canvas that 1280x720, 1920x1080 and 2340x1080 screens give, and
checks that: every element stays inside its parent; elements side by side do not overlap (except
the sections and the two side sketches, of which only one shows at a time); buttons are at least
64 px high; type is at least 20 px; and every label's text fits its rectangle by a conservative
estimate of DejaVu Sans widths. Also checks that every controller field points at an object of the
right kind.

usage: panel_layout_test.py TOOLS_SCENES_DIR
"""

import math
import sys

sys.path.insert(0, sys.argv[1])

from panels import settings  # noqa: E402
from ui_kit import image_c, obj, stretch  # noqa: E402

SCREENS = [(1280, 720), (1920, 1080), (2340, 1080)]
MIN_BUTTON_H = 64
MIN_FONT = 20
EXCLUSIVE = {f for _, f, _, _ in settings.SECTIONS} | {"Left", "Right"}  # one of them shows at a time
MOVING = {"Handle", "Fill"}  # a slider's handle and fill move with its value

failures = []


def fail(what):
    failures.append(what)


def canvas_size(w, h):
    """The reference canvas a w x h screen gives (match width or height 0.5, in log space)."""
    scale = 2 ** (0.5 * math.log2(w / 1280) + 0.5 * math.log2(h / 720))
    return w / scale, h / scale


def layout(o, parent, path, out):
    """Rectangles (x0, y0, x1, y1) of o and everything below it."""
    rt = next((c for c in o["components"] if c["type"] == "RectTransform"), None)
    if rt is None:
        fail(f"{path}: no RectTransform")
        return
    px0, py0, px1, py1 = parent
    pw, ph = px1 - px0, py1 - py0
    amin, amax = rt["anchorMin"], rt["anchorMax"]
    ax0, ay0 = px0 + amin[0] * pw, py0 + amin[1] * ph
    ax1, ay1 = px0 + amax[0] * pw, py0 + amax[1] * ph
    w = ax1 - ax0 + rt["sizeDelta"][0]
    h = ay1 - ay0 + rt["sizeDelta"][1]
    pivot = rt["pivot"]
    cx = ax0 + (ax1 - ax0) * pivot[0] + rt["anchoredPosition"][0]
    cy = ay0 + (ay1 - ay0) * pivot[1] + rt["anchoredPosition"][1]
    r = (cx - w * pivot[0], cy - h * pivot[1], cx - w * pivot[0] + w, cy - h * pivot[1] + h)
    out.append((path, o, r, parent))
    for child in o.get("children", []):
        layout(child, r, path + "/" + child["name"], out)


def inside(r, p, slack=0.5):
    return r[0] >= p[0] - slack and r[1] >= p[1] - slack and r[2] <= p[2] + slack and r[3] <= p[3] + slack


def overlap(a, b, slack=0.5):
    return min(a[2], b[2]) - max(a[0], b[0]) > slack and min(a[3], b[3]) - max(a[1], b[1]) > slack


def text_width(text, size, bold):
    """A generous estimate of a line's width in DejaVu Sans."""
    width = 0.0
    for ch in text:
        if ch.isupper() or ch.isdigit():
            em = 0.74
        elif ch == " ":
            em = 0.32
        elif ord(ch) > 0x2000:
            em = 1.0
        else:
            em = 0.6
        width += em * (1.08 if bold else 1.0)
    return width * size


def text_fits(text_c, r, path):
    size = text_c["fontSize"]
    if size < MIN_FONT:
        fail(f"{path}: type of {size} px is below {MIN_FONT}")
    w, h = r[2] - r[0], r[3] - r[1]
    line_h = 1.17 * size
    lines = 0
    for paragraph in text_c["text"].split("\n"):
        if not text_c.get("wrap", True):
            if text_width(paragraph, size, text_c["bold"]) > w:
                fail(f"{path}: \"{paragraph}\" is wider than {w:.0f} px")
            lines += 1
            continue
        # Greedy wrapping by words, as the engine does.
        line = ""
        count = 1
        for word in paragraph.split(" "):
            trial = (line + " " + word).strip()
            if text_width(trial, size, text_c["bold"]) <= w:
                line = trial
            else:
                if line:
                    count += 1
                if text_width(word, size, text_c["bold"]) > w:
                    fail(f"{path}: the word \"{word}\" is wider than {w:.0f} px")
                line = word
        lines += count
    if lines * line_h > h + 0.5:
        fail(f"{path}: {lines} lines of {size} px need {lines * line_h:.0f} px, the label has {h:.0f}")


def check(screen):
    cw, ch = canvas_size(*screen)
    billboard = [obj("BillboardPicture", [stretch(24), image_c()])]
    placed = []
    layout(settings.build(billboard), (0, 0, cw, ch), "SettingsPanel", placed)
    by_parent = {}
    for path, o, r, parent in placed:
        where = f"{screen[0]}x{screen[1]} {path}"
        name = o["name"]
        if name not in MOVING and not inside(r, parent):
            fail(f"{where}: {tuple(round(v) for v in r)} leaves its parent {tuple(round(v) for v in parent)}")
        kinds = {c["type"]: c for c in o["components"]}
        if "Button" in kinds and r[3] - r[1] < MIN_BUTTON_H - 0.5:
            fail(f"{where}: button {r[3] - r[1]:.0f} px high, needs {MIN_BUTTON_H}")
        if "Text" in kinds:
            text_fits(kinds["Text"], r, where)
        if "/" in path:
            by_parent.setdefault(path.rsplit("/", 1)[0], []).append((name, r, where))
    for siblings in by_parent.values():
        for i, (na, ra, wa) in enumerate(siblings):
            for nb, rb, _ in siblings[i + 1:]:
                if na in EXCLUSIVE and nb in EXCLUSIVE or na in MOVING or nb in MOVING:
                    continue
                if overlap(ra, rb):
                    fail(f"{wa} overlaps its sibling {nb}")
    return len(placed)


def check_fields():
    found = {}
    placed = []
    layout(settings.build([]), (0, 0, 1280, 720), "FrontCanvas/SettingsPanel", placed)
    for path, o, _, _ in placed:
        found[path] = {c["type"] for c in o["components"]}
    want = {"Text": "Text", "Btn": "Button", "Slider": "Slider"}
    for field, value in settings.controller_fields().items():
        if field.endswith("AMG"):
            if value not in ("Master", "Music", "Sfx"):
                fail(f"{field}: {value} is not a mixer group")
            continue
        if value not in found:
            fail(f"{field}: no object at {value}")
            continue
        for suffix, kind in want.items():
            if field.endswith(suffix) and kind not in found[value]:
                fail(f"{field}: {value} has no {kind}")
        if field.endswith("Bg"):
            tiles = [p for p in found if p.startswith(value + "/Option (")]
            if not tiles:
                fail(f"{field}: no tiles under {value}")


def check_bindings():
    """Every arrow row's buttons pass -1 and +1; the sliders pass their value."""
    placed = []
    layout(settings.build([]), (0, 0, 1280, 720), "SettingsPanel", placed)
    arrows = 0
    for path, o, _, _ in placed:
        for c in o["components"]:
            if c["type"] == "Button" and o["name"] in ("LeftArrow", "RightArrow"):
                arrows += 1
                want = -1 if o["name"] == "LeftArrow" else 1
                if [b.get("arg") for b in c["onClick"]] != [want]:
                    fail(f"{path}: arrow passes {c['onClick']}")
            if c["type"] == "Slider":
                if c["minValue"] >= c["maxValue"] or any("arg" in b for b in c["onValueChanged"]):
                    fail(f"{path}: slider range or binding {c}")
    if arrows != 2 * 7:
        fail(f"{arrows} arrow buttons, want 14 (seven rows)")


for screen in SCREENS:
    check(screen)
check_fields()
check_bindings()
for f in failures:
    print("FAIL", f)
print(f"{len(failures)} problems")
sys.exit(1 if failures else 0)
