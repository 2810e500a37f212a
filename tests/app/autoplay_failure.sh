#!/usr/bin/env bash
# Levels with a pit across the whole road: on the first the pit's stretch starts past it, so the
# autopilot dies, revives through the ad and wins; on the last there is no way past, so it dies,
# revives, dies again and gives up with the cross. A failure pays nothing, the wins pay their
# totals, and a second run on the same data folder finds the same level and gold.
#   autoplay_failure.sh FURRUN FURTABLES CONTENT WORKDIR
set -euo pipefail
furrun=$1 furtables=$2 content=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
cp -r "$content" "$work/content"
cp "$here"/autoplay_failure/*.prefab "$work/content/groups/"
mkdir -p "$work/content/tables"
"$furtables" build "$here/autoplay_failure/LevelCfg.json" "$work/content/tables/LevelCfg.bytes" --type LevelCfg >/dev/null
fail() { echo "FAIL: $*"; exit 1; }
"$furrun" --headless --scene GameScene --autoplay --autoplay-levels 6 --seconds 900 --content-dir "$work/content" \
  --data-dir "$work/data" 2>"$work/play.log" >"$work/play.out" || fail "the run failed: $(tail -3 "$work/play.log")"
cat "$work/play.out"
line() { grep "^autoplay level $1: " "$work/play.out" || fail "no line for level $1"; }
gold() { sed -E 's/.*gold ([0-9]+) -> ([0-9]+) at the panel -> ([0-9]+)$/\1 \2 \3/' <<<"$1"; }
revived=$(line 1)
[[ "$revived" == "autoplay level 1: died, revived, won, plain, total "* ]] || fail "level 1: $revived"
read -r _ panel after <<<"$(gold "$revived")"
total=$(sed -E 's/.*total ([0-9]+),.*/\1/' <<<"$revived")
((after - panel == total)) || fail "the revived win paid $((after - panel)), not its total $total"
gaveup=$(line 5)
[[ "$gaveup" == "autoplay level 5: died, revived, gave up, total "* ]] || fail "level 5: $gaveup"
read -r before panel after <<<"$(gold "$gaveup")"
((before == after && panel == after)) || fail "the failure changed the gold: $before -> $after"
((after > 0)) || fail "no gold earned on the way"
again=$("$furrun" --headless --scene GameScene --frames 30 --print-profile --content-dir "$work/content" \
  --data-dir "$work/data" 2>"$work/again.log" | grep '^profile:') || fail "no profile line"
echo "$again"
# The give-up keeps the level: the store still names it.
[[ "$again" == "profile: level 5, gold $after" ]] || fail "the store holds '$again'"
echo "ok"
