#!/bin/sh
# Times whole unattended sheetcvt runs on generated sheets, side by side with ezdxf writing the
# same entities (streaming R12 writer and document API) and with cp of the input plus the DXF;
# then the peak memory at 20,000 and 180,000 records.
#   bench/sheetcvt/run_bench.sh [BUILD_DIR] [WORK_DIR]
# BUILD_DIR is a build of the bench preset (default build/bench); WORK_DIR holds the sheets.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/bench}" && pwd)
work=${2:-/tmp/sheetcvt-bench}
sheetcvt=$build/sheetcvt/sheetcvt
generate=$build/bench/sheetcvt/generate_sheet
python=/usr/bin/python3
runs=${SHEETCVT_BENCH_RUNS:-10}
slow_runs=${SHEETCVT_BENCH_SLOW_RUNS:-3}
mkdir -p "$work"

for records in 20000 180000; do
  dir=$work/$records
  mkdir -p "$dir"
  "$generate" "$records" "$dir"
  (cd "$dir" && "$sheetcvt" sheet.txf out.dxf 50 >/dev/null)
  echo "== $records records: $(wc -c <"$dir/sheet.txf") bytes, $(wc -l <"$dir/sheet.txf") lines in;" \
    "$(wc -c <"$dir/OUT.DXF") bytes, $(grep -c '^  0' "$dir/OUT.DXF") groups 0 out"
  (cd "$dir" && /usr/bin/time -v "$sheetcvt" sheet.txf out.dxf 50 2>&1 >/dev/null |
    grep 'Maximum resident set size')
done

dir=$work/180000
cd "$dir"
"$python" "$here/ezdxf_write.py" prepare OUT.DXF entities.pkl
mv OUT.DXF reference.dxf  # what cp copies as the output
# Every run writes its files afresh: freeing the blocks of the last run's output is the file
# system's work, not the writer's, and would fall on whichever command overwrote it.
clear="rm -f out.dxf OUT.DXF entity.sub copy.txf copy.dxf r12.dxf document.dxf"
hyperfine --style basic --export-json "$work/fast.json" --warmup 1 --runs "$runs" \
  --prepare "$clear" \
  -n sheetcvt "$sheetcvt sheet.txf out.dxf 50 >/dev/null" \
  -n cp "cp sheet.txf copy.txf && cp reference.dxf copy.dxf" \
  -n ezdxf-load "$python $here/ezdxf_write.py load entities.pkl"
hyperfine --style basic --export-json "$work/slow.json" --runs "$slow_runs" \
  --prepare "$clear" \
  -n ezdxf-r12writer "$python $here/ezdxf_write.py r12 entities.pkl r12.dxf" \
  -n ezdxf-document "$python $here/ezdxf_write.py doc entities.pkl document.dxf"
rm -f copy.txf copy.dxf reference.dxf

"$python" - "$work/fast.json" "$work/slow.json" <<'PY'
import json, sys
median = {}
for path in sys.argv[1:]:
    for result in json.load(open(path))["results"]:
        median[result["command"]] = result["median"]
for name, seconds in median.items():
    print(f"median {name:16s} {seconds:8.3f} s")
s = median["sheetcvt"]
print(f"ezdxf-r12writer / sheetcvt = {median['ezdxf-r12writer'] / s:6.1f}  (at least 20)")
print(f"ezdxf-document  / sheetcvt = {median['ezdxf-document'] / s:6.1f}  (at least 100)")
print(f"sheetcvt / cp              = {s / median['cp']:6.2f}  (at most 6)")
print(f"(the ezdxf runs include loading the entities: {median['ezdxf-load']:.3f} s)")
PY
