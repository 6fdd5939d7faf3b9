#!/bin/sh
# archivecvt on an archive of JOBS copies of the sample job (examples/: a sheet, a point file,
# an ASCII point file and the tables, one folder each), side by side in one run: all CPUs
# against -j 1, RUNS times each, every file converted anew (--force); prints the medians, the
# speed-up beside its budget (0.7 times the CPUs), and archivecvt's own CPU time against that of
# the programs it ran (budget: under 20%). Then the start-up of one process: a program of ours
# (sheetcvt --version), and one that links GDAL (pointexport --version where it is built, else
# ogrinfo --version), against a conversion of the sample job, to show how much of a run is
# process start-up; and the whole run again with pointexport started for each output (no
# pointexport --serve server), to show what the server saves.
#
#   cmake --preset bench && cmake --build --preset bench
#   bench/archivecvt/run.sh [BUILD_DIR] [WORK_DIR]     (ARCHIVECVT_BENCH_JOBS, _RUNS)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/bench}" && pwd)
work=${2:-/tmp/archivecvt-bench}
jobs=${ARCHIVECVT_BENCH_JOBS:-2000}
runs=${ARCHIVECVT_BENCH_RUNS:-3}
archivecvt=$build/archivecvt/archivecvt
cpus=$(nproc)
mkdir -p "$work"
cd "$work"

if [ "$(cat archive.jobs 2>/dev/null)" != "$jobs" ]; then
  rm -rf archive
  python3 - "$here/../../examples" archive "$jobs" <<'PY'
import os, shutil, sys
examples, root, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
for job in range(jobs):
    folder = os.path.join(root, f"{job // 100:02d}", f"job{job:04d}")
    os.makedirs(folder)
    for name in ("falcon.txf", "tnacadla.ndx", "falcon.txt", "DC_LAYER", "falcon.asc"):
        shutil.copyfile(os.path.join(examples, name), os.path.join(folder, name))
PY
  echo "$jobs" >archive.jobs
fi

# run J [ENV...]: one whole run into a fresh DEST; prints "wall own children" seconds.
run() {
  j=$1
  shift
  rm -rf dest
  start=$(date +%s.%N)
  env "$@" "$archivecvt" -j "$j" --force archive dest >summary.txt || true
  end=$(date +%s.%N)
  cpu=$(sed -n 's/.*CPU: archivecvt \([0-9.]*\) s, its programs \([0-9.]*\) s.*/\1 \2/p' summary.txt)
  echo "$(echo "$end - $start" | bc) $cpu"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >all.txt
: >one.txt
: >plain.txt
# Without the server: pointexport started anew for each output, as ARCHIVECVT_POINTEXPORT asks.
plain=ARCHIVECVT_POINTEXPORT=$build/pointexport/pointexport
for i in $(seq "$runs"); do
  run "$cpus" >>all.txt
  run 1 >>one.txt
  if [ -x "$build/pointexport/pointexport" ]; then run "$cpus" "$plain" >>plain.txt; fi
done
all=$(cut -d' ' -f1 all.txt | median)
one=$(cut -d' ' -f1 one.txt | median)
share=$(awk '{ print 100 * $2 / $3 }' one.txt all.txt | median)
echo "$jobs jobs ($(tail -n 1 summary.txt | cut -d, -f1-3)), medians of $runs runs:"
echo "  -j $cpus: $all s   -j 1: $one s   speed-up $(echo "scale=2; $one / $all" | bc)" \
     "(budget at least $(echo "scale=2; 0.7 * $cpus" | bc))"
echo "  archivecvt's own CPU time: $share% of its programs' (budget under 20%)"
if [ -s plain.txt ]; then
  echo "  -j $cpus with pointexport started for each output, no server: $(cut -d' ' -f1 plain.txt | median) s," \
       "CPU of the programs $(cut -d' ' -f3 plain.txt | median) s against $(cut -d' ' -f3 all.txt | median) s"
fi

# start N COMMAND...: the median wall time of one start, in milliseconds, of N in a row.
start() {
  n=$1
  shift
  for i in 1 2 3 4 5; do
    s=$(date +%s%N)
    for j in $(seq "$n"); do "$@" >/dev/null 2>&1; done
    e=$(date +%s%N)
    echo "$(( (e - s) / n / 1000 ))"
  done | median | awk '{ printf "%.2f", $1 / 1000 }'
}
gdal=$build/pointexport/pointexport
[ -x "$gdal" ] || gdal=$(command -v ogrinfo)
mkdir -p one && cp archive/00/job0000/* one/
echo "start-up of one process, ms: sheetcvt --version $(start 200 "$build/sheetcvt/sheetcvt" --version)," \
     "$(basename "$gdal") --version $(start 40 "$gdal" --version);" \
     "the sample job through archivecvt -j 1: $(start 5 sh -c "rm -rf onedest; $archivecvt -j 1 one onedest")," \
     "without the server: $(start 5 sh -c "rm -rf onedest; $plain $archivecvt -j 1 one onedest")"
