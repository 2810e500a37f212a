#!/usr/bin/env bash
# Determinism of played runs: the autopilot's run recorded as an input script ends in the same runner
# state when the script is replayed, twice; a seeded sloppy player ends the same way twice with one
# seed and differently with another, also after two levels (when the runner stands parked at the end
# and only the profile and the level records tell the runs apart).
#   autoplay_determinism.sh FURRUN WORKDIR
set -euo pipefail
furrun=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
frames=540  # well into level 1, short of its end
run() {  # run NAME ARGS... -> the state hash line
  local name=$1
  shift
  "$furrun" --headless --scene GameScene --frames "$frames" --print-state-hash --data-dir "$work/$name" "$@" \
    2>"$work/$name.log" | grep '^state hash'
}
fail() { echo "FAIL: $*"; exit 1; }

played=$(run played --autoplay --record-input "$work/played.input")
replay1=$(run replay1 --input-script "$work/played.input")
replay2=$(run replay2 --input-script "$work/played.input")
echo "played:  $played"
echo "replay1: $replay1"
echo "replay2: $replay2"
moves=$(grep -c ' move ' "$work/played.input" || true)
[[ $moves -gt 10 ]] || fail "the autopilot hardly steered ($moves moves recorded)"
[[ "$played" == *" game 2"* ]] || fail "the played run is not in the middle of a level"
[[ "$replay1" == "$replay2" ]] || fail "a recorded script replayed twice ends in different states"
[[ "$played" == "$replay1" ]] || fail "the replayed script does not end where the recorded run did"

seed7a=$(run seed7a --autoplay=random:7)
seed7b=$(run seed7b --autoplay=random:7)
seed8=$(run seed8 --autoplay=random:8)
echo "seed 7:  $seed7a"
echo "seed 7:  $seed7b"
echo "seed 8:  $seed8"
[[ "$seed7a" == "$seed7b" ]] || fail "two runs with seed 7 end in different states"
[[ "$seed7a" != "$seed8" ]] || fail "seeds 7 and 8 end in the same state"

frames=7200  # two levels and their panels end well before this
levels7a=$(run levels7a --autoplay=random:7 --autoplay-levels 2)
levels7b=$(run levels7b --autoplay=random:7 --autoplay-levels 2)
levels8=$(run levels8 --autoplay=random:8 --autoplay-levels 2)
echo "two levels, seed 7: $levels7a"
echo "two levels, seed 8: $levels8"
[[ "$levels7a" == *"levels 2 records"* ]] || fail "the two-level run did not play two levels"
[[ "$levels7a" == "$levels7b" ]] || fail "two two-level runs with seed 7 end in different states"
[[ "$levels7a" != "$levels8" ]] || fail "two-level runs with seeds 7 and 8 end in the same state"
echo "ok"
