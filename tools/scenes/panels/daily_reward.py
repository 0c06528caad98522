"""The daily reward calendar of the menu: the panel and its handler object.

build() gives the panel "DailyRewardPanel" (closed at first; the handler opens
it when a tile can be claimed, the menu's daily-reward button opens it too),
made to sit directly under "FrontCanvas". build_handler() gives the root object
"DailyRewardHandler" that carries the DailyRewardHandler component. The handler
is kept off the panel on purpose: its countdown is a timed sequence, and a
sequence stops whenever its object is hidden (the panel closes, the menu hides
FrontCanvas while it loads).

Each tile is a button with, in this order: "Highlight", "Bands", "DayText",
"CashAmountText", "StatusText" and "Gold" - the sixth child (index 5), a pile
of gold bars the handler lowers on the days still to come and raises on the
day that counts down. The pile grows with the day.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from ui_kit import STYLE, CONTROLLER, call, button, image_c, label, obj, rect, stretch  # noqa: E402

# Gold paid for each day, in order; one tile per amount. The player starts
# with 5000 and a job pays about 1500 to 6000: the first days are a small
# welcome, a full week (13750) is close to the price of the first truck.
DAY_REWARDS = [500, 750, 1000, 1500, 2000, 3000, 5000]

HANDLER = "DailyRewardHandler"  # the handler's root object
PANEL_PATH = "FrontCanvas/DailyRewardPanel"

TILE_W, TILE_H, TILE_GAP = 160, 300, 12
GOLD_Y = -132.7  # the pile's place on the current and claimed tiles (the handler's counting place)

BAR = [1.00, 0.76, 0.22, 1.0]
BAR_SHINE = [1.00, 0.90, 0.55, 1.0]
TILE = STYLE["panel_light"]
BAND = [0.22, 0.27, 0.35, 1.0]


def _bar_rows(day):
    """Bars of the gold pile for day 1..7, bottom row first."""
    rows = {1: [1], 2: [2], 3: [2, 1], 4: [3, 1], 5: [3, 2], 6: [3, 2, 1]}
    return rows.get(day, [4, 2, 1])


def _gold(day):
    bars = []
    w, h, gap = 32, 16, 3
    for r, count in enumerate(_bar_rows(day)):
        y = -28 + h / 2 + r * (h + gap)
        for i in range(count):
            x = (i - (count - 1) / 2) * (w + gap)
            bars.append(obj("Bar%d_%d" % (r + 1, i + 1),
                            [rect((0.5, 0.5), pos=(x, y), size=(w, h)), image_c(BAR, raycast=False),
                             {"type": "Outline", "effectColor": list(STYLE["accent_dark"]), "effectDistance": [1.5, -1.5]}],
                            [obj("Shine", [rect((0, 1), (1, 1), (0, -3), (-6, 4)), image_c(BAR_SHINE, raycast=False)])]))
    return obj("Gold", [rect((0.5, 1), pos=(0, GOLD_Y), size=(150, 56))], bars)


def _no_wrap(label_obj):
    """A one-line label: the countdown ("23 : 59 : 60") must not break in two."""
    for c in label_obj["components"]:
        if c["type"] == "Text":
            c["wrap"] = False
    return label_obj


def _tile(day, amount, x):
    """One day tile; `day` counts from 1."""
    comps = [rect((0.5, 0.5), pos=(x, 0), size=(TILE_W, TILE_H)), image_c(TILE),
             {"type": "Button", "targetGraphic": "@.", "interactable": False,
              "disabledColor": [0.9, 0.9, 0.9, 1.0],
              "onClick": [call("CollectDailyReward", target=HANDLER, type_="DailyRewardHandler")]}]
    kids = [
        obj("Highlight", [stretch(-5), image_c([1.0, 0.72, 0.15, 0.0], raycast=False)], [
            obj("Glow", [stretch(5), image_c([1.0, 0.72, 0.15, 0.14], raycast=False)]),
            obj("EdgeTop", [rect((0, 1), (1, 1), (0, -3), (0, 6)), image_c(STYLE["accent"], raycast=False)]),
            obj("EdgeBottom", [rect((0, 0), (1, 0), (0, 3), (0, 6)), image_c(STYLE["accent"], raycast=False)]),
            obj("EdgeLeft", [rect((0, 0), (0, 1), (3, 0), (6, 0)), image_c(STYLE["accent"], raycast=False)]),
            obj("EdgeRight", [rect((1, 0), (1, 1), (-3, 0), (6, 0)), image_c(STYLE["accent"], raycast=False)]),
        ], active=False),
        obj("Bands", [stretch(0)], [
            obj("Top", [rect((0, 1), (1, 1), (0, -26), (0, 52)), image_c(BAND, raycast=False)]),
            obj("Bottom", [rect((0, 0), (1, 0), (0, 32), (0, 64)), image_c([0.08, 0.10, 0.13, 0.9], raycast=False)]),
        ]),
        label("DayText", rect((0.5, 1), pos=(0, -26), size=(150, 52)), "DAY %d" % day, 26, STYLE["white"], bold=True),
        label("CashAmountText", rect((0.5, 1), pos=(0, -84), size=(156, 44)), "%d GOLD" % amount, 24,
              STYLE["accent"], bold=True),
        _no_wrap(label("StatusText", rect((0.5, 0), pos=(0, 32), size=(156, 56)), "", 22, STYLE["white"], bold=True)),
        _gold(day),
    ]
    return obj("Day%d" % day, comps, kids)


def build(amounts=DAY_REWARDS):
    """The panel "DailyRewardPanel", closed, for a place directly under FrontCanvas."""
    n = len(amounts)
    row_w = n * TILE_W + (n - 1) * TILE_GAP
    tiles = [_tile(i + 1, a, -row_w / 2 + TILE_W / 2 + i * (TILE_W + TILE_GAP)) for i, a in enumerate(amounts)]
    window = obj("Window", [rect((0.5, 0.5), pos=(0, 0), size=(max(row_w + 48, 900), 580)), image_c(STYLE["panel"]),
                            {"type": "Outline", "effectColor": list(STYLE["accent"]), "effectDistance": [2, -2]}], [
        obj("Stripe", [rect((0, 1), (1, 1), (0, -4), (0, 8)), image_c(STYLE["accent"], raycast=False)]),
        label("Title", rect((0.5, 1), pos=(0, -52), size=(800, 56)), "DAILY REWARDS", STYLE["font_title"] + 4,
              STYLE["accent"], bold=True),
        label("Subtitle", rect((0.5, 1), pos=(0, -96), size=(900, 30)),
              "A NEW REWARD OPENS 24 HOURS AFTER YOUR LAST CLAIM", STYLE["font_small"], STYLE["text_dim"]),
        obj("Days", [rect((0.5, 0.5), pos=(0, -22), size=(row_w, TILE_H))], tiles),
        label("Hint", rect((0.5, 0), pos=(0, 34), size=(900, 30)), "TAP THE GLOWING DAY TO COLLECT YOUR GOLD",
              STYLE["font_small"], STYLE["text_dim"]),
        button("CloseButton", rect((1, 1), pos=(-44, -44), size=(64, 64)), "X",
               [call("BackFrom", "DailyReward")], color=STYLE["bad"], text_size=34),
    ])
    popup = obj("RewardedOrNotPanel", [stretch(), image_c(STYLE["shade"])], [
        obj("Card", [rect((0.5, 0.5), pos=(0, 0), size=(620, 280)), image_c(STYLE["panel_light"]),
                     {"type": "Outline", "effectColor": list(STYLE["accent"]), "effectDistance": [3, -3]}], [
            obj("Stripe", [rect((0, 1), (1, 1), (0, -5), (0, 10)), image_c(STYLE["accent"], raycast=False)]),
            label("Title", rect((0.5, 0.5), pos=(0, 52), size=(580, 64)), "CONGRATULATIONS", 46, STYLE["accent"],
                  bold=True),
            label("Description", rect((0.5, 0.5), pos=(0, -36), size=(580, 50)), "", 32, STYLE["white"], bold=True),
        ]),
    ], active=False)
    return obj("DailyRewardPanel", [stretch(), image_c([0.0, 0.0, 0.0, 0.72])], [window, popup], active=False)


def build_handler(amounts=DAY_REWARDS, panel_path=PANEL_PATH, controller=CONTROLLER):
    """The root object "DailyRewardHandler", wired to the panel at `panel_path`."""
    days = ["%s/Window/Days/Day%d" % (panel_path, i + 1) for i in range(len(amounts))]
    card = panel_path + "/RewardedOrNotPanel/Card"
    return obj(HANDLER, [{
        "type": "DailyRewardHandler",
        "gamePlayUIController": controller,
        "Days": days,
        "CashRewardAmount": list(amounts),
        "DailyRewardPanel": panel_path,
        "RewardedOrNotPanel": panel_path + "/RewardedOrNotPanel",
        "RewardedOrNotPanelTitleText": card + "/Title",
        "RewardedOrNotPanelDesText": card + "/Description",
    }])
