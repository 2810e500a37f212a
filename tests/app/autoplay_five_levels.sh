#!/usr/bin/env bash
# The autopilot plays five levels in a row through the settlement panels; every settlement's total
# lands on the profile's gold, the next level follows, and a second run on the same data folder
# finds the same level id and gold in the settings store.
# A seeded sloppy player (third argument "random:SEED") takes the ad's multiplied path.
# No --seconds: the run's time limit follows from the levels asked for.
#   autoplay_five_levels.sh FURRUN WORKDIR [STYLE]
set -euo pipefail
furrun=$1 work=$2 style=${3:-}
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
"$furrun" --headless --scene GameScene --autoplay${style:+=$style} --autoplay-levels 5 --data-dir "$work/data" \
  2>"$work/play.log" >"$work/play.out" || fail "the run failed: $(tail -3 "$work/play.log")"
cat "$work/play.out"
lines=$(grep '^autoplay level' "$work/play.out") || fail "no level lines"
[[ $(wc -l <<<"$lines") -eq 5 ]] || fail "expected 5 levels"
# "autoplay level ID: HOW, total T, gold B -> P at the panel -> A[, side mode SCENE +M -> G]"
prev_id=-1 prev_gold=0 ads=0
while read -r id how total before panel after mode mode_after; do
  [[ "$how" == *won* ]] || fail "level $id: $how"
  ((id == prev_id + 1 || prev_id < 0)) || fail "level $id follows $prev_id"
  ((before == prev_gold)) || fail "level $id starts with gold $before, the last ended with $prev_gold"
  if [[ "$how" == *plain* ]]; then
    ((after - panel == total)) || fail "level $id: plain total $total paid $((after - panel))"
  else
    paid=$((after - panel)) ok=0
    for mult in 2 3 5; do ((paid == total * mult)) && ok=1; done
    ((ok)) || fail "level $id: the ad paid $paid, not 2, 3 or 5 times $total"
    ads=$((ads + 1))
  fi
  prev_id=$id prev_gold=$after
  if [[ -n "$mode" ]]; then
    # A side mode after the win pays its own gold before the next level.
    ((mode > 0 && mode_after == after + mode)) || fail "level $id: the side mode paid $mode, ending at $mode_after"
    prev_gold=$mode_after
  fi
done < <(sed -E 's/^autoplay level ([0-9]+): (.*), total ([0-9]+), gold ([0-9]+) -> ([0-9]+) at the panel -> ([0-9]+)(, side mode [^ ]+ \+([0-9]+) -> ([0-9]+))?$/\1 \2 \3 \4 \5 \6 \8 \9/; s/, /,/g' <<<"$lines")
((prev_gold > 0)) || fail "no gold earned"
[[ -z "$style" ]] || ((ads > 0)) || fail "the $style player never watched the ad"
again=$("$furrun" --headless --scene GameScene --frames 30 --print-profile --data-dir "$work/data" 2>"$work/again.log" |
  grep '^profile:') || fail "no profile line"
echo "$again"
[[ "$again" == "profile: level $((prev_id + 1)), gold $prev_gold" ]] || fail "the store holds '$again'"
echo "ok"
