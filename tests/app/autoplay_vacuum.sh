#!/usr/bin/env bash
# From the launch scene the autopilot plays four levels; the third leads into the vacuum mode, which it
# plays to its settlement: the event log shows the mode's start and completion, what the mode paid
# lands on the gold, and the main scene goes on at the fourth level.
#   autoplay_vacuum.sh FURRUN WORKDIR
set -euo pipefail
furrun=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
"$furrun" --headless --autoplay --autoplay-levels 4 --print-profile --data-dir "$work/data" \
  >"$work/play.out" 2>&1 || fail "the run failed: $(tail -3 "$work/play.out")"
cat "$work/play.out"
# "autoplay level 2: HOW, total T, gold B -> P at the panel -> A, side mode VacuumScene +M -> G"
line=$(grep -E '^autoplay level 2: won, .*, side mode VacuumScene \+' "$work/play.out") ||
  fail "level id 2 was not won into the vacuum mode"
read -r after paid final < <(sed -E 's/.* -> ([0-9]+), side mode VacuumScene \+([0-9]+) -> ([0-9]+)$/\1 \2 \3/' <<<"$line")
((paid > 0 && final == after + paid)) || fail "the vacuum mode paid $paid: $after -> $final"
grep -qE "^autoplay level 3: won, .*, gold $final -> " "$work/play.out" || fail "the fourth level did not start with $final"
grep -q '^profile: level 4,' "$work/play.out" || fail "not at level id 4 at the end"
events="$work/data/events.jsonl"
grep -q '"id":"GM:VacuumCleanerStart:4"' "$events" || fail "no vacuum-mode start in the event log"
grep -qE '"id":"GM:VacuumCleanerComplete:4".*"value":[1-9][0-9]*\.0' "$events" || fail "no vacuum-mode completion"
echo "ok"
