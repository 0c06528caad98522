#!/usr/bin/env bash
# Headless runs of the real game: a first start in an empty data folder, and
# starts with the tutorial finished. Usage: boot_routing.sh GAME SOURCE_DIR
set -euo pipefail
game="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. First start: the tutorial loads about 2 s after start.
"$game" --headless --data-dir "$work/first" --trace "$work/first.jsonl" --seconds 3 \
  || fail "first start exited with $?"
python3 - "$work/first.jsonl" <<'PY' || fail "trace of the first start"
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
scenes = [(e["t"], e["name"]) for e in events if e["ev"] == "scene"]
assert scenes[0][1] == "Boot", scenes
tut = [t for t, n in scenes if n == "PlayTutorial"]
assert tut and 1.9 <= tut[0] <= 2.1, scenes
assert any(e["ev"] == "save" for e in events), "no save event"
prefs = [e["key"] for e in events if e["ev"] == "pref"]
creation = ["SteeringControl", "Graphics", "Shadows", "AntiAliasing", "CameraFar", "Effects", "TextureQuality",
            "ControlSide", "VehicleControl", "SfxVolume", "MusicVolume", "MasterVolume", "PlaylistRandom",
            "IsPlayingPlaylist", "IsOneTime", "Transparency", "TransparencyFirstTime", "IsTruckTutorial",
            "IsMainTurtorial"]
assert prefs[:19] == creation, prefs  # the creation defaults, in their order
assert prefs[19:] == ["Gdpr"], prefs  # then the ad service's consent default
PY

# The save file as a reader written independently from the format reads it.
python3 "$src/tools/nrbf/nrbf_read.py" "$work/first/GameData.Marrowvane" > "$work/save.json" \
  || fail "the independent reader refused the save file"
python3 - "$work/save.json" <<'PY' || fail "save file values"
import json, sys
s = json.load(open(sys.argv[1]))
want = {"TotalCash": 5000, "IsProfileCreated": False, "PlayerName": "Player Name", "PlayerGender": "Male",
        "PlayerCompanyName": "Compnay Name", "GameLanguage": "English", "PlayerCurrentImageNumber": 1,
        "PlayerCompanyCurrentImageNumber": 1, "PlayerCountryCurrentImageNumber": 1, "texture": None,
        "IsTrucksDataPopulated": False, "TotalTrucks": 0, "CurrentTruck": 0, "TruckUnlockedOrNot": None,
        "CustomBillboardTexture": None}
assert s == want, s
PY
"$game" --data-dir "$work/first" --dump-save | python3 -c 'import json,sys; d=json.load(sys.stdin); assert len(d)==15 and d["TotalCash"]==5000, d' \
  || fail "--dump-save"

# The nineteen creation defaults with their kinds.
"$game" --data-dir "$work/first" --dump-prefs > "$work/prefs.txt"
cat > "$work/want.txt" <<'TXT'
AntiAliasing	text	Off
CameraFar	text	200m
ControlSide	text	Left
Effects	text	Off
Gdpr	text	ShowRelevant
Graphics	text	Low
IsMainTurtorial	text	Yes
IsOneTime	text	Yes
IsPlayingPlaylist	text	Yes
IsTruckTutorial	text	Yes
MasterVolume	float	0
MusicVolume	float	-15
PlaylistRandom	text	Yes
SfxVolume	float	0
Shadows	text	Off
SteeringControl	text	Arrows
TextureQuality	text	Full
Transparency	float	1
TransparencyFirstTime	text	No
VehicleControl	text	Arrows
TXT
diff -u "$work/want.txt" "$work/prefs.txt" || fail "--dump-prefs after the first start"

# 2. With the tutorial done ("No", and the wrong case "yes"), the menu loads.
for value in No yes; do
  cat > "$work/menu.script" <<'SCRIPT'
expect text GameLoading.LoadingPanelText "STARTING GAME"
wait 1.9
expect scene Boot
wait 0.2
expect scene GamePlay
expect save TotalCash 5000
expect field GameController.IsFirstTime == true
SCRIPT
  "$game" --headless --data-dir "$work/menu-$value" --set-pref "IsTruckTutorial=text:$value" \
    --script "$work/menu.script" || fail "IsTruckTutorial=$value did not lead into the menu"
done

# 3. Unreadable files give a clear message and exit code 1.
mkdir -p "$work/bad" && echo garbage > "$work/bad/GameData.Marrowvane"
if "$game" --data-dir "$work/bad" --dump-save 2> "$work/err.txt"; then fail "--dump-save accepted garbage"; fi
grep -q "GameData.Marrowvane" "$work/err.txt" || fail "--dump-save error does not name the file"
if "$game" --data-dir "$work/empty" --dump-save 2> /dev/null; then fail "--dump-save without a save file"; fi
echo "boot routing: 4 passed, 0 failed"
