#!/usr/bin/env bash
# Times Zestra's open and save of the 65,536 x 10 sample (bench_xlsx_files) and, on the same
# file in the same run, openpyxl's load and save when python3-openpyxl is installed.
set -euo pipefail
build="${1:-build}"
sample="$(mktemp -d)/sample.xlsx"
trap 'rm -rf "$(dirname "$sample")"' EXIT
ZESTRA_BENCH_XLSX="$sample" "$build/bench_xlsx_files" --benchmark_min_time=1 \
    --benchmark_format=csv 2>/dev/null | tee "$sample.csv"
py=/usr/bin/python3
if ! "$py" -c "import openpyxl" 2>/dev/null; then
    echo "openpyxl not installed (apt-get install python3-openpyxl): no comparison"
    exit 0
fi
"$py" - "$sample" "$sample.csv" <<'PY'
import csv, sys, time, openpyxl
path, results = sys.argv[1], sys.argv[2]
def best(f, n=3):
    times = []
    for _ in range(n):
        t = time.perf_counter(); f(); times.append(time.perf_counter() - t)
    return min(times) * 1000
book = None
def load():
    global book
    book = openpyxl.load_workbook(path)
load_ms = best(load)
save_ms = best(lambda: book.save(path + ".openpyxl.xlsx"))
ours = {}
for row in csv.reader(open(results)):
    if row and row[0].startswith("BM_"): ours[row[0]] = float(row[2])
print(f"openpyxl load {load_ms:.0f} ms, save {save_ms:.0f} ms")
print(f"open:  Zestra {ours['BM_Open']:.0f} ms, {load_ms / ours['BM_Open']:.1f}x faster than openpyxl")
print(f"save after an edit: Zestra {ours['BM_SaveAfterOneEdit']:.0f} ms, {save_ms / ours['BM_SaveAfterOneEdit']:.1f}x faster")
print(f"save unchanged: Zestra {ours['BM_SaveUnchanged']:.0f} ms, {save_ms / ours['BM_SaveUnchanged']:.1f}x faster")
PY
