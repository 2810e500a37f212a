#!/usr/bin/env bash
# A level of fur heaps in rows across the road, each row with one gap, then the reward doors: the
# autopilot threads the gaps and wins at the doors; the seeded sloppy player grows a full body of fur
# and loses.
#   autoplay_heapfield.sh FURRUN FURTABLES CONTENT WORKDIR [SEED...]
set -euo pipefail
furrun=$1 furtables=$2 content=$3 work=$4
shift 4
seeds=("${@:-11}")
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
# The shipped content with one extra group and a level table of one row that uses it.
cp -r "$content" "$work/content"
cp "$here/autoplay_level/g_heapfield.prefab" "$here/autoplay_level/g_rewarddoors.prefab" "$work/content/groups/"
mkdir -p "$work/content/tables"
"$furtables" build "$here/autoplay_level/LevelCfg.json" "$work/content/tables/LevelCfg.bytes" --type LevelCfg >/dev/null
fail() { echo "FAIL: $*"; exit 1; }
play() {  # play NAME ARGS... -> the autoplay and state lines
  local name=$1
  shift
  "$furrun" --headless --scene GameScene --seconds 40 --print-state-hash --content-dir "$work/content" \
    --data-dir "$work/$name" "$@" 2>"$work/$name.log" | grep -E '^(autoplay|state hash)'
}

decent=$(play decent --autoplay)
echo "decent: $decent"
[[ "$decent" == *"autoplay: won"* ]] || fail "the autopilot did not win the heap field"
for seed in "${seeds[@]}"; do
  sloppy=$(play "sloppy$seed" --autoplay=random:"$seed")
  echo "sloppy $seed: $sloppy"
  [[ "$sloppy" == *"autoplay: died"* ]] || fail "the sloppy player (seed $seed) did not lose"
done
echo "ok"
