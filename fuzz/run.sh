#!/usr/bin/env bash
# Runs every fuzz target of a RINGVAKA_FUZZ=ON build for SECONDS each, all at
# once, and fails when any of them reports a crash, a leak, undefined
# behaviour or a timeout. Usage: fuzz/run.sh BUILD_DIR SECONDS
#
# Each target starts from its committed seeds in fuzz/corpus/<target>/ and
# grows its own corpus in BUILD_DIR/fuzz-run/<target>/corpus. A crashing input
# lands in BUILD_DIR/fuzz-run/<target>/artifacts/; copy it to
# fuzz/corpus/<target>/regress-<what> so the unit tests replay it.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi
build=$(cd "$1" && pwd) || exit 2
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
list="$build/fuzz/targets.txt"
if [ ! -f "$list" ]; then
    echo "no $list: configure with -DRINGVAKA_FUZZ=ON and build first" >&2
    exit 2
fi

targets=()
while read -r t; do
    [ -n "$t" ] && targets+=("$t")
done < "$list"

pids=()
for t in "${targets[@]}"; do
    exe="$build/fuzz/$t"
    work="$build/fuzz-run/$t"
    mkdir -p "$work/corpus" "$work/artifacts"
    rm -f "$work/log" "$work/rc"
    if [ ! -x "$exe" ]; then
        echo "missing $exe" > "$work/log"
        echo 127 > "$work/rc"
        continue
    fi
    seeds=()
    [ -d "$here/corpus/$t" ] && seeds=("$here/corpus/$t")
    (
        cd "$work" || exit 1
        "$exe" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
            "$work/corpus" "${seeds[@]}" > "$work/log" 2>&1
        echo $? > "$work/rc"
    ) &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

failed=0
printf '%-22s %14s  %s\n' target executions result
for t in "${targets[@]}"; do
    work="$build/fuzz-run/$t"
    rc=$(cat "$work/rc" 2>/dev/null || echo 1)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    result=ok
    if [ "$rc" != 0 ]; then
        result="exit $rc"
    fi
    if grep -Eq 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer|ALARM: working on the last Unit' "$work/log"; then
        result="report in $work/log"
    fi
    if [ -n "$(ls -A "$work/artifacts" 2>/dev/null)" ]; then
        result="$result; inputs in $work/artifacts"
    fi
    [ "$result" = ok ] || failed=1
    printf '%-22s %14s  %s\n' "$t" "${execs:-?}" "$result"
done
exit $failed
