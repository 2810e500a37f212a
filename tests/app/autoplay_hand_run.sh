#!/usr/bin/env bash
# From the launch scene the autopilot plays nine levels; the eighth leads into the hand run, which it
# shaves to its settlement: the event log shows the hand run's start and completion, its gold lands on
# the gold with the eighth level's, and the main scene goes on at the ninth level.
#   autoplay_hand_run.sh FURRUN WORKDIR
set -euo pipefail
furrun=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
"$furrun" --headless --autoplay --autoplay-levels 9 --print-profile --data-dir "$work/data" \
  >"$work/play.out" 2>&1 || fail "the run failed: $(tail -3 "$work/play.out")"
cat "$work/play.out"
# "autoplay hand run: level L, S strands cut, gold G, K knock-backs"
run=$(grep '^autoplay hand run:' "$work/play.out") || fail "the hand run was not played"
gold=$(sed -E 's/.*, gold ([0-9]+),.*/\1/' <<<"$run")
((gold > 0)) || fail "the hand run cut nothing"
grep -q ', 0 knock-backs$' <<<"$run" || fail "the pilot was knocked back: $run"
# "autoplay level ID: HOW, total T, gold B -> P at the panel -> A[, side mode SCENE +G -> F]"
level7=$(grep '^autoplay level 7:' "$work/play.out") || fail "no line for level id 7"
read -r main panel after < <(sed -E 's/.*total ([0-9]+), gold [0-9]+ -> ([0-9]+) at the panel -> ([0-9]+).*/\1 \2 \3/' <<<"$level7")
[[ "$main $panel $after" =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "unreadable line: $level7"
if [[ "$level7" == *", side mode "* ]]; then
  [[ "$level7" == *", side mode HandRunScene +$gold -> "* ]] || fail "level id 7 led elsewhere: $level7"
  ((after - panel == main)) || fail "level id 7 paid $((after - panel)), not $main"
else
  ((after - panel == main + gold)) || fail "level id 7 paid $((after - panel)), not $main + the hand run's $gold"
fi
grep -q '^autoplay level 8: won' "$work/play.out" || fail "the ninth level was not played after the hand run"
grep -q '^profile: level 9,' "$work/play.out" || fail "not at level id 9 at the end"
events="$work/data/events.jsonl"
grep -q '"id":"GM:HandRunSceneStart:9"' "$events" || fail "no hand-run start in the event log"
grep -q "\"id\":\"GM:HandRunSceneComplete:9\".*\"value\":$gold\\.0" "$events" || fail "no hand-run completion of $gold"
echo "ok"
