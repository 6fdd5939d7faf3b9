#!/bin/sh
# Times pointexport side by side with ogr2ogr on the 180,000-point file of bench/markcvt: GPKG,
# GeoJSON and FlatGeobuf against ogr2ogr from the equivalent CSV (pointexport's own, the same
# columns) to the same format; LandXML on the first 32,000 points (renumbered 1 to 32,000, as
# LandXML names must be unique) against cp of its input plus cp of its output, beyond the
# program's start-up (pointexport --version, also reported). Prints the medians and ratios, then
# the peak memory of each format on 18,000 and on 180,000 points.
#
#   cmake --preset bench && cmake --build --preset bench
#   bench/pointexport/run.sh [BUILD_DIR] [WORK_DIR]
set -eu  # hyperfine -N: no shell, so cp and --version are timed as they are
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/bench}" && pwd)
work=${2:-/tmp/pointexport-bench}
runs=${POINTEXPORT_BENCH_RUNS:-10}
pointexport=$build/pointexport/pointexport
mkdir -p "$work"
cd "$work"

if [ ! -s points.txt ]; then
  "$build/bench/markcvt/markcvt_bench_input" 180000 points.txt DC_LAYER
  "$build/bench/markcvt/markcvt_bench_input" 18000 small.txt DC_LAYER
  awk -F, 'BEGIN { OFS = "," } NR == 1 { print; next } NR <= 32001 { $1 = NR - 1; print }' \
    points.txt >named.txt
fi
rm -f points.csv named-reference.xml
"$pointexport" --dc-layer DC_LAYER points.txt points.csv
echo "points.txt $(wc -c <points.txt) bytes, named.txt $(wc -c <named.txt) bytes"

# ogr2ogr reads the CSV with the same column types and the same POINT Z geometry.
csv="-oo AUTODETECT_TYPE=YES -oo X_POSSIBLE_NAMES=easting -oo Y_POSSIBLE_NAMES=northing"
csv="$csv -oo Z_POSSIBLE_NAMES=elevation -oo KEEP_GEOM_COLUMNS=YES -nln points"
"$pointexport" --dc-layer DC_LAYER named.txt named-reference.xml
hyperfine -N --style basic --export-json "$work/times.json" --warmup 1 --runs "$runs" \
  --prepare "rm -rf out.gpkg out.geojson out.fgb out.xml ogr.gpkg ogr.geojson ogr.fgb copy" \
  -n "pointexport GPKG" "$pointexport --dc-layer DC_LAYER points.txt out.gpkg" \
  -n "ogr2ogr GPKG" "ogr2ogr -f GPKG $csv ogr.gpkg points.csv" \
  -n "pointexport GeoJSON" "$pointexport --dc-layer DC_LAYER points.txt out.geojson" \
  -n "ogr2ogr GeoJSON" "ogr2ogr -f GeoJSON $csv ogr.geojson points.csv" \
  -n "pointexport FlatGeobuf" "$pointexport --dc-layer DC_LAYER points.txt out.fgb" \
  -n "ogr2ogr FlatGeobuf" "ogr2ogr -f FlatGeobuf $csv ogr.fgb points.csv" \
  -n "pointexport LandXML" "$pointexport --dc-layer DC_LAYER named.txt out.xml" \
  -n "pointexport --version" "$pointexport --version" \
  -n "cp LandXML input" "cp named.txt copy" \
  -n "cp LandXML output" "cp named-reference.xml copy" 2>/dev/null >/dev/null
/usr/bin/python3 - "$work/times.json" <<'PY'
import json, sys
m = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for name in ("GPKG", "GeoJSON", "FlatGeobuf"):
    ours, theirs = m["pointexport " + name], m["ogr2ogr " + name]
    print("%-10s pointexport %.3f s, ogr2ogr %.3f s: %.2fx faster" % (name, ours, theirs, theirs / ours))
start = m["pointexport --version"]
work = m["pointexport LandXML"] - start
budget = m["cp LandXML input"] + m["cp LandXML output"]
print("LandXML    pointexport %.3f s, start-up (--version) %.3f s, beyond it %.3f s;"
      " cp input + cp output %.3f s: %.2fx" % (m["pointexport LandXML"], start, work, budget,
                                              work / budget))
PY
for format in gpkg geojson fgb csv shp xml; do
  for input in small.txt points.txt; do
    if [ $format = xml ]; then
      [ $input = small.txt ] && input=named-small.txt || input=named.txt
      [ -s named-small.txt ] || head -n 18001 named.txt >named-small.txt
    fi
    rm -f out.$format out.shx out.dbf out.cpg
    /usr/bin/time -v "$pointexport" --dc-layer DC_LAYER "$input" out.$format 2>time.txt
    echo "$format $input: peak memory $(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt) KiB"
  done
done
