#!/usr/bin/env bash
# The Debian package, built, checked and installed for real:
#   - lintian (no error, no warning), desktop-file-validate and
#     appstreamcli validate --no-net say nothing about it;
#   - its tree unpacked under another prefix (dpkg-deb -x) is an installed
#     program: settings per user under $XDG_CONFIG_HOME or ~/.config, the
#     sound from that prefix; a copy of its program in a plain folder keeps
#     everything beside itself;
#   - dpkg -i puts it in place; /usr/bin/ringvaka run by two users (and root,
#     who could write anywhere) writes each one's own ~/.config/ringvaka/setup.ini
#     with the installed alarm.wav as its sound and nothing under /usr;
#   - dpkg --purge removes every file it listed.
# Needs root (dpkg, and users to run the program as); skips otherwise.
#   deb_test.sh BUILD_DIR APP_ID
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../faults/lib.sh"
build="$1"
app_id="$2"
[ "$(id -u)" -eq 0 ] || skip "needs root to install the package"
need dpkg-deb lintian desktop-file-validate appstreamcli setpriv flock useradd

cmake --build "$build" --target package >"$build/package.log" 2>&1 || { cat "$build/package.log"; die "the package was not built"; }
deb="$(ls "$build"/ringvaka_*_amd64.deb 2>/dev/null | head -n 1)"
[ -f "$deb" ] || die "no ringvaka_*_amd64.deb in $build"
# The work folder and helpers of the fault scripts, for the program the
# package was made from.
fault_init "$build/ringvaka"
echo "package $(basename "$deb"), $(stat -c %s "$deb") bytes"

# ------------------------------------------------------------- the checkers
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
lintian_rc=$?
grep -v '^running with root privileges' "$work/lintian.txt"
grep -Eq '^[EW]: ' "$work/lintian.txt" && fail "lintian reports errors or warnings"
# A package lintian could not read is skipped with a message and no tag at
# all; only its exit status tells.
[ "$lintian_rc" -eq 0 ] || fail "lintian ended with $lintian_rc"

tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
out="$(desktop-file-validate "$tree/usr/share/applications/$app_id.desktop" 2>&1)"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out="$(appstreamcli validate --no-net "$tree/usr/share/metainfo/$app_id.metainfo.xml" 2>&1)" ||
    fail "appstreamcli validate failed"
echo "$out"
echo "$out" | grep -Eq '^[EWI]: ' && fail "appstreamcli reports: $out"
grep -q "<id>$app_id</id>" "$tree/usr/share/metainfo/$app_id.metainfo.xml" || fail "the metadata's id is not $app_id"
grep -qx "Icon=$app_id" "$tree/usr/share/applications/$app_id.desktop" || fail "the desktop entry's icon is not $app_id"
for size in 16x16 32x32 48x48 256x256; do
    [ -f "$tree/usr/share/icons/hicolor/$size/apps/$app_id.png" ] || fail "no $size icon"
