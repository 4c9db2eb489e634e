#!/usr/bin/env bash
# Runs one console script against the game headless, from a fresh data folder: the script passes when every
# command answers ok and every expect holds.
set -euo pipefail
game=$1 script=$2 data=$3
rm -rf "$data"
mkdir -p "$data"
exec "$game" --headless --seed 1 --data-dir "$data" --exec "$script"
