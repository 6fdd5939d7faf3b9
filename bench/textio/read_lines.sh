#!/usr/bin/env bash
# Times ReadLine over a 100 MB file of 12-byte lines against wc -l on the same file, in one run;
# then the same lines with LF ends alone (a Unix text file, searched once for a CR at its open).
# Usage: bench/textio/read_lines.sh BUILD_DIR   (a build configured with -DTARNEL_BENCH=ON)
set -euo pipefail
build=${1:-build/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 10 characters and CR LF: a short coordinate line.
python3 -c "import sys; sys.stdout.buffer.write(b'12345.6789\r\n' * (100_000_000 // 12))" \
  > "$work/lines.txt"
tr -d '\r' <"$work/lines.txt" >"$work/unix.txt"
hyperfine --warmup 3 --runs 20 -N --export-json "$work/times.json" \
  "$build/bench/textio/read_lines $work/lines.txt" "wc -l $work/lines.txt" \
  "$build/bench/textio/read_lines $work/unix.txt"
python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
ours, wc, unix = (r["median"] for r in results)
print(f"median ReadLine {ours*1000:.1f} ms, wc -l {wc*1000:.1f} ms: ReadLine runs at {wc/ours:.2f} of the speed of wc -l")
print(f"median ReadLine of the same lines with LF ends {unix*1000:.1f} ms")
PY
