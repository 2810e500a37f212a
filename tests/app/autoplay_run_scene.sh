#!/usr/bin/env bash
# From the launch scene the autopilot plays seven levels; the sixth leads into the run scene, which it
# plays to its settlement: the event log shows the run's start and completion, the run's total lands
# on the gold with the sixth level's, and the main scene goes on at the seventh level.
#   autoplay_run_scene.sh FURRUN WORKDIR
set -euo pipefail
furrun=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
"$furrun" --headless --autoplay --autoplay-levels 7 --print-profile --data-dir "$work/data" \
  >"$work/play.out" 2>&1 || fail "the run failed: $(tail -3 "$work/play.out")"
cat "$work/play.out"
run=$(grep '^autoplay run scene:' "$work/play.out") || fail "the run scene was not played"
total=$(sed -E 's/.*, total ([0-9]+),.*/\1/' <<<"$run")
((total > 0)) || fail "the run cut nothing"
# "autoplay level ID: HOW, total T, gold B -> P at the panel -> A, side mode SCENE +M -> G"
level5=$(grep '^autoplay level 5:' "$work/play.out") || fail "no line for level id 5"
read -r main panel after mode paid < <(sed -E 's/.*total ([0-9]+), gold [0-9]+ -> ([0-9]+) at the panel -> ([0-9]+), side mode ([^ ]+) \+([0-9]+) -> [0-9]+$/\1 \2 \3 \4 \5/' <<<"$level5")
((after - panel == main)) || fail "level id 5 paid $((after - panel)), not $main"
[[ "$mode" == RunScene && "$paid" == "$total" ]] || fail "after level id 5 the side mode $mode paid $paid, not the run's $total"
grep -q '^autoplay level 6: won' "$work/play.out" || fail "the seventh level was not played after the run scene"
grep -q '^profile: level 7,' "$work/play.out" || fail "not at level id 7 at the end"
events="$work/data/events.jsonl"
grep -q '"id":"GM:RunSceneStart:7"' "$events" || fail "no run-scene start in the event log"
grep -q "\"id\":\"GM:RunSceneComplete:7\".*\"value\":$total\\.0" "$events" || fail "no run-scene completion of $total"
echo "ok"
