#!/usr/bin/env python3
"""Writes assets/scenes/GamePlay.scene, the main menu, from the game's tables.

Reads the trucks (assets/vehicles/trucks.json), the locations
(assets/world/locations.json) and the economy below, builds the 3D stage,
the cameras and every panel, and wires each button to its handler. The
settings, daily-reward, feedback and billboard panels come from
tools/scenes/panels/. Run it after changing any of these; the scene file is
committed so that the game needs no Python.
"""
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from ui_kit import button as plain_button  # noqa: E402
from ui_kit import (STYLE, call, image_c, label, obj, panel, rect, resolve_paths, slider, stretch,  # noqa: E402
                    text_c)
from panels import ui_effects  # noqa: E402
from panels import billboard, daily_reward, feedback, settings  # noqa: E402

C = "FrontCanvas"

# The economy. Cash at the start is 5000 (boot scene); a job pays about
# 2500 to 5000 and the daily rewards add about 14000 over a week, so the
# whole roster is bought over roughly fifteen jobs, one truck every few.
TRUCK_PRICES = [0, 14000, 8000, 30000, 20000]
TRUCKS_UNLOCKED = [True, False, False, False, False]
TRUCK_RPM = 2400  # every truck's engine limit (tools/trucks/make_trucks)
TRAILERS = ["Container", "Tanker", "Logs"]


def read_json(path):
    return json.loads(re.sub(r"//[^\n]*", "", open(path).read()))


TRUCKS = read_json(os.path.join(ROOT, "assets", "vehicles", "trucks.json"))["trucks"]
LOCATIONS = read_json(os.path.join(ROOT, "assets", "world", "locations.json"))["locations"]


def button(*args, **kw):
    """A ui_kit button that flashes its outline and tints when pressed (when it has anything to do)."""
    b = plain_button(*args, **kw)
    clicks = next(c for c in b["components"] if c.get("type") == "Button").get("onClick")
    return ui_effects.add_press_feedback(b) if clicks else b


def tint(b, normal, disabled):
    """Lets the Button colour the image by state: a white image, tinted normal / disabled (selected)."""
    for c in b["components"]:
        if c.get("type") == "Image":
            c["color"] = [1, 1, 1, 1]
        if c.get("type") == "Button":
            c["normalColor"] = list(normal)
            c["highlightedColor"] = [min(1.0, v * 1.15) for v in normal[:3]] + [1]
            c["pressedColor"] = [v * 0.8 for v in normal[:3]] + [1]
            c["disabledColor"] = list(disabled)
    return b


def slide_in():
    """Panels slide up into place when shown."""
    return ui_effects.ui_transition((0, -720), time=0.3, ease_in="OutCubic", ease_out="InCubic", special=True)


def ref(path):
    return C + "/" + path


def esc(button_path, priority=0):
    """Esc presses this back button while its panel is shown."""
    return {"type": "EscapeBack", "button": button_path, "priority": priority}


def back_button(name, arg, pos=(90, -50), anchor=(0, 1), caption="BACK"):
    return button(name, rect(anchor, None, pos, (150, STYLE["button_height"])), caption,
                  [call("BackFrom", arg)], color=STYLE["button"])


def big_button(name, rect_c, caption, on_click, color=None, active=True, interactable=True, children=None):
    return button(name, rect_c, caption, on_click, color=color or STYLE["accent"], text_color=[0.1, 0.08, 0.02, 1],
                  active=active, interactable=interactable, children=children)


def title(text, y=-40):
    return label("Title", rect((0, 1), (1, 1), (0, y), (0, 60)), text, STYLE["font_title"], STYLE["accent"], bold=True)


def noti(name):
    """A notification marker: a pulsing red dot with "!" on a button's corner."""
    return obj(name, [rect((1, 1), None, (-6, -6), (34, 34)), image_c(STYLE["bad"], raycast=False)],
               [label("Mark", stretch(), "!", 24, STYLE["white"], bold=True)], active=False)


# ---------------------------------------------------------------- stage ----

def mesh(name, pos, shape, color, rotation=None, children=None, cast=True):
    o = {"name": name, "position": [round(v, 3) for v in pos],
         "components": [{"type": "MeshRenderer", "mesh": shape, "material": {"color": color}, "castShadows": cast}]}
    if rotation:
        o["rotation"] = rotation
    if children:
        o["children"] = children
    return o


def empty(name, pos=(0, 0, 0), children=None, components=None, active=True, rotation=None):
    o = {"name": name, "position": list(pos)}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    if rotation:
        o["rotation"] = rotation
    return o


def look_rotation(frm, to):
    """Euler angles (pitch, yaw, 0) for an object at frm looking at to (objects look along -z)."""
    d = [to[i] - frm[i] for i in range(3)]
    n = math.sqrt(sum(v * v for v in d))
    fx, fy, fz = (v / n for v in d)
    yaw = math.degrees(math.atan2(-fx, -fz))
    pitch = math.degrees(math.asin(fy))
    return [round(pitch, 2), round(yaw, 2), 0]


def tree(name, x, z, h=5.0):
    return empty(name, (x, 0, z), children=[
        mesh("Trunk", (0, h * 0.3, 0), {"cylinder": [0.25, h * 0.6]}, [0.4, 0.27, 0.15, 1]),
        mesh("Crown", (0, h * 0.75, 0), {"sphere": h * 0.32}, [0.2, 0.45, 0.18, 1])])


def container(name, pos, color, rot=0):
    return mesh(name, pos, {"box": [2.5, 2.6, 6.1]}, color, rotation=[0, rot, 0])


