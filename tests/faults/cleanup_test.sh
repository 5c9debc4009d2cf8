#!/usr/bin/env bash
# The fault scripts' clean-up stops a program still running at the end, with
# the session bus that it was started in: a script that ends early (after a
# failure) leaves no process behind.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
need dbus-run-session ps
probe="$(mktemp -d "${TMPDIR:-/tmp}/ringvaka-cleanup-XXXXXX")"
trap 'rm -rf "$probe"' EXIT
# A stand-in for the program that never ends by itself.
printf '#!/bin/sh\nexec sleep 300\n' >"$probe/program"
chmod +x "$probe/program"

# A script that starts the program and ends while it runs.
(
    fault_init "$probe/program"
    start_program "$(make_folder program)"
    [ -n "$app_pid" ] || die "the program did not start"
    # The wrapper's own children: the program and its bus.
    { echo "$app_pid"; ps -o pid= --ppid "$app"; } >"$probe/started"
    exit 1
) || true

left=()
for _ in $(seq 100); do
    left=()
    while read -r pid; do
        [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && left+=("$pid")
    done <"$probe/started"
    [ ${#left[@]} -eq 0 ] && break
    sleep 0.05
done
[ -s "$probe/started" ] || die "nothing was started"
if [ ${#left[@]} -gt 0 ]; then
    fail "still running after the clean-up: $(ps -o pid=,args= -p "$(IFS=,; echo "${left[*]}")")"
    kill "${left[@]}" 2>/dev/null
fi
finish
