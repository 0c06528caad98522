#!/usr/bin/env bash
# The daily reward and feedback panels as the scene modules build them, run
# headless in the game binary: the first claim by a click, the pop-up closing,
# the close button, and the feedback buttons' links and share, checked by the
# script, the trace and a stand-in opener (nothing is really opened).
# Usage: panels_headless.sh GAME SOURCE_DIR
set -euo pipefail
game="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Assets: the game's own, plus the panels' scene.
mkdir -p "$work/assets/scenes" "$work/bin"
for d in "$src"/assets/*; do [ "$(basename "$d")" = scenes ] || ln -s "$d" "$work/assets/"; done
python3 "$src/tests/rewards/panels_scene.py" "$work/assets/scenes/PanelsCheck.scene"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s/opened.txt"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

message=$(python3 -c "import sys; sys.path.insert(0, '$src/tools/scenes'); from panels import feedback; print(feedback.SHARE_MESSAGE)")
cat > "$work/check.script" <<SCRIPT
frames 2
expect active DailyRewardHandler.DailyRewardPanel true
expect field DailyRewardHandler.StartCounting == true
expect pref Day 0
# A tile still to come takes no press.
click DailyRewardHandler.Days[1]
expect pref Day 0
click DailyRewardHandler.Days[0]
frames 1
expect pref Day 1
expect save TotalCash 5500
expect active DailyRewardHandler.RewardedOrNotPanel true
expect text DailyRewardHandler.RewardedOrNotPanelDesText "- 500 GOLD REWARDED"
wait 2.1
expect active DailyRewardHandler.RewardedOrNotPanel false
click FrontCanvas/DailyRewardPanel/Window/CloseButton
frames 1
expect active DailyRewardHandler.DailyRewardPanel false
call GamePlayUIController.OnFeedbackClick
frames 1
click FrontCanvas/FeedbackPanel/Window/Actions/RateUsButton
click FrontCanvas/FeedbackPanel/Window/Actions/MoreGamesButton
click FrontCanvas/FeedbackPanel/Window/Actions/PrivacyPolicyButton
click FrontCanvas/FeedbackPanel/Window/Actions/MailUsButton
click FrontCanvas/FeedbackPanel/Window/Actions/ShareButton
frames 1
expect field FeedbackMoreGamesGenericShareManager.ClipboardText == "$message"
expect field ShareNoticeCard.Opacity == 1
click FrontCanvas/FeedbackPanel/BackButton
frames 1
expect field DailyRewardHandler.CurrentDay == 1
SCRIPT
PATH="$work/bin:$PATH" "$game" --headless --assets "$work/assets" --data-dir "$work/data" --scene PanelsCheck \
  --trace "$work/trace.jsonl" --script "$work/check.script" || fail "the check script failed ($?)"

python3 - "$work/trace.jsonl" <<'PY' || fail "trace"
import json, sys
ev = [json.loads(l) for l in open(sys.argv[1])]
opened = [e["url"] for e in ev if e["ev"] == "open"]
assert opened == [
    "https://play.google.com/store/apps/details?id=com.quillmarsh.dunmoravel",
    "https://play.google.com/store/apps/dev?id=quillmarsh",
    "https://quillmarsh.example/privacy",
    "mailto:feedback@quillmarsh.example?subject=Player%20Feedback%20%7C%20Dunmoravel&body=",
], opened
shares = [e for e in ev if e["ev"] == "share"]
assert len(shares) == 1 and [x[0] for x in shares[0]["extras"]] == [
    "android.intent.extra.SUBJECT", "android.intent.extra.TITLE", "android.intent.extra.TEXT"], shares
daily = [e for e in ev if e["ev"] == "daily"]
assert daily[0] == {**daily[0], "claimable": 0} and daily[1]["claimed"] == 0 and daily[1]["amount"] == 500, daily
# The pop-up closes with the "Achievement" sound two seconds (game time) after the claim.
ach = [e for e in ev if e["ev"] == "sfx" and e["name"] == "Achievement"]
assert len(ach) == 1 and 1.95 <= ach[0]["t"] - daily[1]["t"] <= 2.05, (ach, daily)
PY
# Each link reached the opener as one argument (the openers run on their own: wait for them).
for _ in $(seq 50); do [ "$(cat "$work/opened.txt" 2>/dev/null | wc -l)" -ge 4 ] && break; sleep 0.1; done
[ "$(wc -l < "$work/opened.txt")" -eq 4 ] || fail "the opener got $(wc -l < "$work/opened.txt") lines, not 4"
echo "panels_headless: ok"