def environment():
    """The yard round the stage: ground, the depot building, containers, tanks, trees, lamps."""
    concrete = [0.62, 0.62, 0.6, 1]
    kids = [
        mesh("Ground", (0, 0, 0), {"plane": [400, 400]}, [0.42, 0.5, 0.3, 1], cast=False),
        mesh("Yard", (0, 0.01, 0), {"plane": [60, 44]}, concrete, cast=False),
        mesh("Stage", (0, 0.06, 0), {"cylinder": [6.5, 0.12]}, [0.3, 0.32, 0.36, 1], cast=False),
        mesh("StageRing", (0, 0.04, 0), {"cylinder": [6.8, 0.08]}, [1, 0.72, 0.15, 1], cast=False),
        # The depot behind the stage, its open door towards the yard.
        empty("Depot", (0, 0, 16), children=[
            mesh("Back", (0, 4.5, 6), {"box": [30, 9, 0.6]}, [0.72, 0.74, 0.78, 1]),
            mesh("Left", (-15, 4.5, 0), {"box": [0.6, 9, 12]}, [0.72, 0.74, 0.78, 1]),
            mesh("Right", (15, 4.5, 0), {"box": [0.6, 9, 12]}, [0.72, 0.74, 0.78, 1]),
            mesh("FrontLeft", (-10.5, 4.5, -6), {"box": [9, 9, 0.6]}, [0.72, 0.74, 0.78, 1]),
            mesh("FrontRight", (10.5, 4.5, -6), {"box": [9, 9, 0.6]}, [0.72, 0.74, 0.78, 1]),
            mesh("Lintel", (0, 8, -6), {"box": [12, 2, 0.6]}, [0.72, 0.74, 0.78, 1]),
            mesh("Roof", (0, 9.2, 0), {"box": [31, 0.5, 13]}, [0.55, 0.18, 0.14, 1]),
            mesh("Inside", (0, 3.5, 5.6), {"box": [29, 7, 0.2]}, [0.16, 0.17, 0.2, 1], cast=False),
            mesh("Stripe", (0, 7.2, -6.35), {"box": [30, 0.5, 0.1]}, [1, 0.72, 0.15, 1])]),
        container("ContainerA", (-20, 1.3, 4), [0.15, 0.35, 0.65, 1], 90),
        container("ContainerB", (-20, 3.9, 4), [0.75, 0.2, 0.15, 1], 90),
        container("ContainerC", (-20, 1.3, 7), [0.2, 0.55, 0.3, 1], 90),
        container("ContainerD", (-23, 1.3, -6), [0.85, 0.6, 0.1, 1], 20),
        mesh("TankA", (21, 3, 4), {"cylinder": [2.2, 6]}, [0.85, 0.86, 0.88, 1]),
        mesh("TankB", (21, 2.5, -2), {"cylinder": [1.8, 5]}, [0.85, 0.86, 0.88, 1]),
        mesh("Pump", (14, 1, -12), {"box": [1.2, 2, 0.8]}, [0.8, 0.15, 0.12, 1]),
        mesh("PumpRoof", (14, 4.2, -12), {"box": [6, 0.3, 4]}, [0.9, 0.9, 0.9, 1]),
        mesh("PumpPost", (14, 2.1, -12), {"cylinder": [0.15, 4.2]}, [0.6, 0.6, 0.6, 1]),
    ]
    for i, (x, z) in enumerate([(-30, 24), (-36, 8), (-34, -14), (32, 22), (38, 4), (35, -20), (-12, -34),
                                (10, -38), (-26, -30), (28, -34)]):
        kids.append(tree("Tree%d" % (i + 1), x, z, 5 + (i % 3)))
    for i, x in enumerate([-12, 12]):
        kids.append(empty("Lamp%d" % (i + 1), (x, 0, -16), children=[
            mesh("Post", (0, 3, 0), {"cylinder": [0.12, 6]}, [0.3, 0.3, 0.32, 1]),
            mesh("Head", (0, 6.1, 0.6), {"box": [0.5, 0.2, 1.4]}, [0.3, 0.3, 0.32, 1])]))
    kids += billboard.stage_billboards()
    return empty("MainEnvirnment", children=kids)


def trailer_model(i, name):
    """A trailer on the stage: a chassis on wheels with its load, hitched end towards -z."""
    chassis = [0.22, 0.23, 0.26, 1]
    wheels = []
    for z in (3.2, 4.6):
        for x in (-1.05, 1.05):
            wheels.append(mesh("Wheel", (x, 0.52, z), {"cylinder": [0.52, 0.4]}, [0.08, 0.08, 0.09, 1],
                               rotation=[0, 0, 90]))
    load = []
    if name == "Container":
        load = [mesh("Box", (0, 2.7, 0.5), {"box": [2.5, 2.6, 12]}, [0.15, 0.4, 0.7, 1])]
    elif name == "Tanker":
        load = [mesh("Tank", (0, 2.5, 0.5), {"capsule": [1.2, 11.5]}, [0.85, 0.86, 0.88, 1], rotation=[90, 0, 0])]
    else:
        for k, (x, y) in enumerate([(-0.7, 1.9), (0, 1.9), (0.7, 1.9), (-0.35, 2.5), (0.35, 2.5), (0, 3.1)]):
            load.append(mesh("Log%d" % (k + 1), (x, y, 0.5), {"cylinder": [0.33, 11]}, [0.55, 0.38, 0.22, 1],
                             rotation=[90, 0, 0]))
        load.append(mesh("StakeFront", (0, 2.2, -4.8), {"box": [2.4, 2.2, 0.2]}, chassis))
    # Shown at four fifths of its size so that the stage camera takes it in whole.
    o = empty("Trailer%d" % (i + 1), (0, 0, 0), active=(i == 0), children=[
        mesh("Chassis", (0, 1.15, 0.5), {"box": [2.5, 0.35, 13]}, chassis),
        mesh("Kingpin", (0, 0.9, -5.0), {"box": [0.6, 0.4, 0.6]}, chassis),
        mesh("Legs", (0, 0.5, -3.2), {"box": [2.0, 1.0, 0.2]}, chassis)] + wheels + load)
    o["scale"] = [0.8, 0.8, 0.8]
    return o


def stage():
    trucks = []
    for i in range(len(TRUCKS)):
        trucks.append({"prefab": "Stage/Truck (%d)" % (i + 1), "name": "Truck%d" % (i + 1), "active": False})
    intro = {"prefab": "Stage/Truck (4)", "name": "IntroTruck", "active": False}
    trailers = [trailer_model(i, n) for i, n in enumerate(TRAILERS)]
    return [
        {"name": "Sun", "rotation": [-45, -140, 0],
         "components": [{"type": "Light", "intensity": 1.1, "shadows": True}]},
        {"name": "Environment", "components": [{"type": "RenderEnvironment", "sky": True, "fogMode": 1,
                                                "fogStart": 120, "fogEnd": 420}]},
        {"name": "Sky", "components": [{"type": "SkyController", "sun": "Sun", "environment": "Environment",
                                        "timeOfDay": 16.5, "season": "Summer"}]},
        environment(),
        empty("StageCenter", (0, 1.2, 0)),
        empty("VehiclesHolder", children=trucks + [intro]),
        empty("TrailersHolder", active=False, children=trailers),
    ]


