#!/bin/sh
# Times, side by side, a whole unattended markcvt run on 180,000 points (keys piped, screen
# redirected), ezdxf_points.py writing the same INSERT and ATTRIB entities, and GDAL's ogr2ogr
# turning the same points, as CSV, into DXF points; checks that markcvt and ezdxf wrote the same
# entities; then measures markcvt's peak memory at 20,000 and 180,000 points. It also times
# markcvt on 180,000 points whose DC_LAYER and layer table are as full as they may be, where
# every key is looked up in a full table; and, given a BASELINE_BUILD_DIR, the markcvt of that
# build beside ours on both jobs (a change's cost or gain, measured side by side).
#
#   cmake --preset bench && cmake --build build/bench --target markcvt markcvt_bench_input
#   bench/markcvt/run.sh [BUILD_DIR] [EZDXF_RUNS] [BASELINE_BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/bench}" && pwd)
ezdxf_runs=${2:-3}
baseline=${3:+$(cd "$3" && pwd)/markcvt/markcvt}
program=$build/markcvt/markcvt
generate=$build/bench/markcvt/markcvt_bench_input
python=/usr/bin/python3  # Debian's ezdxf lives in the system interpreter
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for points in 20000 180000; do
  "$generate" "$points" "pts$points.txt" DC_LAYER
done
mkdir full
(cd full && "$generate" 180000 pts180000.txt DC_LAYER full)
# The CSV of the same points: easting, northing, elevation and the description as the layer.
awk -F, 'NR == 1 { print "X,Y,Z,Layer"; next }
  { sub(/\r$/, ""); d = substr($0, length($1 $2 $3 $4) + 5); gsub(/ /, "_", d)
    if (d == "") d = "NODEF"; print $3 "," $2 "," $4 "," toupper(d) }' pts180000.txt >pts180000.csv

ours="printf NY | '$program' pts180000.txt out.dxf 50 0.08 2 MISC 1 >/dev/null"
ezdxf="$python '$here/ezdxf_points.py' pts180000.txt DC_LAYER ezdxf.dxf 50 80 2 MISC"
ogr="rm -f ogr.dxf && ogr2ogr -f DXF ogr.dxf pts180000.csv -oo X_POSSIBLE_NAMES=X \
-oo Y_POSSIBLE_NAMES=Y -oo Z_POSSIBLE_NAMES=Z -oo KEEP_GEOM_COLUMNS=NO"
sh -c "$ours"
sh -c "$ezdxf"
sh -c "$ogr"
"$python" "$here/../../tests/dxf_check.py" OUT.DXF 0 >ours.count
"$python" "$here/../../tests/dxf_check.py" ezdxf.dxf 0 >ezdxf.count
cmp ours.count ezdxf.count
echo "180000 points: markcvt and ezdxf wrote the same entities:" $(cat ours.count)

hyperfine --warmup 2 --runs 20 --export-json fast.json \
  --command-name markcvt "$ours" --command-name ogr2ogr "$ogr"
hyperfine --runs "$ezdxf_runs" --export-json ezdxf.json --command-name ezdxf "$ezdxf"
job() { echo "cd '$work/$1' && printf NY | '$2' pts180000.txt out.dxf 50 0.08 2 MISC 1 >/dev/null"; }
if [ -n "$baseline" ]; then
  hyperfine --warmup 2 --runs 20 --export-json sides.json \
    --command-name markcvt "$(job . "$program")" --command-name baseline "$(job . "$baseline")" \
    --command-name "markcvt, full tables" "$(job full "$program")" \
    --command-name "baseline, full tables" "$(job full "$baseline")"
else
  hyperfine --warmup 2 --runs 20 --export-json sides.json \
    --command-name "markcvt, full tables" "$(job full "$program")"
fi
"$python" - <<'PY'
import json
medians = {}
for name in ("fast.json", "ezdxf.json"):
    for result in json.load(open(name))["results"]:
        medians[result["command"]] = result["median"]
ours = medians["markcvt"]
print("median markcvt %.3f s, ogr2ogr %.3f s, ezdxf %.2f s" % (
    ours, medians["ogr2ogr"], medians["ezdxf"]))
print("ogr2ogr/markcvt %.1f, ezdxf/markcvt %.0f" % (
    medians["ogr2ogr"] / ours, medians["ezdxf"] / ours))
sides = {r["command"]: r["median"] for r in json.load(open("sides.json"))["results"]}
print("median markcvt, full tables %.3f s" % sides["markcvt, full tables"])
if "baseline" in sides:
    print("side by side: markcvt %.3f s, baseline %.3f s (%+.1f%%); full tables %.3f s, %.3f s "
          "(%+.1f%%)" % (sides["markcvt"], sides["baseline"],
                          100 * (sides["markcvt"] / sides["baseline"] - 1),
                          sides["markcvt, full tables"], sides["baseline, full tables"],
                          100 * (sides["markcvt, full tables"] / sides["baseline, full tables"] - 1)))
PY

for points in 20000 180000; do
  printf NY | /usr/bin/time -v "$program" "pts$points.txt" out.dxf 50 0.08 2 MISC 1 \
    >/dev/null 2>"time$points.txt"
  kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "time$points.txt")
  echo "peak memory at $points points: $kib KiB"
done
