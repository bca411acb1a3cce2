#!/usr/bin/env bash
# Times Zestra's open and save of the 65,536 x 10 sample (bench_xlsx_files) and, on the same
# file in the same run, openpyxl's load and save when python3-openpyxl is installed, and a
# LibreOffice headless conversion to .xlsx (its load and save) when soffice is installed.
set -euo pipefail
build="${1:-build}"
sample="$(mktemp -d)/sample.xlsx"
trap 'rm -rf "$(dirname "$sample")"' EXIT
ZESTRA_BENCH_XLSX="$sample" "$build/bench_xlsx_files" --benchmark_min_time=1 \
    --benchmark_format=csv 2>/dev/null | tee "$sample.csv"
ours() { awk -F, -v name="\"$1\"" '$1 == name { printf "%.0f", $3 }' "$sample.csv"; }
if command -v soffice >/dev/null; then
    # A private profile, made by a first conversion, so that the timed runs neither set one
    # up nor touch a user's; the best of three runs is kept, as for openpyxl.
    profile="file://$(dirname "$sample")/profile"
    convert() {
        timeout 600 soffice -env:UserInstallation="$profile" --headless --convert-to xlsx \
            --outdir "$(dirname "$sample")/lo" "$1" >/dev/null 2>&1
    }
    best_of_three() {
        local best="" start ms
        for _ in 1 2 3; do
            start=$(date +%s%N)
            convert "$1"
            ms=$((($(date +%s%N) - start) / 1000000))
            if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
        done
        echo "$best"
    }
    # A one-cell file shows what starting the program costs, apart from the work on the sheet.
    tiny="$(dirname "$sample")/tiny.csv"
    echo "a,1" >"$tiny"
    convert "$tiny"
    start_ms=$(best_of_three "$tiny")
    best=$(best_of_three "$sample")
    [ -s "$(dirname "$sample")/lo/sample.xlsx" ] || { echo "LibreOffice wrote no file"; exit 1; }
    zestra=$(($(ours BM_Open) + $(ours BM_SaveAfterOneEdit)))
    echo "LibreOffice headless convert-to xlsx: $best ms (a one-cell file: $start_ms ms)"
    awk -v lo="$best" -v s="$start_ms" -v z="$zestra" 'BEGIN {
        printf "open + save after an edit: Zestra %d ms, %.1fx faster than LibreOffice", z, lo / z
        printf " (%.1fx without its start-up)\n", (lo - s) / z }'
else
    echo "soffice not installed (apt-get install libreoffice-calc-nogui): no LibreOffice comparison"
fi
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
