#!/usr/bin/env bash
# Headless runs of the sound and ad services, checked through the trace.
# Usage: services_headless.sh GAME
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() {  # run NAME SCRIPT-TEXT [OPTIONS...]
  local name="$1" text="$2"
  shift 2
  printf '%s\n' "$text" > "$work/$name.script"
  "$game" --headless --data-dir "$work/$name" --trace "$work/$name.jsonl" --script "$work/$name.script" \
    --set-pref IsTruckTutorial=text:No "$@" || fail "$name: the game exited with $?"
}
check() {  # check NAME PYTHON-ASSERTIONS (events in `ev`)
  python3 - "$work/$1.jsonl" "$2" <<'PY' || fail "$1"
import json, sys
ev = [json.loads(l) for l in open(sys.argv[1])]
ads = [e for e in ev if e["ev"] == "ad"]
exec(sys.argv[2])
PY
}

# The playlist starts a track.
run music $'call AudioController.PlaylistControl Play\nframes 3\nexpect field AudioController.PlaylistState == "Playing"'
check music 'assert [e for e in ev if e["ev"] == "music"], "no music event"'

# No fill: the attempt reports false about 2 s later, even with the game paused.
run nofill $'set GameController.RewardedAdFor MainFreeCash\nset Time.timeScale 0\ncall AdsManager.ShowRewardedVideoAd\nwait 2.5' --ads none
check nofill '
shown = [e for e in ads if e["what"] == "load"]
assert all(not e["ok"] for e in shown), shown
res = [e for e in ads if e["what"] == "result"]
assert len(res) == 1 and res[0]["value"] is False and res[0]["for"] == "MainFreeCash", res
assert 1.9 <= res[0]["t"] <= 2.2, res'

# Watched to the end: rewarded, closed, and the result true.
run watched $'set GameController.RewardedAdFor PlayFreeCash\ncall AdsManager.ShowRewardedVideoAd\nwait 7'
check watched '
whats = [e["what"] for e in ads]
i = whats.index("show")
assert whats[i:i+3] == ["show", "rewarded", "result"], whats
assert [e for e in ads if e["what"] == "result"][0]["value"] is True'

# Closed early: no reward and no result.
run closed $'set GameController.RewardedAdFor MainFreeCash\ncall AdsManager.ShowRewardedVideoAd\nwait 2\nclick HouseVideo/Card/CloseButton\nwait 6\nexpect field GameController.RewardedAdFor == "MainFreeCash"'
check closed '
whats = [e["what"] for e in ads]
assert "closed" in whats and "rewarded" not in whats and "result" not in whats, whats'
echo "services: 4 passed, 0 failed"