done
[ -f "$tree/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
zcat "$tree/usr/share/man/man1/ringvaka.1.gz" | grep -q 'ringvaka/setup.ini' || fail "the manual page does not say where setup.ini is"
file "$tree/usr/bin/ringvaka" | grep -q 'not stripped' && fail "the program is not stripped"

# ------------------------------------------------------------ running it
start_x
start_tray
mkdir -p "$work/pids"
chmod 1777 "$work/pids"
pid_dir="$work/pids"

# Users to run the program as, made once on this machine.
for u in ringvaka-test-a ringvaka-test-b; do
    id "$u" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$u" 2>/dev/null ||
        id "$u" >/dev/null 2>&1 || die "could not add the user $u"
done

# user_env USER NAME [VAR=VALUE...]: sets as_user to run as USER with a new
# home and runtime folder $work/NAME-home, $work/NAME-run.
user_env() {
    local u="$1" name="$2"
    shift 2
    local h="$work/$name-home" r="$work/$name-run"
    mkdir -p "$h" "$r"
    chown "$u" "$h" "$r"
    chmod 700 "$r"
    home="$h"
    as_user=(setpriv --reuid="$u" --regid="$(id -g "$u")" --clear-groups env HOME="$h" XDG_RUNTIME_DIR="$r" "$@")
}

# run_to_avsluta FOLDER WHAT: starts FOLDER/ringvaka as as_user and presses
# Avsluta on its idle window.
run_to_avsluta() {
    start_program "$1" "${as_user[@]}"
    wait_window 30 || { fail "$2: the window did not appear"; return 1; }
    sleep 0.3
    click "$window" Avsluta
    wait_gone 15 || { fail "$2: the program still runs after Avsluta"; return 1; }
    [ "$app_rc" -eq 0 ] || fail "$2: the program ended with $app_rc"
}

# expect_setup FILE SOUND WHAT: setup.ini as Avsluta writes the start values
# with SOUND as the default sound.
expect_setup() {
    printf '%s\r\n10:00\r\n20\r\n1\r\n' "$2" >"$work/expected.ini"
    if [ ! -f "$1" ]; then
        fail "$3: no $1"
    elif ! cmp -s "$work/expected.ini" "$1"; then
        fail "$3: $1 holds $(od -c "$1" | head -n 3)"
    fi
}

# expect_private FOLDER OWNER WHAT
expect_private() {
    [ "$(stat -c '%a %U' "$1" 2>/dev/null)" = "700 $2" ] || fail "$3: $1 is $(stat -c '%a %U' "$1" 2>&1), not 700 $2"
}

# The unpacked tree under another prefix, with $XDG_CONFIG_HOME and without.
user_env ringvaka-test-a unpacked
run_to_avsluta "$tree/usr/bin" "unpacked tree"
expect_setup "$home/.config/ringvaka/setup.ini" "$tree/usr/share/ringvaka/alarm.wav" "unpacked tree"
expect_private "$home/.config" ringvaka-test-a "unpacked tree"
expect_private "$home/.config/ringvaka" ringvaka-test-a "unpacked tree"
user_env ringvaka-test-a unpacked-xdg XDG_CONFIG_HOME="$work/unpacked-xdg-home/cfg"
run_to_avsluta "$tree/usr/bin" "unpacked tree, XDG_CONFIG_HOME"
expect_setup "$home/cfg/ringvaka/setup.ini" "$tree/usr/share/ringvaka/alarm.wav" "unpacked tree, XDG_CONFIG_HOME"
[ -e "$home/.config" ] && fail "unpacked tree, XDG_CONFIG_HOME: ~/.config was made"
[ -z "$(find "$tree" -name '*.ini')" ] || fail "unpacked tree: settings under the prefix: $(find "$tree" -name '*.ini')"

# A copy of the program in a plain folder (root's, so the user may not write
# it: still nothing goes to ~/.config) keeps everything beside itself.
plain="$work/plain folder"
mkdir -p "$plain"
cp "$tree/usr/bin/ringvaka" "$tree/usr/share/ringvaka/alarm.wav" "$plain/"
chmod 777 "$plain"
user_env ringvaka-test-a portable
run_to_avsluta "$plain" "portable copy"
expect_setup "$plain/setup.ini" "$plain/alarm.wav" "portable copy"
[ -e "$home/.config" ] && fail "portable copy: ~/.config was made"

# ------------------------------------------------- installed with dpkg -i
# One package test at a time on this machine: another run would purge the
# package under this one.
exec 9>/var/lock/ringvaka-package-test.lock
flock -w 300 9 || die "another package test holds the lock"
dpkg_locked() {
    local i
    for i in $(seq 120); do
        "$@" >"$work/dpkg.log" 2>&1 && return 0
        grep -q 'lock' "$work/dpkg.log" || { cat "$work/dpkg.log"; return 1; }
        sleep 1
    done
    cat "$work/dpkg.log"
    return 1
}
purge() { dpkg_locked dpkg --purge ringvaka; }
trap 'purge; fault_cleanup' EXIT
dpkg_locked dpkg -i "$deb" || die "dpkg -i failed"
dpkg-query -L ringvaka | while read -r f; do [ -f "$f" ] && echo "$f"; done >"$work/files"
[ -s "$work/files" ] || die "dpkg lists no files of ringvaka"
grep -qx /usr/bin/ringvaka "$work/files" || fail "the package has no /usr/bin/ringvaka"
find /usr/bin /usr/share/ringvaka -maxdepth 1 >"$work/prefix.before"

for run in "ringvaka-test-a installed-a" "ringvaka-test-b installed-b" "root installed-root"; do
    set -- $run
    user_env "$1" "$2"
    run_to_avsluta /usr/bin "$2"
    expect_setup "$home/.config/ringvaka/setup.ini" /usr/share/ringvaka/alarm.wav "$2"
    expect_private "$home/.config/ringvaka" "$1" "$2"
done
find /usr/bin /usr/share/ringvaka -maxdepth 1 | cmp -s "$work/prefix.before" - ||
    fail "the installed program wrote under /usr: $(find /usr/bin /usr/share/ringvaka -maxdepth 1 | diff "$work/prefix.before" - | grep '^>')"

purge || fail "dpkg --purge failed"
trap fault_cleanup EXIT
left="$(while read -r f; do [ -e "$f" ] && echo "$f"; done <"$work/files")"
[ -z "$left" ] || fail "left after the purge: $left"
finish
