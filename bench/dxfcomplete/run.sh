#!/bin/sh
# Times, side by side, whole dxfcomplete runs on the 180,000-record sheet's DXF (sheetcvt of
# bench/sheetcvt's generated sheet) and on the 180,000-point DXF (markcvt of bench/markcvt's
# generated points, with --z-from ELEV and without, "plain"), against cp of each input and cp
# of each completed output; prints each run's median (dxfcomplete runs on one thread) beside cp
# of the input plus cp of the output, and their ratio (the aim: 2.5 at most); then the peak
# memory of each run. The completed files are read back whole
# by tools/check_dxf.py first (DXFCOMPLETE_BENCH_CHECK=0 skips that).
#
#   cmake --preset bench && cmake --build --preset bench
#   bench/dxfcomplete/run.sh [BUILD_DIR] [WORK_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/bench}" && pwd)
work=${2:-/tmp/dxfcomplete-bench}
runs=${DXFCOMPLETE_BENCH_RUNS:-10}
python=/usr/bin/python3
dxfcomplete=$build/dxfcomplete/dxfcomplete
mkdir -p "$work"
cd "$work"

if [ ! -s sheet/OUT.DXF ]; then
  mkdir -p sheet
  "$build/bench/sheetcvt/generate_sheet" 180000 sheet
  (cd sheet && "$build/sheetcvt/sheetcvt" sheet.txf out.dxf 50 >/dev/null)
fi
if [ ! -s points/OUT.DXF ]; then
  mkdir -p points
  (cd points && "$build/bench/markcvt/markcvt_bench_input" 180000 points.txt DC_LAYER &&
    printf NY | TARNEL_PRINTER=layers.prn "$build/markcvt/markcvt" points.txt out.dxf 50 0.08 2 \
      MISC 1 >/dev/null)
fi
cp sheet/OUT.DXF sheet.dxf
cp points/OUT.DXF points.dxf
echo "sheet.dxf $(wc -c <sheet.dxf) bytes, points.dxf $(wc -c <points.dxf) bytes"

sheet_run="$dxfcomplete --scale 50 sheet.dxf sheet-complete.dxf"
points_run="$dxfcomplete --scale 50 --z-from ELEV points.dxf points-complete.dxf"
plain_run="$dxfcomplete --scale 50 points.dxf points-plain.dxf"  # the entities copied as they are
sh -c "$sheet_run"
sh -c "$points_run"
sh -c "$plain_run"
if [ "${DXFCOMPLETE_BENCH_CHECK:-1}" = 1 ]; then
  "$python" "$here/../../tools/check_dxf.py" --complete --same-as points.dxf --z-from ELEV \
    points-complete.dxf
  "$python" "$here/../../tools/check_dxf.py" --complete --same-as sheet.dxf sheet-complete.dxf
fi
cp sheet-complete.dxf sheet-reference.dxf
cp points-complete.dxf points-reference.dxf
cp points-plain.dxf plain-reference.dxf

# Every run writes its file afresh, so that no command pays for freeing another's blocks.
hyperfine --style basic --export-json "$work/times.json" --warmup 1 --runs "$runs" \
  --prepare "rm -f sheet-complete.dxf points-complete.dxf points-plain.dxf copy.dxf" \
  -n "dxfcomplete sheet" "$sheet_run" \
  -n "cp sheet input" "cp sheet.dxf copy.dxf" \
  -n "cp sheet output" "cp sheet-reference.dxf copy.dxf" \
  -n "dxfcomplete points" "$points_run" \
  -n "cp points input" "cp points.dxf copy.dxf" \
  -n "cp points output" "cp points-reference.dxf copy.dxf" \
  -n "dxfcomplete plain" "$plain_run" \
  -n "cp plain input" "cp points.dxf copy.dxf" \
  -n "cp plain output" "cp plain-reference.dxf copy.dxf" >/dev/null
"$python" - "$work/times.json" <<'PY'
import json, sys
medians = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for name in ("sheet", "points", "plain"):
    run = medians["dxfcomplete " + name]
    copies = medians["cp %s input" % name] + medians["cp %s output" % name]
    print("%-6s: dxfcomplete median %.3f s; cp input + cp output %.3f s; ratio %.2f" % (
        name, run, copies, run / copies))
PY
for name in sheet points plain; do
  case $name in sheet) run=$sheet_run ;; points) run=$points_run ;; plain) run=$plain_run ;; esac
  /usr/bin/time -v sh -c "exec $run" 2>time.txt
  echo "$name: peak memory $(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt) KiB"
done
