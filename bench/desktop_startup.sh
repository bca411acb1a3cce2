#!/usr/bin/env bash
# Times the desktop program from nothing to its first painted window over a 65,536 x 10
# workbook file (bench_desktop_paint) and, on the same file in the same run, a LibreOffice
# headless conversion of it to .xlsx when soffice is installed.
set -euo pipefail
build="${1:-build}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
sample="$dir/sample.xlsx"
ZESTRA_BENCH_XLSX="$sample" "$build/bench_desktop_paint" --benchmark_filter=OpenAndPaint \
    --benchmark_repetitions=3 --benchmark_format=csv 2>/dev/null | tee "$dir/ours.csv"
ours=$(awk -F, '$1 ~ /OpenAndPaint/ && $1 !~ /_(mean|median|stddev|cv)"/ {
    t = $3 + 0; if (best == "" || t < best) best = t } END { printf "%.0f", best }' "$dir/ours.csv")
echo "Zestra desktop, start to first painted window: $ours ms (best of 3)"
if ! command -v soffice >/dev/null; then
    echo "soffice not installed: no LibreOffice comparison"
    exit 0
fi
# A private profile, made by a first conversion, so that the timed runs neither set one up nor
# touch a user's; the best of three runs is kept.
profile="file://$dir/profile"
convert() {
    timeout 600 soffice -env:UserInstallation="$profile" --headless --convert-to xlsx \
        --outdir "$dir/lo" "$sample" >/dev/null 2>&1
}
convert
best=""
for _ in 1 2 3; do
    start=$(date +%s%N)
    convert
    ms=$((($(date +%s%N) - start) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "LibreOffice headless convert-to xlsx of the same file: $best ms (best of 3)"
awk -v z="$ours" -v lo="$best" 'BEGIN { printf "ratio: %.3f of it\n", z / lo }'
