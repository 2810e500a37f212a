#!/usr/bin/env bash
# Kills a long autoplay at many moments and checks what the settings store kept: every won level's
# reward must arrive once (at the coin flight, or on the next start when the kill came first). A kill
# during the multiplier ad, before it rewards, pays the plain total.
#   bench/kill_sweep.sh FURRUN [KILLS] [LEVELS] [WORKDIR]
# A reference run gives the gold after each level's settlement; each trial starts fresh, is killed
# with SIGKILL at an evenly spread wall-clock moment of that run, is started again for a few frames,
# and its level id and gold are compared with the reference.
set -euo pipefail
furrun=$(realpath "$1") kills=${2:-99} levels=${3:-20} work=${4:-$(mktemp -d)}
mkdir -p "$work"
play() { "$furrun" --headless --scene GameScene --autoplay --autoplay-levels "$levels" --seconds 7200 "$@"; }

rm -rf "$work/ref"
start=$(date +%s.%N)
play --data-dir "$work/ref" >"$work/ref.out" 2>/dev/null
wall=$(echo "$(date +%s.%N) - $start" | bc)
# Level id -> gold before its settlement (coins already paid), after it, and after it without the ad's
# multiplier (what a kill during the ad, before it rewards, leaves).
declare -A atPanel after plain
while read -r id total panel done; do
  atPanel[$id]=$panel after[$id]=$done plain[$id]=$((panel + total))
done < <(sed -nE 's/^autoplay level ([0-9]+): .*, total ([0-9]+), gold -?[0-9]+ -> (-?[0-9]+) at the panel -> (-?[0-9]+)$/\1 \2 \3 \4/p' \
  "$work/ref.out")
[[ ${#after[@]} -eq $levels ]] || { echo "reference run played ${#after[@]} of $levels levels"; exit 1; }

lost=0 twice=0 mid=0 duringAd=0
for ((i = 0; i < kills; i++)); do
  at=$(echo "scale=3; $wall * ($i + 0.5) / $kills" | bc)
  d="$work/trial"
  rm -rf "$d"
  # The inner shell reports the kill (to /dev/null), so the sweep's own output stays readable.
  bash -c 'timeout -s KILL "$@"; true' kill "$at" "$furrun" --headless --scene GameScene --autoplay \
    --autoplay-levels "$levels" --seconds 7200 --data-dir "$d" >/dev/null 2>&1
  line=$("$furrun" --headless --scene GameScene --frames 2 --print-profile --data-dir "$d" 2>/dev/null |
    grep '^profile:')
  read -r level gold < <(sed -E 's/profile: level (-?[0-9]+), gold (-?[0-9]+)/\1 \2/' <<<"$line")
  low=0 full=0
  ((level > 0)) && low=${plain[$((level - 1))]} full=${after[$((level - 1))]}
  high=${atPanel[$level]:-$full}
  ((gold >= low && gold < full)) && duringAd=$((duringAd + 1))
  if ((gold < low)); then
    lost=$((lost + 1))
    echo "kill $i at ${at}s: level $level, gold $gold, the reward of level $((level - 1)) is missing (expected >= $low)"
  elif ((gold > high)); then
    twice=$((twice + 1))
    echo "kill $i at ${at}s: level $level, gold $gold, more than the $high that can be earned by then"
  fi
  ((level > 0 && level < levels)) && mid=$((mid + 1))
done
echo "kill sweep: $kills kills over a ${wall}s run of $levels levels; $mid landed after a win; rewards lost: $lost;" \
  "paid twice: $twice; plain reward paid after a kill during the multiplier ad: $duringAd"
