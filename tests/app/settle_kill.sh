#!/usr/bin/env bash
# A kill at any moment of a won level's settlement never loses its reward and never pays it twice.
# A reference run finds the frames from the level's end to the next level; each trial is killed with
# SIGKILL before one of them, started again (which pays a reward the settlement had promised), and
# started once more: the level id and gold must match what the reference had at that point.
#   settle_kill.sh FURRUN WORKDIR [STYLE] [KILLS]
set -euo pipefail
furrun=$1 work=$2 style=${3:-} kills=${4:-16}
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
play() { "$furrun" --headless --scene GameScene --autoplay${style:+=$style} --autoplay-levels 1 --seconds 120 "$@"; }
profile() { "$furrun" --headless --scene GameScene --frames 2 --print-profile --data-dir "$1" 2>>"$1.restart.log" | grep '^profile:'; }

play --data-dir "$work/ref" >"$work/ref.out" 2>"$work/ref.log" || fail "the reference run failed"
# "autoplay level 0: HOW, total T, gold B -> P at the panel -> A"
IFS='|' read -r how total panel after < <(sed -nE \
  's/^autoplay level 0: (.*), total ([0-9]+), gold [0-9]+ -> ([0-9]+) at the panel -> ([0-9]+)$/\1|\2|\3|\4/p' \
  "$work/ref.out")
[[ "$how" == *won* ]] || fail "the reference run did not win level 1: $(cat "$work/ref.out")"
finished=$(grep -m1 '"event":"LevelCompleted"' "$work/ref/events.jsonl" | sed -E 's/.*"frame":([0-9]+).*/\1/')
last=$(sed -nE 's/.*furrun: ([0-9]+) frames.*/\1/p' "$work/ref.log")
[[ -n "$finished" && -n "$last" ]] || fail "no level end or frame count in the reference run"
echo "reference: $how, total $total, gold $panel at the panel, $after after; level ends at frame $finished of $last"

window=0 paidAfter=0 before=0
for ((k = 0; k < kills; k++)); do
  frame=$((finished + (last - finished) * k / (kills - 1)))
  d="$work/kill$k"
  code=0
  play --data-dir "$d" --kill-at-frame "$frame" >/dev/null 2>"$d.log" || code=$?
  ((code == 137)) || fail "kill at frame $frame: exit code $code, not a SIGKILL"
  first=$(profile "$d")
  again=$(profile "$d")
  [[ "$first" == "$again" ]] || fail "kill at frame $frame: '$first', then '$again' on the next start"
  read -r level gold < <(sed -E 's/profile: level (-?[0-9]+), gold (-?[0-9]+)/\1 \2/' <<<"$first")
  if ((level == 0)); then
    ((gold <= panel)) || fail "kill at frame $frame: level 0 with gold $gold, more than the $panel coins"
    before=$((before + 1))
  elif ((level == 1)); then
    # The ad's multiplied reward, or the plain one when the kill came before the ad paid out.
    ((gold == after || gold == panel + total)) ||
      fail "kill at frame $frame: level 1 with gold $gold; the settlement pays $after (plain $((panel + total)))"
    if grep -q 'a settlement promised before the game last stopped' "$d.restart.log"; then
      window=$((window + 1))
    else
      paidAfter=$((paidAfter + 1))
    fi
  else
    fail "kill at frame $frame: level $level"
  fi
done
echo "$kills kills: $before before the panel, $window between the level advance and the payment, $paidAfter after it"
((window > 0)) || fail "no kill landed between the level advance and the payment"
((paidAfter > 0)) || fail "no kill landed after the payment"
echo "ok"