def camera(name, pos, look, depth=0, active=True, extra=None, far=600):
    comps = [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": far, "depth": depth}]
    comps += extra or []
    return {"name": name, "position": list(pos), "rotation": look_rotation(pos, look), "active": active,
            "components": comps}


def cameras():
    centre = (0, 1.2, 0)
    rotate_at = (-8.5, 3.4, -10.5)
    return [
        empty("FixedCamera", children=[
            camera("RotateCamera", rotate_at, centre, active=False,
                   extra=[{"type": "CameraRotate", "x": 0.08, "vehicleRoot": "StageCenter"}]),
            camera("FreeLookCameraObj", (9.5, 3.0, -9.5), centre, active=False,
                   extra=[{"type": "CameraRotate", "x": -0.05, "vehicleRoot": "StageCenter"}])]),
        camera("Camera360Cam", (0, 3, -10), centre, depth=2, active=False,
               extra=[{"type": "CameraMouseDrag", "target": "StageCenter", "distance": 11, "minDistance": 7,
                       "maxDistance": 18, "verticalMinAngle": 3}]),
        {"name": "TimeLineObj", "active": False,
         "components": [{"type": "IntroTimeline", "Camera1": "TimeLineObj/Camera1", "Camera2": "TimeLineObj/Camera2",
                         "target": "StageCenter", "fade": "FadeCanvas/Black",
                         "showAtEnd": ["FixedCamera/RotateCamera"],
                         "onFinished": [call("TimeLineOnFrontCanvas")]}],
         "children": [camera("Camera1", (0, 4, -12), centre, depth=1),
                      camera("Camera2", (-4, 1, -16), centre, depth=1, active=False)]},
    ]


# --------------------------------------------------------------- panels ----

def top_bar():
    h = STYLE["button_height"]
    return obj("TopBar", [rect((0, 1), (1, 1), (0, -46), (0, 92)), image_c([0.06, 0.07, 0.1, 0.82])], [
        button("ProfileBadge", rect((0, 0.5), None, (190, 0), (340, 76)), None,
               [call("OpenPlayerProfileFromMain")], color=[0.16, 0.19, 0.25, 1],
               children=[
                   # Preset pictures come at their native 128 px: the badge shows them at half size.
                   {**obj("PlayerLogoMain", [rect((0, 0.5), None, (44, 0), (128, 128)),
                                             image_c(sprite="sprites/driver_1.png", raycast=False)]),
                    "scale": [0.5, 0.5, 1]},
                   label("PlayerNameMain", rect((0, 0), (1, 1), (45, 0), (-110, 0)), "PLAYER", 26, bold=True,
                         align=0)]),
        obj("Cash", [rect((0.5, 0.5), None, (0, 0), (330, 70)), image_c([0.16, 0.19, 0.25, 1])], [
            button("HiddenGold", rect((0, 0.5), None, (40, 0), (56, 56)), None, [call("HiddenGold")],
                   color=STYLE["white"], sprite="sprites/gold.png"),
            label("TotalCash", rect((0, 0), (1, 1), (10, 0), (-150, 0)), "0", 32, STYLE["accent"], bold=True),
            # A gentle shake draws the eye to the free gold.
            button("FreeCash", rect((1, 0.5), None, (-42, 0), (64, 56)), "+25", [call("FreeCash")],
                   color=STYLE["good"], text_size=20,
                   extra=[ui_effects.shake(duration=1.2, strength=0.12, randomness=60, vibration=6)])]),
        button("DailyRewardBtn", rect((1, 0.5), None, (-370, 0), (180, h)), "DAILY REWARD",
               [call("OpenDailyRewards")], text_size=20),
        button("PlayingBtn", rect((1, 0.5), None, (-170, 0), (160, h)), "MUSIC ON", [call("PlaylistBtnClick", "Play")],
               text_size=20, active=False),
        button("StopedBtn", rect((1, 0.5), None, (-170, 0), (160, h)), "MUSIC OFF", [call("PlaylistBtnClick", "Stop")],
               text_size=20, color=[0.3, 0.3, 0.34, 1]),
        button("NextTrack", rect((1, 0.5), None, (-50, 0), (64, h)), ">>", [call("PlaylistBtnClick", "NextTrack")],
               text_size=22),
    ])


def main_screen():
    h = STYLE["button_height"] + 8
    side = []
    entries = [("GarageBtn", "GARAGE", [call("OnGarageClick")], "VehicleNoti"),
               ("SettingsBtn", "SETTINGS", [call("OnSettingsClick")], "SettingNoti"),
               ("FeedbackBtn", "FEEDBACK", [call("OnFeedbackClick")], "FeedbackNoti"),
               ("ViewBtn", "360° VIEW", [call("Show360Camera", "Main")], None),
               ("HornBtn", "HORN", [call("PlayHorn")], None)]
    for i, (name, cap, click, marker) in enumerate(entries):
        side.append(button(name, rect((0, 1), None, (150, -150 - i * (h + 14)), (250, h)), cap, click,
                            children=[noti(marker)] if marker else None))
    return obj("MainScreenPanel", [stretch(), slide_in()], [top_bar()] + side + [
        big_button("NextBtn", rect((1, 0), None, (-190, 70), (320, 90)), "SELECT JOB", [call("OnNextClick")],
                   children=[]),
        button("QuitBtn", rect((0, 0), None, (100, 60), (160, STYLE["button_height"])), "QUIT", [call("QuitGame")],
               color=[0.3, 0.12, 0.12, 1]),
    ], active=False)


def property_row(i, name, key, lo, hi, unit):
    y = -110 - i * 78
    return obj(name + "Row", [rect((0, 1), (1, 1), (0, y), (-40, 70))], [
        label("Name", rect((0, 1), (1, 1), (0, -14), (0, 26)), name.upper() + " (" + unit + ")", 20,
              STYLE["text_dim"], align=0),
        obj("Truck%sSlider" % key, [rect((0, 0), (0.72, 0), (0, 18), (0, 18), (0, 0.5)), image_c([0.05, 0.06, 0.08, 1]),
                                    {"type": "Slider", "minValue": lo, "maxValue": hi, "value": lo,
                                     "interactable": False, "fillRect": "@./Fill"}],
            [obj("Fill", [rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 0.5)), image_c(STYLE["accent"], raycast=False)])]),
        label("Truck%sText" % key, rect((0.74, 0), (1, 0), (0, 18), (0, 34)), "0", 26, bold=True, align=2),
    ])


