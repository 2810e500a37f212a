#!/usr/bin/env bash
# The game and its tools over hostile and careless input: each case must end with the expected exit code,
# say what went wrong in one line, leave the files it names untouched, crash nowhere and never make the
# next run find a damaged settings store.
#   hostile_inputs.sh FURRUN FURTABLES TOFURDATATOOL CONTENT_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
furrun=$(realpath "$1") furtables=$(realpath "$2") tofur=$(realpath "$3") content=$(realpath "$4") work=$5
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

failures=0 skipped=0 passed=0
fail() { echo "FAIL $name: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP $1: $2"; skipped=$((skipped + 1)); }
digest() { if [ -e "$1" ]; then sha256sum <"$1"; else echo missing; fi; }

# A player's data folder with a settings store in it; every case gets its own copy.
"$furrun" --headless --frames 30 --data-dir base >/dev/null 2>&1 || { echo "FAIL: the baseline run failed"; exit 1; }
[ -f base/settings.db ] || { echo "FAIL: the baseline run left no settings store"; exit 1; }
have_full=0; [ -c /dev/full ] && have_full=1
have_gl=0; "$furrun" --screenshot base-shot.png --scene demo --data-dir gl-probe >/dev/null 2>&1 && have_gl=1

# Fixtures: a content folder with a broken prefab and a 10,000-deep scene, link loops, a victim file.
cp -r "$content" broken-content
placed=$(grep -o '"prefab": *"[^"]*"' "$content/scenes/GameScene.scene" | head -1 | sed 's/.*: *"\(.*\)"/\1/')
[ -n "$placed" ] || { echo "FAIL: the main scene places no prefab to break"; exit 1; }
echo '{"name": "Broken", "components": [{"type": "NoSuchThing"}]}' >"broken-content/$placed"
cp -r "$content" broken-material
material=$(grep -o '"materials/[^"]*\.mat"' "$content/scenes/GameScene.scene" | head -1 | tr -d '"')
[ -n "$material" ] || { echo "FAIL: the main scene names no material to break"; exit 1; }
echo '{"shader": ' >"broken-material/$material"
cp -r "$content" deep-content && mkdir -p deep-content/models
{ printf '{"name": "o", "children": [%.0s' $(seq 9999); printf '{"name": "o"}'; printf ']}%.0s' $(seq 9999); } \
  >deep-content/models/deep.prefab
{ printf '{"objects": ['; cat deep-content/models/deep.prefab; printf ']}'; } >deep-content/scenes/deep.scene
mkdir loops && ln -s loop.bytes loops/loop.bytes && ln -s a loops/b && ln -s b loops/a
echo "precious" >victim.txt
source_json=$(ls "$content"/tables/src/LevelCfg*.json | head -1)
echo "old table" >table.bytes
long_number=$(printf '9%.0s' $(seq 1 309))

# run NAME EXIT 'LINE REGEX' 'PROTECTED FILES' COMMAND... (the data folder of the case is $D; a command
# in $after must hold once it has run)
run() {
  name=$1 expect=$2 line=$3 protect=$4
  shift 4
  local before=() f i out rc
  for f in $protect; do before+=("$(digest "$f")"); done
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" != "$expect" ]; then fail "exit code $rc, expected $expect"; echo "$out" | tail -5 | sed 's/^/    /'; return; fi
  if ! grep -Eq -- "$line" <<<"$out"; then fail "no line matching '$line' in:"; echo "$out" | tail -5 | sed 's/^/    /'; return; fi
  if [ "$(grep -Ec -- "$line" <<<"$out")" -gt 2 ]; then fail "the line '$line' is repeated"; return; fi
  if grep -Eq 'terminate called|Aborted|Segmentation fault|what\(\)' <<<"$out"; then fail "crashed: $out"; return; fi
  i=0
  for f in $protect; do
    [ "$(digest "$f")" == "${before[$i]}" ] || { fail "'$f' was changed"; return; }
    i=$((i + 1))
  done
  if [ -n "${after:-}" ] && ! eval "$after"; then fail "after the run, this does not hold: $after"; return; fi
  if [ -n "${D:-}" ] && [ -d "$D" ]; then
    # The next run must still find the player's store intact.
    out=$("$furrun" --headless --frames 2 --data-dir "$D" 2>&1)
    if grep -q "damaged" <<<"$out" || ls "$D" | grep -q damaged; then fail "the settings store was damaged: $out"; return; fi
  fi
  passed=$((passed + 1))
}

