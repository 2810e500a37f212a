#!/usr/bin/env bash
# Plays an input script while recording it, then plays the recording: both runs must see the same
# finger events.
#   record_replay.sh FURRUN SCRIPT WORKDIR
set -euo pipefail
furrun=$1 script=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
first=$("$furrun" --headless --frames 90 --data-dir "$work/a" --input-script "$script" --record-input "$work/recorded.input" 2>&1 | grep 'finger downs')
second=$("$furrun" --headless --frames 90 --data-dir "$work/b" --input-script "$work/recorded.input" 2>&1 | grep 'finger downs')
echo "first:  $first"
echo "second: $second"
[[ "$first" == "$second" ]] && [[ "$first" == *"2 finger downs, 2 finger ups"* ]]
