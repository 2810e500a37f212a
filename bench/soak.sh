#!/usr/bin/env bash
# A long headless autoplay: the peak resident memory after 10 levels and after LEVELS, and the wall time
# a level takes. Memory should stay flat: what a level leaves behind adds up over thousands.
#   bench/soak.sh FURRUN [LEVELS] [STYLE] [WORKDIR]
# STYLE is "decent" (default) or random:SEED (the sloppy player, who also dies and revives).
set -euo pipefail
furrun=$(realpath "$1") levels=${2:-300} style=${3:-decent} work=${4:-$(mktemp -d)}
mkdir -p "$work"
run() {  # run N -> "peak_kb seconds played"
  local n=$1 d="$work/soak$1" frames=$(($1 * 18000 < 5184000 ? $1 * 18000 : 5184000))
  rm -rf "$d"
  /usr/bin/time -f "%M %e" -o "$d.time" "$furrun" --headless --scene GameScene --autoplay="$style" \
    --autoplay-levels "$n" --frames "$frames" --data-dir "$d" >"$d.out" 2>"$d.log" || { echo "the $n-level run failed"; exit 1; }
  echo "$(cat "$d.time") $(grep -c '^autoplay level' "$d.out")"
}
# The first few dozen levels still meet new level rows (bigger tracks, more people): growth is measured
# from a third of the way.
third=$((levels / 3 > 10 ? levels / 3 : 11))
read -r rss10 wall10 played10 < <(run 10)
read -r rssM wallM playedM < <(run "$third")
read -r rssN wallN playedN < <(run "$levels")
((playedN == levels)) || { echo "played $playedN of $levels levels"; exit 1; }
perLevel=$(echo "scale=2; 1000 * $wallN / $levels" | bc)
echo "soak ($style): peak RSS $rss10 KB after $played10 levels, $rssM KB after $playedM, $rssN KB after" \
  "$playedN ($(((rssN - rssM) * 1000 / (levels - third))) bytes a level since level $third);" \
  "$wallN s for $levels levels, $perLevel ms a level"