# Each case runs in a fresh copy of the player's data folder.
fresh() { D=$work/data-$1; rm -rf "$D"; cp -r base "$D"; }
limited() { local blocks=$1; shift; bash -c 'trap "" XFSZ; ulimit -f "$0"; exec "$@"' "$blocks" "$@"; }
G="--headless --frames 60"

fresh utf8-room
after="grep -q \$'\"value\":\"\xef\xbf\xbd\xef\xbf\xbd\"' \"\$D/events.jsonl\"" run utf8-room 0 "furrun: 60 frames" "" \
  "$furrun" $G --data-dir "$D" --remote $'Room=\xff\xfe'
fresh utf8-level; run utf8-level 0 "furrun: 60 frames" "" "$furrun" $G --data-dir "$D" --remote $'LevelCfg=\xc3\x28'
fresh deep-scene; run deep-scene 1 "scenes/deep.scene: object 'o/o/o/\.\.\./o/o': objects nest deeper than 256 levels" \
  "$D/settings.db" "$furrun" $G --data-dir "$D" --content-dir deep-content --scene deep

fresh counts
for args in "--seconds nan|--seconds needs a number of seconds from 0.017" \
  "--seconds 1e9|--seconds needs a number of seconds from 0.017" \
  "--seconds 0.001|--seconds needs a number of seconds from 0.017" \
  "--frames 0|^--frames needs a whole number of at least 1$" \
  "--frames -5|^--frames needs a whole number of at least 1$" \
  "--frames $long_number|^--frames needs a whole number from 1 to 5184000$" \
  "--frames --data-dir $D|^--frames needs a value$" \
  "--at-frame 0 --screenshot x.png|^--at-frame needs a whole number of at least 1$"; do
  run "${args%%|*}" 2 "${args#*|}" "$D/settings.db" "$furrun" ${args%%|*} --data-dir "$D"
done
run "--seconds with no value" 2 "^--seconds needs a value$" "" "$furrun" --headless --seconds
run "empty --screenshot" 2 "^--screenshot needs a value, not an empty name$" "" "$furrun" --screenshot ""
run "empty --data-dir" 2 "^--data-dir needs a value, not an empty name$" "" "$furrun" --headless --data-dir ""

for target in settings.db settings.db-wal settings.db.lock; do
  fresh "store-$target"
  run "--events $target" 1 "--events '.*$target' is the settings store" "$D/settings.db" \
    "$furrun" $G --data-dir "$D" --events "$D/$target"
  run "--record-input $target" 1 "--record-input '.*$target' is the settings store" "$D/settings.db" \
    "$furrun" $G --data-dir "$D" --record-input "$D/$target"
done
fresh hard-link; ln "$D/settings.db" "$D/hard.jsonl"
run "--events is a hard link to the store" 1 "--events '.*hard.jsonl' is the settings store" "$D/settings.db" \
  "$furrun" $G --data-dir "$D" --events "$D/hard.jsonl"
fresh devices
run "several outputs to /dev/null" 0 "furrun: 60 frames" "" \
  "$furrun" $G --data-dir "$D" --events /dev/null --log-file /dev/null
fresh same-output
run "--log-file is the event log" 1 "is the same file as --log-file" "$D/settings.db" \
  "$furrun" $G --data-dir "$D" --log-file "$D/x.log" --events "$D/../data-same-output/x.log"
fresh record-over-script; cp "$here/two_taps.input" "$D/taps.input"
run "--record-input is the --input-script" 1 "--record-input '.*taps.input' is the same file as the input --input-script" \
  "$D/taps.input $D/settings.db" "$furrun" $G --data-dir "$D" --input-script "$D/taps.input" --record-input "$D/taps.input"
fresh linked-events; ln -s "$work/victim.txt" "$D/linked.jsonl"
run "--events through a link" 1 "--events '.*linked.jsonl': it is a symbolic link" "victim.txt $D/settings.db" \
  "$furrun" $G --data-dir "$D" --events "$D/linked.jsonl"
fresh scene-escape
run "--scene ../x" 1 "--scene '\.\./x': a scene name may not leave the content folder" "$D/settings.db" \
  "$furrun" $G --data-dir "$D" --scene ../x