def garage():
    h = STYLE["button_height"]
    props = [("Weight", "Weight", 0, 16, "t"), ("Speed", "Speed", 0, 120, "km/h"), ("Torque", "Torque", 0, 2800, "N m"),
             ("Rpm", "Rpm", 0, 3000, "rpm"), ("Fuel", "FuelCapacity", 0, 600, "L")]
    card = obj("Properties", [rect((1, 0.5), None, (-220, 10), (400, 520)), image_c(STYLE["panel"])],
               [label("Header", rect((0, 1), (1, 1), (0, -40), (0, 50)), "TRUCK", 30, STYLE["accent"], bold=True),
                label("CurrentTruckNmbrText", rect((0, 1), (1, 1), (0, -76), (0, 34)), "RADO # 1", 26, bold=True)] +
               [property_row(i, n, k, lo, hi, u) for i, (n, k, lo, hi, u) in enumerate(props)])
    default_footer = obj("FooterChangeAndUpgradeTruck", [rect((0, 0), (1, 0), (0, 60), (0, 100))], [
        big_button("ChangeTruck", rect((0.5, 0.5), None, (-180, 0), (320, h + 10)), "CHANGE TRUCK",
                   [call("TOnChangeTruckClick")]),
        button("View360", rect((0.5, 0.5), None, (170, 0), (300, h + 10)), "360° VIEW",
               [call("Show360Camera", "Vehicles")]),
    ])
    browse_footer = obj("FooterChangeTruck", [rect((0, 0), (1, 0), (0, 60), (0, 100))], [
        button("Previous", rect((0.5, 0.5), None, (-330, 0), (110, h + 10)), "<", [call("TViewTrucks", -1)],
               text_size=40),
        button("Next", rect((0.5, 0.5), None, (330, 0), (110, h + 10)), ">", [call("TViewTrucks", 1)],
               text_size=40),
        big_button("SelectTruckObj", rect((0.5, 0.5), None, (0, 0), (300, h + 10)), "SELECT",
                   [call("TSelectThisTruck")], active=False),
        button("SelectedTruckObj", rect((0.5, 0.5), None, (0, 0), (300, h + 10)), "SELECTED", [],
               color=STYLE["good"], interactable=False),
        button("BuyWithCashObj", rect((0.5, 0.5), None, (0, 0), (300, h + 10)), None,
               [call("TPurchaseThisTruckWithCash")], color=STYLE["accent"], active=False,
               
               # The price is the first label inside the control: the garage writes it there.
               children=[label("Price", rect((0.5, 0), (1, 1), (0, 0), (0, 0)), "0", 28, [0.1, 0.08, 0.02, 1],
                               bold=True, align=0),
                         label("Caption", rect((0, 0), (0.38, 1), (0, 0), (0, 0)), "BUY", 28, [0.1, 0.08, 0.02, 1],
                               bold=True),
                         obj("Gold", [rect((0.44, 0.5), None, (0, 0), (40, 40)),
                                      image_c(sprite="sprites/gold.png", raycast=False)])]),
    ], active=False)
    back = back_button("BackBtn", "Truck")
    return obj("TruckUpgradePanel", [stretch(), esc(ref("TruckUpgradePanel/BackBtn"), 1),
                                      slide_in()], [
        title("GARAGE"),
        obj("CashBox", [rect((0, 1), None, (330, -50), (230, 60)), image_c(STYLE["panel"])], [
            obj("Gold", [rect((0, 0.5), None, (32, 0), (44, 44)), image_c(sprite="sprites/gold.png", raycast=False)]),
            label("TotalCash", rect((0, 0), (1, 1), (20, 0), (-50, 0)), "0", 28, STYLE["accent"], bold=True)]),
        back, button("HomeBtn", rect((1, 1), None, (-100, -50), (150, h)), "HOME", [call("BackFrom", "Garage")],
                     ),
        card, default_footer, browse_footer,
    ], active=False)


