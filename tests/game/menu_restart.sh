#!/usr/bin/env bash
# Two runs of the game on one data folder: what the player chose in the menu
# (settings, daily reward, billboard and profile pictures) is there after a restart.
# Usage: menu_restart.sh GAME SOURCE_DIR
set -euo pipefail
game="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sed -e "s#PICTURE_A#$src/assets/sprites/flag_2.png#" -e "s#PICTURE_B#$src/assets/sprites/driver_5.png#" \
  "$src/tests/scripts/menu/restart_first.script" > "$work/first.script"
run() {
  "$game" --headless --data-dir "$work/data" --set-pref IsTruckTutorial=text:No --set-pref IsOneTime=text:No \
    --script "$1"
}
run "$work/first.script"
run "$src/tests/scripts/menu/restart_second.script"
echo "menu choices survive a restart"