fresh broken-content
run "broken prefab" 1 "stopped on scene 'LoadScene' because a scene failed to load: .*NoSuchThing" "$D/settings.db" \
  "$furrun" --headless --seconds 5 --data-dir "$D" --content-dir broken-content
fresh broken-material
run "broken material" 1 "stopped on scene 'LoadScene' because a scene failed to load: .*$material.*not valid JSON" \
  "$D/settings.db" "$furrun" --headless --seconds 5 --data-dir "$D" --content-dir broken-material
mkdir -p dangling && ln -s "$work/nowhere/settings.db" dangling/settings.db
D= run "dangling store link" 1 "settings store 'dangling/settings.db': it is a broken symbolic link" "" \
  "$furrun" $G --data-dir dangling
D= run "full disk at start-up" 1 "cannot open settings store .*(file size limit|disk refused the write)" "" \
  limited 1 "$furrun" $G --data-dir fresh-full

if [ $have_full = 1 ]; then
  fresh full-events
  # These runs reach the main scene, which stamps its start in the store: the store is only checked intact.
  run "event log on a full disk" 1 "event log '/dev/full': cannot write: the disk is full" "" \
    "$furrun" $G --data-dir "$D" --events /dev/full
  fresh full-log
  run "log file on a full disk" 1 "log file '/dev/full': cannot write: the disk is full" "" \
    "$furrun" $G --data-dir "$D" --log-file /dev/full
  [ -c /dev/full ] || fail "/dev/full is no longer a device"
else
  skip "full-disk outputs" "/dev/full is not available"
fi
if [ $have_gl = 1 ]; then
  fresh shot-limit; echo "old shot" >shot.png
  run "screenshot past the file size limit" 1 "screenshot 'shot.png': cannot write: the file size limit was reached" \
    "shot.png $D/settings.db" limited 32 "$furrun" --screenshot shot.png --scene demo --data-dir "$D"
  ls shot.png.* >/dev/null 2>&1 && fail "a temporary screenshot file was left behind"
  if [ $have_full = 1 ]; then
    fresh shot-full
    run "screenshot on a full disk" 1 "screenshot '/dev/full': cannot write: the disk is full" "$D/settings.db" \
      "$furrun" --screenshot /dev/full --scene demo --data-dir "$D"
  fi
else
  skip "screenshots" "no OpenGL context could be created for a screenshot"
fi

D=
run "furtables dump of a link loop" 1 "^furtables: 'loops/loop.bytes': cannot read: the symbolic links loop" "" \
  "$furtables" dump loops/loop.bytes
run "furtables dump of a folder" 1 "^furtables: 'loops': cannot read: it is a folder$" "" "$furtables" dump loops
run "furtables build from a link loop" 1 "^furtables: 'loops/loop.bytes': cannot read: the symbolic links loop" \
  "table.bytes" "$furtables" build loops/loop.bytes table.bytes --type LevelCfg
run "furtables check with a link loop" 1 "loops/loop.bytes: cannot read: Too many levels of symbolic links" "" \
  "$furtables" check loops
run "furtables build past the file size limit" 1 "^furtables: table 'table.bytes': cannot write: the file size limit" \
  "table.bytes" limited 1 "$furtables" build "$source_json" table.bytes --type LevelCfg
ls table.bytes.* >/dev/null 2>&1 && fail "furtables left its temporary file behind"
if [ $have_full = 1 ]; then
  run "furtables build to /dev/full" 1 "^furtables: table '/dev/full': cannot write: the disk is full$" "" \
    "$furtables" build "$source_json" /dev/full --type LevelCfg
  [ -c /dev/full ] || fail "furtables replaced /dev/full with a regular file"
fi
cp "$source_json" source.json
run "furtables build over its own source" 1 "^furtables: 'source.json' is the source itself; refusing to overwrite it$" \
  "source.json" "$furtables" build source.json source.json --type LevelCfg
mkdir -p fur-out
run "ToFurDataTool on a 10,000-deep prefab" 1 "^ToFurDataTool: .*models/deep.prefab: object 'o/o/o/\.\.\./o/o': objects nest deeper than 256" \
  "" "$tofur" --content deep-content --out fur-out models/deep.prefab

echo "$passed passed, $failures failed, $skipped skipped"
[ $failures = 0 ]
