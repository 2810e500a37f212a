#!/usr/bin/env bash
# Renders a scene to a PNG with the game executable and checks the picture with imagecheck.
#   pixel_check.sh MODE FURRUN IMAGECHECK OUT.png SCENE FRAME SCRIPT [imagecheck options...]
# SCRIPT: an input script to play, or "none".
# MODE: "offscreen" (no display at all: SDL's offscreen driver) or "xvfb" (a virtual X display).
set -euo pipefail
mode=$1 furrun=$2 imagecheck=$3 out=$4 scene=$5 frame=$6 script=$7
shift 7
rm -f "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run=("$furrun" --scene "$scene" --window 540x960 --screenshot "$out" --at-frame "$frame" --data-dir "$data")
if [[ "$script" != none ]]; then run+=(--input-script "$script"); fi
case "$mode" in
  offscreen) env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "${run[@]}" ;;
  xvfb) env -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" ;;
  *) echo "pixel_check: unknown mode '$mode'" >&2; exit 2 ;;
esac
exec "$imagecheck" "$out" --size 540x960 "$@"
