#!/usr/bin/env bash
# Runs a command that needs a display on a private virtual one (Xvfb with Mesa's software OpenGL), started
# here and stopped afterwards. Without Xvfb it uses the session's display; with neither it exits 77, which
# ctest reports as skipped. A test executable that passes but skipped a test inside (GTEST_SKIP) exits 77
# too, so that the skip shows as one; a failure stays a failure.
# usage: with_display.sh COMMAND [ARGS...]
set -u

run_checked() {
  local out rc
  out=$(mktemp)
  "$@" 2>&1 | tee "$out"
  rc=${PIPESTATUS[0]}
  if [ "$rc" -eq 0 ] && grep -q '^\[  SKIPPED \]' "$out"; then
    echo "skipped: a test inside skipped itself (GTEST_SKIP), see above" >&2
    rc=77
  fi
  rm -f "$out"
  return "$rc"
}

if ! command -v Xvfb >/dev/null 2>&1; then
  if [ -n "${DISPLAY:-}" ]; then run_checked "$@"; exit $?; fi
  echo "skipped: no display and no Xvfb to make one (scripts/install-deps installs xvfb)" >&2
  exit 77
fi
numfile=$(mktemp)
# -displayfd: Xvfb picks a free display number itself and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$numfile"' EXIT
for _ in $(seq 100); do
  [ -s "$numfile" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
num=$(tr -dc 0-9 <"$numfile")
if [ -z "$num" ]; then
  if [ -n "${DISPLAY:-}" ]; then run_checked "$@"; exit $?; fi
  echo "skipped: Xvfb did not start, and there is no display" >&2
  exit 77
fi
export DISPLAY=":$num"
export LIBGL_ALWAYS_SOFTWARE=1
run_checked "$@"
