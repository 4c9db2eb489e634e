#!/usr/bin/env bash
# Plays the ./run demo headless, its parts in the order the demo plays them, and passes when every command
# of it answers ok: a change to the game that breaks the demo fails here, not in front of a player.
set -euo pipefail
game=$1 demo=$2 data=$3
rm -rf "$data"
mkdir -p "$data"
script="$data/demo.hcs"
: >"$script"
# The order of scripts/play-demo: title, player, city, then any other part by name.
parts=(title player city)
for f in "$demo"/*.hcs; do
  name=$(basename "$f" .hcs)
  case " ${parts[*]} " in *" $name "*) ;; *) parts+=("$name") ;; esac
done
for part in "${parts[@]}"; do
  # Headless there is no renderer, so the screenshot lines are left out.
  [ -f "$demo/$part.hcs" ] && grep -v '^screenshot ' "$demo/$part.hcs" >>"$script"
done
echo "quit" >>"$script"
exec "$game" --headless --seed 1 --data-dir "$data" --exec "$script"
