#!/usr/bin/env bash
# Runs a test script in a headless game with a fresh data folder.
# Usage: run_script.sh GAME SCRIPT [GAME OPTIONS...]
set -euo pipefail
game="$1"
script="$2"
shift 2
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
exec "$game" --headless --data-dir "$data" --script "$script" "$@"
