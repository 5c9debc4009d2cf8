#!/usr/bin/env bash
# "Avsluta" in a program folder that the user may not write to: the program
# still ends (idle at once; armed after Yes to the question), setup.ini keeps
# its bytes, and nothing else appears in the folder. The program runs as the
# unprivileged user nobody, since root writes into any folder.
#   readonly_folder.sh PROGRAM ALARM_WAV
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
fault_init "$1"
wav="$2"
[ "$(id -u)" -eq 0 ] || skip "needs root to run the program as another user"
need setpriv
id nobody >/dev/null 2>&1 || skip "no user nobody"
start_x

# The user's own home and runtime folder; the program folder stays root's.
user_home="$work/user-home"
user_run="$work/user-run"
mkdir -p "$user_home" "$user_run" "$work/pids"
chown nobody "$user_home" "$user_run"
chmod 700 "$user_run"
chmod 1777 "$work/pids"
as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
         env HOME="$user_home" XDG_RUNTIME_DIR="$user_run")
# The program's own pid file goes where the user may write.
pid_dir="$work/pids"

folder="$(make_folder "program folder")"
cp "$wav" "$folder/alarm.wav"
chmod 755 "$folder"
chmod 644 "$folder/alarm.wav"
# A fifth line, which a save would drop: any write shows.
setup_ini "$folder" "$folder/alarm.wav" "07:30" "3" "2" "a fifth line"
chmod 644 "$folder/setup.ini"
cp -p "$folder/setup.ini" "$work/setup.before"
listing() { (cd "$folder" && ls -A); }
listing >"$work/listing.before"
"${as_user[@]}" sh -c 'test -w "$1"' _ "$folder" && skip "the folder is writable for nobody here"

check_folder() {
    cmp -s "$work/setup.before" "$folder/setup.ini" || fail "$1: setup.ini changed"
    listing | cmp -s "$work/listing.before" - || fail "$1: the folder now holds: $(listing | tr '\n' ' ')"
}

# Idle: Avsluta ends the program without a question.
start_program "$folder" "${as_user[@]}"
wait_window 20 || die "the window did not appear"
echo "idle run: window after $window_ms ms"
sleep 0.3
click "$window" Avsluta
if wait_gone 10; then
    [ "$app_rc" -eq 0 ] || fail "idle: the program ended with $app_rc"
else
    fail "idle: the program still runs 10 s after Avsluta"
fi
check_folder idle

# Armed: Avsluta asks, and Yes (the default button) ends the program.
start_program "$folder" "${as_user[@]}"
wait_window 20 || die "the window did not appear"
sleep 0.3
click "$window" Aktivera
sleep 0.3
click "$window" Avsluta
question=""
for _ in $(seq 100); do
    question="$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Ringvaka$' 2>/dev/null | grep -v "^$window\$" | head -n 1)"
    [ -n "$question" ] && break
    sleep 0.05
done
if [ -z "$question" ]; then
    fail "armed: Avsluta asked no question"
else
    sleep 0.3
    xdotool key --window "$question" Return 2>/dev/null
fi
if wait_gone 10; then
    [ "$app_rc" -eq 0 ] || fail "armed: the program ended with $app_rc"
else
    fail "armed: the program still runs 10 s after Yes"
fi
check_folder armed
finish
