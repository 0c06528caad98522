#!/usr/bin/env python3
"""Writes a small menu scene around the daily reward and feedback panels.

    panels_scene.py OUT.scene

The scene holds the game-state service (5000 starting cash), the menu
controller with only the objects these panels need, "FrontCanvas" with the
two panels, the calendar's handler and the share service: enough for the
headless check (panels_headless.sh) and for a look at the panels.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "scenes"))
from ui_kit import STYLE, obj, rect, stretch, image_c, label, resolve_paths  # noqa: E402
from panels import daily_reward, feedback  # noqa: E402


def scene():
    front = obj("FrontCanvas", [{"type": "Canvas"}, stretch()], [
        obj("Background", [stretch(), image_c([0.16, 0.22, 0.26, 1.0])]),
        obj("MainScreenPanel", [stretch()], [
            label("Title", rect((0.5, 0.5), pos=(0, 0), size=(800, 80)), "MAIN SCREEN", 48, STYLE["text_dim"], True)]),
        daily_reward.build(),
        feedback.build(),
    ], layer="UI")
    controller = obj("MenuController", [{
        "type": "GamePlayUIController",
        "MainScreenPanel": "FrontCanvas/MainScreenPanel",
        "DailyRewardPanel": "FrontCanvas/DailyRewardPanel",
        "FeedbackPanel": "FrontCanvas/FeedbackPanel",
        "FeedbackMailAddress": "feedback@quillmarsh.example",
    }])
    service = obj("GameController", [{"type": "GameController", "TotalCash": 5000}])
    objects = [service, controller, front, daily_reward.build_handler(), feedback.service()]
    return {"objects": resolve_paths(objects)}


if __name__ == "__main__":
    with open(sys.argv[1], "w") as f:
        f.write("// Written by tests/rewards/panels_scene.py: the daily reward and feedback panels.\n")
        json.dump(scene(), f, indent=1)