def profile_panel():
    h = STYLE["button_height"]
    drivers = []
    for k in range(10):
        x, y = (k % 5) * 150 - 300, 80 - (k // 5) * 150
        drivers.append(button("Driver%d" % (k + 1), rect((0.5, 0.5), None, (x, y), (130, 130)), None,
                              [call("SetThisPlayerProfilePicture", k + 1)], color=[0.2, 0.23, 0.3, 1],
                              children=[obj("Logo", [rect((0.5, 0.5), None, (0, 0), (110, 110)),
                                                     image_c(sprite="sprites/driver_%d.png" % (k + 1),
                                                             raycast=False)])]))
    drivers.append(billboard.profile_gallery_button(
        "Gallery", rect((0.5, 0.5), None, (0, -200), (360, h + 6))))
    companies = [button("Company%d" % (k + 1), rect((0.5, 0.5), None, ((k % 3) * 160 - 160, 60 - (k // 3) * 160),
                                                       (140, 140)), None,
                        [call("SetThisPlayerCompanyProfilePicture", k + 1)],
                        sprite="sprites/company_%d.png" % (k + 1)) for k in range(6)]
    flags = [button("Flag%d" % (k + 1), rect((0.5, 0.5), None, ((k % 4) * 170 - 255, 60 - (k // 4) * 140),
                                               (144, 96)), None,
                    [call("SetThisPlayerCountryProfilePicture", k + 1)], sprite="sprites/flag_%d.png" % (k + 1))
             for k in range(8)]

    def chooser(name, heading, kids):
        close = button("CloseBtn", rect((0, 1), None, (90, -50), (150, h)), "BACK", [call("CloseProfilePictures")])
        return obj(name, [stretch(), image_c([0.03, 0.04, 0.06, 0.92]),
                          esc(ref("PlayerProfilePanel/%s/CloseBtn" % name), 3)],
                   [label("Heading", rect((0.5, 1), None, (0, -70), (800, 50)), heading, 32, STYLE["accent"],
                          bold=True), close] + kids, active=False)

    def field(name, y, placeholder):
        return obj(name, [rect((0, 1), (1, 1), (0, y), (0, 60)), image_c([0.95, 0.95, 0.97, 1]),
                          {"type": "InputField", "textComponent": "@./Text", "placeholder": "@./Placeholder",
                           "characterLimit": 20,
                           "onEndEdit": [call("GetPlayerNameText" if "Company" not in name else
                                              "GetPlayerCompanyNameText")]}], [
            label("Text", stretch(12), "", 26, [0.08, 0.08, 0.1, 1], align=0),
            label("Placeholder", stretch(12), placeholder, 26, [0.45, 0.45, 0.5, 1], align=0)])

    def choice(name, x, y, w, caption, click, marker=False):
        kids = [obj("Image", [rect((1, 1), None, (-14, -14), (22, 22)), image_c(STYLE["good"], raycast=False)],
                    active=False)] if marker else None
        b = button(name, rect((0, 1), None, (x, y), (w, h)), caption, click, text_size=20, children=kids)
        # The profile colours language buttons with their normal / disabled colour and the
        # state tint multiplies it again: these are the square roots of the wanted looks.
        if marker:
            return tint(b, STYLE["button"], STYLE["accent_dark"])
        return tint(b, [0.47, 0.52, 0.59, 1], [1.0, 0.85, 0.39, 1])

    langs = [("EngLangBtn", "ENGLISH", "English"), ("HindiLangBtn", "HINDI", "Hindi"), ("UrduLangBtn", "URDU", "Urdu"),
             ("ArabicLangBtn", "ARABIC", "Arabic"), ("ChineseLangBtn", "CHINESE", "Chinese")]
    form = obj("Form", [rect((0.5, 0.5), None, (150, -10), (700, 470))], [
        label("NameLabel", rect((0, 1), (1, 1), (0, -14), (0, 28)), "DRIVER NAME", 20, STYLE["text_dim"], align=0),
        field("PlayerNameInputField", -60, "Player Name"),
        label("CompanyLabel", rect((0, 1), (1, 1), (0, -114), (0, 28)), "COMPANY NAME", 20, STYLE["text_dim"], align=0),
        field("PlayerCompanyNameInputField", -160, "Company Name"),
        label("GenderLabel", rect((0, 1), (1, 1), (0, -214), (0, 28)), "GENDER", 20, STYLE["text_dim"], align=0),
        choice("MaleBtn", 90, -262, 180, "MALE", [call("SelectGender", "Male")], True),
        choice("FemaleBtn", 290, -262, 180, "FEMALE", [call("SelectGender", "Female")], True),
        label("LanguageLabel", rect((0, 1), (1, 1), (0, -316), (0, 28)), "LANGUAGE", 20, STYLE["text_dim"], align=0),
    ] + [choice(n, 66 + i * 142, -366, 132, cap, [call("SelectLanguage", arg)]) for i, (n, cap, arg) in
         enumerate(langs)])
    pictures = obj("Pictures", [rect((0.5, 0.5), None, (-400, -10), (330, 470))], [
        button("PlayerProfileFrontPicture", rect((0.5, 1), None, (0, -110), (200, 200)), None,
               [call("OpenPlayerProfilePictures")], color=[0.2, 0.23, 0.3, 1],
               children=[obj("Logo", [rect((0.5, 0.5), None, (0, 0), (180, 180)),
                                      image_c(sprite="sprites/driver_1.png", raycast=False)]),
                         label("Hint", rect((0, 0), (1, 0), (0, -20), (0, 30)), "DRIVER PICTURE", 18,
                               STYLE["text_dim"])]),
        button("PlayerCompanyProfileFrontPicture", rect((0.5, 0), None, (-80, 110), (130, 130)), None,
               [call("OpenPlayerCompnayProfilePictures")], sprite="sprites/company_1.png",
               children=[label("Hint", rect((0, 0), (1, 0), (0, -20), (0, 30)), "COMPANY", 18, STYLE["text_dim"])]),
        button("PlayerCountryProfileFrontPicture", rect((0.5, 0), None, (85, 110), (150, 130)), None,
               [call("OpenPlayerCountryProfilePictures")], color=[0.2, 0.23, 0.3, 1],
               children=[obj("Logo", [rect((0.5, 0.5), None, (0, 0), (132, 88)),
                                      image_c(sprite="sprites/flag_1.png", raycast=False)]),
                         label("Hint", rect((0, 0), (1, 0), (0, -20), (0, 30)), "COUNTRY", 18, STYLE["text_dim"])]),
    ])
    actions = [
        big_button("CreateObj", rect((0.5, 0), None, (0, 60), (360, h + 10)), "CREATE PROFILE", [call("CreateProfile")],
                   active=False),
        big_button("EditProfile", rect((0.5, 0), None, (0, 60), (300, h + 10)), "EDIT PROFILE",
                   [call("OnEditProfileClicked")], active=False),
        big_button("SubmitObj", rect((0.5, 0), None, (-170, 60), (300, h + 10)), "SUBMIT", [call("CreateProfile")],
                   active=False),
        button("CancelObj", rect((0.5, 0), None, (170, 60), (300, h + 10)), "CANCEL", [call("OnProfileCancel")],
               active=False),
    ]
    return obj("PlayerProfilePanel", [stretch(), image_c([0.07, 0.08, 0.11, 1.0]),
                                      esc(ref("PlayerProfilePanel/ProfileBackBtn"), 2), slide_in()],
               [label("FirstTimeProfile", rect((0, 1), (1, 1), (0, -50), (0, 60)), "CREATE YOUR DRIVER PROFILE",
                      STYLE["font_title"], STYLE["accent"], bold=True, active=False),
                label("SecondTimeProfile", rect((0, 1), (1, 1), (0, -50), (0, 60)), "DRIVER PROFILE",
                      STYLE["font_title"], STYLE["accent"], bold=True, active=False),
                back_button("ProfileBackBtn", "Profile"), pictures, form] + actions + [
                   chooser("PlayerProfilePicturesHolder", "CHOOSE A DRIVER PICTURE", drivers),
                   chooser("PlayerCompanyProfilePicturesHolder", "CHOOSE A COMPANY LOGO", companies),
                   chooser("PlayerCountryProfilePicturesHolder", "CHOOSE YOUR COUNTRY", flags)],
               active=False)


def map_card(name, buttons, markers, extra_kids=()):
    """A map of the world's locations: roads between them, buttons and markers at their places."""
    kids = [obj("Land", [stretch(8), image_c([0.36, 0.5, 0.3, 1], raycast=False)]),
            obj("Lake", [rect((0.5, 0.5), None, (-60, 20), (120, 70)), image_c([0.25, 0.45, 0.75, 1], raycast=False)]),
            obj("Hills", [rect((0.5, 0.5), None, (120, 40), (160, 90)), image_c([0.48, 0.45, 0.32, 1], raycast=False)])]
    # Roads: a ring through the places as thin bars from the centre out.
    for i, loc in enumerate(LOCATIONS):
        x, y = loc["map"]
        length = math.hypot(x, y)
        kids.append(obj("RoadH%d" % i, [rect((0.5, 0.5), None, (x / 2, 0), (abs(x) + 8, 8)),
                                          image_c([0.85, 0.82, 0.7, 1], raycast=False)]))
        kids.append(obj("RoadV%d" % i, [rect((0.5, 0.5), None, (x, y / 2), (8, abs(y) + 8)),
                                          image_c([0.85, 0.82, 0.7, 1], raycast=False)]))
        del length
    kids += list(extra_kids)
    kids.append(obj("Markers", [stretch()], markers))
    kids.append(obj("Buttons", [stretch()], buttons))
    return obj(name, [rect((0.5, 0.5), None, (-110, -20), (620, 520)), image_c([0.1, 0.12, 0.1, 1])], kids)


def location_buttons(handler):
    return [button(loc["name"], rect((0.5, 0.5), None, tuple(loc["map"]), (150, 56)), loc["label"],
                   [call(handler, loc["name"])], text_size=20, color=[0.14, 0.16, 0.22, 0.95],
                   ) for loc in LOCATIONS]


def location_markers():
    return [obj(loc["name"], [rect((0.5, 0.5), None, tuple(loc["map"]), (176, 82)),
                              image_c(STYLE["accent"], raycast=False)],
                [label("StartOrFinishText", rect((0.5, 1), None, (0, 22), (160, 34)), "", 24, STYLE["accent"],
                       bold=True)], active=False) for loc in LOCATIONS]


def side_card(heading, lines, confirm_name, confirm_caption, confirm_click, back_arg):
    h = STYLE["button_height"]
    return obj("Side", [rect((1, 0.5), None, (-200, -20), (340, 520)), image_c(STYLE["panel"])], [
        label("Heading", rect((0, 1), (1, 1), (0, -50), (-30, 70)), heading, 26, STYLE["accent"], bold=True),
        label("Help", rect((0, 0.5), (1, 0.5), (0, 60), (-40, 160)), lines, 20, STYLE["text_dim"]),
        big_button(confirm_name, rect((0.5, 0), None, (0, 150), (280, h + 6)), confirm_caption, confirm_click,
                   active=False),
        back_button("BackBtn", back_arg, pos=(0, 60), anchor=(0.5, 0)),
    ])


def job_panels():
    h = STYLE["button_height"]
    trailer = obj("TrailerSlectionPanel", [stretch(), esc(ref("TrailerSlectionPanel/BackBtn"), 1),
                                           slide_in()], [
        title("CHOOSE A TRAILER"),
        back_button("BackBtn", "Trailers"),
        button("Previous", rect((0, 0.5), None, (90, 0), (110, 110)), "<", [call("SelectTrailer", -1)], text_size=44),
        button("Next", rect((1, 0.5), None, (-90, 0), (110, 110)), ">", [call("SelectTrailer", 1)], text_size=44),
        button("View360", rect((0.5, 0), None, (-200, 70), (300, h + 10)), "360° VIEW",
               [call("Show360Camera", "Trailers")]),
        big_button("Go", rect((0.5, 0), None, (170, 70), (300, h + 10)), "NEXT", [call("SelectTrailerAndGo")]),
    ], active=False)
    location = obj("LocationPanel", [stretch(), image_c([0.04, 0.05, 0.07, 0.75]),
                                     esc(ref("LocationPanel/Side/BackBtn"), 1), slide_in()], [
        title("CHOOSE THE PICK-UP LOCATION"),
        map_card("Map", location_buttons("SelectLocation"), location_markers()),
        side_card("PICK-UP", "TAP A PLACE ON THE MAP.\nYOUR TRAILER WAITS THERE.", "LocationSelectedBtn",
                  "CONFIRM", [call("LocationSelected")], "Location"),
    ], active=False)
    destination = obj("DestinationPanel", [stretch(), image_c([0.04, 0.05, 0.07, 0.75]),
                                           esc(ref("DestinationPanel/Side/BackBtn"), 1),
                                           slide_in()], [
        title("CHOOSE THE DESTINATION"),
        map_card("Map", location_buttons("SelectDestination"), location_markers()),
        side_card("DESTINATION", "WHERE DOES THE CARGO GO?\nTHE ROUTE SHOWS ON THE MINI-MAP.",
                  "DestinationSelectedBtn", "CONFIRM", [call("DestinationSelected")], "Destination"),
    ], active=False)
    countries = [obj(loc["name"], [rect((0.5, 0.5), None, tuple(loc["map"]), (44, 44)),
                                   image_c(STYLE["green"], raycast=False),
                                   {"type": "BoxCollider2D", "isTrigger": False}],
                     [label("Name", rect((0.5, 1), None, (0, 20), (200, 30)), loc["label"], 20, STYLE["white"],
                            bold=True)], active=False) for loc in LOCATIONS]
    radar = [obj("RadarRing", [rect((0.5, 0.5), None, (0, 0), (500, 500)),
                               image_c(sprite="sprites/radar_ring.png", raycast=False)]),
             obj("Countries", [stretch()], countries),
             obj("JobSearchObj", [rect((0.5, 0.5), None, (0, 0), (500, 500)),
                                  image_c(sprite="sprites/radar.png", raycast=False, fillMethod=3),
                                  {"type": "PolygonCollider2D", "points": [[-6, 0], [6, 0], [6, 260], [-6, 260]]},
                                  {"type": "RadarSweep", "degreesPerSecond": -140},
                                  {"type": "JobSearch", "Countries": ["FrontCanvas/SearchingJobPanel/Map/Countries/" +
                                                                      loc["name"] for loc in LOCATIONS],
                                   "JobTaken": "FrontCanvas/SearchingJobPanel/JobTaken"}], active=False)]
    search_map = map_card("Map", [], [], radar)
    searching = obj("SearchingJobPanel", [stretch(), image_c([0.04, 0.05, 0.07, 0.8]),
                                          esc(ref("SearchingJobPanel/CancelBtn"), 1)], [
        title("SEARCHING FOR A JOB..."),
        search_map,
        button("CancelBtn", rect((0, 1), None, (90, -50), (150, h)), "CANCEL", [call("BackToMain")]),
        obj("JobTaken", [rect((1, 0.5), None, (-200, -20), (340, 520)), image_c(STYLE["panel"])], [
            label("Heading", rect((0, 1), (1, 1), (0, -60), (-30, 60)), "JOB FOUND!", 34, STYLE["good"], bold=True),
            label("Help", rect((0, 0.5), (1, 0.5), (0, 40), (-40, 160)),
                  "A CARGO IS WAITING AT YOUR PICK-UP LOCATION.\nDRIVE SAFELY!", 20, STYLE["text_dim"]),
            big_button("PlayBtn", rect((0.5, 0), None, (0, 80), (280, 90)), "PLAY", [call("LetsPlay")]),
        ], active=False),
    ], active=False)
    return [trailer, location, destination, searching]


def modal(name, kids, priority=5, active=False):
    return obj(name, [stretch(), image_c(STYLE["shade"])] + ([esc(ref(name + "/Card/OkBtn"), priority)]
                                                           if any(k["name"] == "OkBtn" for k in kids) else []),
               [obj("Card", [rect((0.5, 0.5), None, (0, 0), (620, 300)), image_c(STYLE["panel_light"]),
                             {"type": "Outline", "effectColor": STYLE["accent"], "effectDistance": [2, -2]}], kids)], active=active)


def loading_panel():
    return obj("LoadingPanel", [stretch(), image_c([0.05, 0.06, 0.09, 1])], [
        label("GameTitle", rect((0.5, 0.5), None, (0, 120), (900, 110)), "DUNMORAVEL", 84, STYLE["accent"], bold=True),
        label("Tagline", rect((0.5, 0.5), None, (0, 50), (900, 40)), "OFF-ROAD CARGO TRUCKING", 26, STYLE["text_dim"]),
        label("LoadingPanelText", rect((0.5, 0), None, (0, 170), (900, 40)), "LOADING GAME ASSETS", 28, bold=True),
        obj("Spinner", [rect((0.5, 0.5), None, (0, -70), (72, 72)),
                        image_c(STYLE["accent"], sprite="sprites/radar.png", raycast=False, fillMethod=3),
                        ui_effects.fill_image()]),
        obj("LoadingSlider", [rect((0.5, 0), None, (0, 120), (700, 22)), image_c([0.12, 0.14, 0.18, 1]),
                              {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 0, "interactable": False,
                               "fillRect": "@./Fill"}],
            [obj("Fill", [rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 0.5)), image_c(STYLE["accent"], raycast=False)])]),
    ], active=False)


def front_canvas():
    # Later children draw on top: the profile form covers the daily rewards that
    # open by themselves on a first start, so a new player makes a profile first.
    kids = [main_screen(), garage()]
    kids += job_panels()
    kids.append(settings.build(billboard.billboard_section()))
    kids.append(feedback.build())
    kids.append(daily_reward.build())
    kids.append(profile_panel())
    # A notice that drops in from the top, stays two seconds and lifts away by itself.
    kids.append(obj("NotEnoughCurrenyObj", [
        rect((0.5, 1), None, (0, 100), (660, 120), (0.5, 1)), image_c(STYLE["panel_light"]),
        {"type": "Outline", "effectColor": STYLE["bad"], "effectDistance": [2, -2]},
        ui_effects.pop_up(0.0, 2.0), esc(ref("NotEnoughCurrenyObj/OkBtn"), 6)], [
        label("NotEnoughCurrencyText", rect((0, 0), (1, 1), (-70, 0), (-180, 0)), "NOT ENOUGH GOLD", 34,
              STYLE["bad"], bold=True),
        button("OkBtn", rect((1, 0.5), None, (-80, 0), (120, 72)), "OK", [call("BackFrom", "NotEnoughCurrency")])],
        active=False))
    kids.append(modal("RewardedOrNotPanel", [
        label("Title", rect((0, 1), (1, 1), (0, -70), (-40, 60)), "", 38, STYLE["accent"], bold=True),
        label("Description", rect((0, 0), (1, 1), (0, -30), (-60, -140)), "", 24)], priority=6))
    kids.append(loading_panel())
    return {"name": C, "layer": "UI", "components": [{"type": "Canvas", "sortingOrder": 0}, stretch()],
            "children": kids}


def other_canvases():
    h = STYLE["button_height"]
    return [
        {"name": "IntroCanvas", "layer": "UI", "components": [{"type": "Canvas", "sortingOrder": 5}, stretch()],
         "children": [button("SkipIntroBtn", rect((1, 0), None, (-150, 60), (240, h)), "SKIP INTRO",
                             [call("SkipIntro")], active=False)]},
        {"name": "FadeCanvas", "layer": "UI", "active": False,
         "components": [{"type": "Canvas", "sortingOrder": 4}, stretch()],
         "children": [obj("Black", [stretch(), image_c([0, 0, 0, 1], raycast=False)])]},
        {"name": "Camera360CanvasHolder", "layer": "UI", "active": False,
         "components": [{"type": "Canvas", "sortingOrder": 3}, stretch()],
         "children": [obj("Camera360Panel", [stretch(), esc("Camera360CanvasHolder/Camera360Panel/BackBtn", 3)], [
             back_button("BackBtn", "Camera360"),
             label("Hint", rect((0, 0), (1, 0), (0, 50), (0, 40)), "DRAG TO TURN  ·  SCROLL OR PINCH TO ZOOM", 24,
                   STYLE["text_dim"])], active=False)]},
    ]


def controller():
    fields = {
        "type": "GamePlayUIController",
        "MainScreenPanel": ref("MainScreenPanel"), "PlayerProfilePanel": ref("PlayerProfilePanel"),
        "SettingsPanel": ref("SettingsPanel"), "TruckUpgradePanel": ref("TruckUpgradePanel"),
        "FeedbackPanel": ref("FeedbackPanel"), "DailyRewardPanel": ref("DailyRewardPanel"),
        "TrailerSlectionPanel": ref("TrailerSlectionPanel"), "LocationPanel": ref("LocationPanel"),
        "DestinationPanel": ref("DestinationPanel"),
        "VehiclesHolder": "VehiclesHolder", "TrailersHolder": "TrailersHolder",
        "Trailers": ["TrailersHolder/Trailer%d" % (i + 1) for i in range(len(TRAILERS))],
        "Camera360Panel": "Camera360CanvasHolder/Camera360Panel", "Camera360CanvasHolder": "Camera360CanvasHolder",
        "Camera360Cam": "Camera360Cam", "FixedCamera": "FixedCamera",
        "NotEnoughCurrenyObj": ref("NotEnoughCurrenyObj"), "RewardedOrNotPanel": ref("RewardedOrNotPanel"),
        "RewardedOrNotPanelTitleText": ref("RewardedOrNotPanel/Card/Title"),
        "RewardedOrNotPanelDesText": ref("RewardedOrNotPanel/Card/Description"),
        "FrontCanvas": C, "TimeLineObj": "TimeLineObj", "IntroTruck": "VehiclesHolder/IntroTruck",
        "SkipIntroBtn": "IntroCanvas/SkipIntroBtn", "Camera1": "TimeLineObj/Camera1", "Camera2": "TimeLineObj/Camera2",
        "RotateCamera": "FixedCamera/RotateCamera",
        "TotalCashText": [ref("MainScreenPanel/TopBar/Cash/TotalCash"), ref("TruckUpgradePanel/CashBox/TotalCash")],
        "VehicleNoti": ref("MainScreenPanel/GarageBtn/VehicleNoti"),
        "SettingNoti": ref("MainScreenPanel/SettingsBtn/SettingNoti"),
        "FeedbackNoti": ref("MainScreenPanel/FeedbackBtn/FeedbackNoti"),
        "HornsClips": ["sounds/menu_horn_1", "sounds/menu_horn_2", "sounds/menu_horn_3"],
        "HornAudioSource": "MenuController/Horn",
        "PlayingBtn": ref("MainScreenPanel/TopBar/PlayingBtn"), "StopedBtn": ref("MainScreenPanel/TopBar/StopedBtn"),
        "FeedbackMailAddress": "feedback@quillmarsh.example",
        "LoadingPanel": ref("LoadingPanel"), "LoadingPanelText": ref("LoadingPanel/LoadingPanelText"),
        "LoadingSlider": ref("LoadingPanel/LoadingSlider"), "FadeCanvas": "FadeCanvas",
        "FreeLookCameraObj": "FixedCamera/FreeLookCameraObj",
        "Trucks": ["VehiclesHolder/Truck%d" % (i + 1) for i in range(len(TRUCKS))],
        "TrucksUnlockedOrNot": TRUCKS_UNLOCKED, "TruckUnlockedCashPrice": TRUCK_PRICES,
        "TruckWeight": [t["mass"] for t in TRUCKS], "TruckSpeed": [t["topSpeed"] for t in TRUCKS],
        "TruckTorque": [t["torqueNm"] for t in TRUCKS], "TruckRpm": [TRUCK_RPM for _ in TRUCKS],
        "TruckFuelCapacity": [t["tank"] for t in TRUCKS],
        "CurrentTruckNmbrText": ref("TruckUpgradePanel/Properties/CurrentTruckNmbrText"),
        "SelectTruckObj": ref("TruckUpgradePanel/FooterChangeTruck/SelectTruckObj"),
        "SelectedTruckObj": ref("TruckUpgradePanel/FooterChangeTruck/SelectedTruckObj"),
        "BuyWithCashObj": ref("TruckUpgradePanel/FooterChangeTruck/BuyWithCashObj"),
        "FooterChangeAndUpgradeTruck": ref("TruckUpgradePanel/FooterChangeAndUpgradeTruck"),
        "FooterChangeTruck": ref("TruckUpgradePanel/FooterChangeTruck"),
        "NotEnoughCurrencyText": ref("NotEnoughCurrenyObj/NotEnoughCurrencyText"),
        "SearchingJobPanel": ref("SearchingJobPanel"), "JobSearchObj": ref("SearchingJobPanel/Map/JobSearchObj"),
        "MainEnvirnment": "MainEnvirnment",
        "LocationSelectedBtn": ref("LocationPanel/Side/LocationSelectedBtn"),
        "DestinationSelectedBtn": ref("DestinationPanel/Side/DestinationSelectedBtn"),
        "StartingLocationBtns": [ref("LocationPanel/Map/Buttons/" + l["name"]) for l in LOCATIONS],
        "DestinationLocationBtns": [ref("DestinationPanel/Map/Buttons/" + l["name"]) for l in LOCATIONS],
        "StartingLocationHighlighting": [ref("LocationPanel/Map/Markers/" + l["name"]) for l in LOCATIONS],
        "DestinationLocationHighlighting": [ref("DestinationPanel/Map/Markers/" + l["name"]) for l in LOCATIONS],
    }
    for key in ("Weight", "Speed", "Torque", "Rpm", "FuelCapacity"):
        row = {"FuelCapacity": "Fuel"}.get(key, key)
        fields["Truck%sText" % key] = ref("TruckUpgradePanel/Properties/%sRow/Truck%sText" % (row, key))
        fields["Truck%sSlider" % key] = ref("TruckUpgradePanel/Properties/%sRow/Truck%sSlider" % (row, key))
    p = "PlayerProfilePanel/"
    for name in ("FirstTimeProfile", "SecondTimeProfile", "CreateObj", "EditProfile", "SubmitObj", "CancelObj",
                 "ProfileBackBtn", "PlayerProfilePicturesHolder", "PlayerCompanyProfilePicturesHolder",
                 "PlayerCountryProfilePicturesHolder"):
        fields[name] = ref(p + name)
    for name in ("PlayerNameInputField", "PlayerCompanyNameInputField", "MaleBtn", "FemaleBtn", "EngLangBtn",
                 "HindiLangBtn", "UrduLangBtn", "ArabicLangBtn", "ChineseLangBtn"):
        fields[name] = ref(p + "Form/" + name)
    for name in ("PlayerProfileFrontPicture", "PlayerCompanyProfileFrontPicture", "PlayerCountryProfileFrontPicture"):
        fields[name] = ref(p + "Pictures/" + name)
    fields["PlayerProfilePicturesBtns"] = [ref(p + "PlayerProfilePicturesHolder/Driver%d" % (k + 1)) for k in
                                           range(10)] + [ref(p + "PlayerProfilePicturesHolder/Gallery")]
    fields["PlayerCompanyProfilePicturesBtns"] = [ref(p + "PlayerCompanyProfilePicturesHolder/Company%d" % (k + 1))
                                                  for k in range(6)]
    fields["PlayerCountryProfilePicturesBtns"] = [ref(p + "PlayerCountryProfilePicturesHolder/Flag%d" % (k + 1))
                                                  for k in range(8)]
    fields["PlayerNameMain"] = ref("MainScreenPanel/TopBar/ProfileBadge/PlayerNameMain")
    fields["PlayerLogoMain"] = ref("MainScreenPanel/TopBar/ProfileBadge/PlayerLogoMain")
    for k, v in settings.controller_fields().items():
        fields[k] = v
    return {"name": "MenuController",
            "components": [fields,
                           {"type": "MainTutorialNotification",
                            "VehicleNoti": fields["VehicleNoti"], "SettingNoti": fields["SettingNoti"],
                            "FeedbackNoti": fields["FeedbackNoti"]}],
            "children": [{"name": "Horn", "components": [{"type": "AudioSource", "outputAudioMixerGroup": "Sfx",
                                                          "volume": 0.9}]}]}


def give_press_feedback(o):
    """Every fixed-size button that does something flashes when pressed, the settings' and panels' too."""
    comps = o.get("components", [])
    b = next((c for c in comps if c.get("type") == "Button"), None)
    r = next((c for c in comps if c.get("type") == "RectTransform"), None)
    has_effect = any(c.get("type") == "OnPressed" for c in comps)
    if b and r and b.get("onClick") and not has_effect and r["anchorMin"] == r["anchorMax"]:
        ui_effects.add_press_feedback(o)
    for child in o.get("children", []):
        give_press_feedback(child)


def main():
    objects = stage() + cameras() + billboard.picker_objects() + [feedback.service(), daily_reward.build_handler()] + other_canvases() + \
        [front_canvas(), controller()]
    for o in objects:
        give_press_feedback(o)
    resolve_paths(objects)
    doc = {"comment": "The main menu. Made by tools/scenes/make_menu.py; edit that, not this file.",
           "objects": objects}
    out = os.path.join(ROOT, "assets", "scenes", "GamePlay.scene")
    with open(out, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
