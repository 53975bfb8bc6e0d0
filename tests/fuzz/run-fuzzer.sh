#!/usr/bin/env bash
# One bounded fuzzing run of a target:
#   run-fuzzer.sh FUZZER SEED_TOOL TARGET FINDINGS_DIR WORK_DIR SECONDS [JOBS]
# The corpus grows in WORK_DIR/corpus from run to run; the seeds are written
# afresh each time and the kept findings are read along with them. A crash,
# leak, undefined behaviour, timeout or out-of-memory leaves its input in
# WORK_DIR/findings/ and fails the run.
set -euo pipefail
fuzzer="$1" seed_tool="$2" target="$3" findings="$4" work="$5" seconds="$6" jobs="${7:-1}"

mkdir -p "$work/corpus" "$work/seeds" "$work/findings"
"$seed_tool" "$target" "$work/seeds"
inputs=("$work/corpus" "$work/seeds")
[ -d "$findings" ] && inputs+=("$findings")

options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$work/findings/")
if [ "$jobs" -gt 1 ]; then
    options+=(-fork="$jobs")
fi
exec "$fuzzer" "${options[@]}" "${inputs[@]}"
