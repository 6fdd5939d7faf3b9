#!/bin/sh
# Times a whole areacut run (answers piped, screen redirected) against window.awk doing the same
# two passes on 180,000 points, checks that both write the same files, and measures areacut's
# peak memory at 20,000 and 180,000 points.
#
#   cmake --preset bench && cmake --build build/bench --target areacut areacut_bench_input
#   bench/areacut/run.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/bench}" && pwd)
program=$build/areacut/areacut
generate=$build/bench/areacut/areacut_bench_input
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for points in 20000 180000; do
  set -- $("$generate" "$points" "src$points.asc")
  printf 'N\nsrc%s\npoints%s\nlist%s\n%s\n%s\n%s\n%s\n' \
    "$points" "$points" "$points" "$1" "$2" "$3" "$4" >"answers$points"
  echo "awk -v north=$1 -v south=$2 -v west=$3 -v east=$4 -v zero=0" \
    "-v pts=awk$points.pts -v asc=awk$points.asc -f '$here/window.awk'" \
    "src$points.asc src$points.asc" >"awk$points.sh"
done

ours="'$program' <answers180000 >/dev/null"
theirs="sh awk180000.sh"
sh -c "$ours"
sh -c "$theirs"
cmp points180000.asc awk180000.asc
cmp list180000.pts awk180000.pts
selected=$(($(wc -l <list180000.pts) - 4))
echo "180000 points: $selected copied; areacut and awk files identical"

hyperfine --warmup 3 --runs 30 --export-json times.json \
  --command-name areacut "$ours" --command-name awk "$theirs"
python3 - <<'PY'
import json
results = {r["command"]: r["median"] for r in json.load(open("times.json"))["results"]}
print("median areacut %.4f s, awk %.4f s, awk/areacut %.1f"
      % (results["areacut"], results["awk"], results["awk"] / results["areacut"]))
PY

for points in 20000 180000; do
  /usr/bin/time -v "$program" <"answers$points" >/dev/null 2>"time$points.txt"
  kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "time$points.txt")
  echo "peak memory at $points points: $kib KiB"
done
