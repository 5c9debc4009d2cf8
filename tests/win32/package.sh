#!/usr/bin/env bash
# The Windows packages under Wine, installed and run as a user would:
#   - the installer carries the version resource; with /S it puts the
#     program, alarm.wav, the licence and uninstall.exe into
#     %LOCALAPPDATA%\Programs\Ringvaka, a Start-menu shortcut, and the
#     installed-programs entry with every value; the shortcut has a
#     description;
#   - the installed program runs end to end: Avsluta writes setup.ini beside
#     it, with the installed alarm.wav as the default sound;
#   - an install over it keeps setup.ini and path.ini;
#   - uninstall.exe /S leaves no file, shortcut or key behind;
#   - the portable zip unpacks into Ringvaka\ and runs the same way.
# Usage: package.sh WINE_ENV_SH WINE_DIR BUILD_DIR DRIVER_EXE WORK_DIR
set -u
wine_env=$1 wine_dir=$2 build=$3 driver=$4 work=$5
# shellcheck source=package_common.sh
source "$(dirname "$0")/package_common.sh"
echo "$(basename "$setup") $(stat -c %s "$setup") bytes, $(basename "$zip") $(stat -c %s "$zip") bytes"

version=$(wine "$driver" file-version "$(winepath -w "$setup")" </dev/null | tr -d '\r')
[ "$version" = "2.0.0.0" ] || fail "the installer's file version is '$version'"
icons=$(wine "$driver" icon-count "$(winepath -w "$setup")" </dev/null | tr -d '\r')
[ "${icons:-0}" -ge 1 ] || fail "the installer carries no icon"

# expect_setup FILE SOUND WHAT: setup.ini of the start values, SOUND the default.
expect_setup() {
    printf '%s\r\n10:00\r\n20\r\n1\r\n' "$2" >"$work/expected.ini"
    [ -f "$1" ] || { fail "$3: no setup.ini at $1"; return; }
    cmp -s "$work/expected.ini" "$1" || fail "$3: setup.ini holds $(od -c "$1" | head -n 3)"
}

# ---------------------------------------------------------------- install
wine "$setup" /S </dev/null >/dev/null 2>&1 || fail "the installer failed: $?"
[ "$(files_of "$inst")" = "LICENSE.txt alarm.wav ringvaka.exe uninstall.exe " ] ||
    fail "installed: $(files_of "$inst")"
[ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"
# The shortcut's description, as the Start menu shows it (UTF-16 in the link).
description=$(printf '%s' "Spelar ett ljud vid en tid på dygnet, från meddelandefältet" |
              iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v | tr -d ' \n')
od -An -tx1 -v "$shortcut" | tr -d ' \n' | grep -q "$description" || fail "the shortcut has no description"
wine reg query "$key" </dev/null 2>/dev/null | tr -d '\r' >"$work/key.txt"
for value in DisplayName DisplayVersion Publisher DisplayIcon UninstallString QuietUninstallString \
             EstimatedSize NoModify NoRepair; do
    grep -q "^ *$value " "$work/key.txt" || fail "the Uninstall key has no $value"
done
grep -q 'DisplayVersion *REG_SZ *2\.0\.0$' "$work/key.txt" || fail "DisplayVersion is not 2.0.0"
grep -qF "QuietUninstallString    REG_SZ    \"$inst_w\\uninstall.exe\" /S" "$work/key.txt" ||
    fail "QuietUninstallString: $(grep QuietUninstallString "$work/key.txt")"
grep -Eq 'NoModify *REG_DWORD *0x1$' "$work/key.txt" || fail "NoModify is not 1"
size=$(awk '/EstimatedSize/ {print $3}' "$work/key.txt")
[ $((size)) -gt 100 ] || fail "EstimatedSize is '$size' KB"

run_to_avsluta "$inst_w\\ringvaka.exe" "installed"
expect_setup "$inst/setup.ini" "$inst_w\\alarm.wav" "installed"

# ---------------------------------------------- an install over it keeps the settings
printf 'C:\\Ljud\\ring.wav\r\n06:45\r\n3\r\n2\r\n' >"$inst/setup.ini"
printf 'C:\\Ljud\r\n' >"$inst/path.ini"
cp "$inst/setup.ini" "$work/setup.kept"
cp "$inst/path.ini" "$work/path.kept"
: >"$inst/ringvaka.exe"   # an older program, replaced by the install
wine "$setup" /S </dev/null >/dev/null 2>&1 || fail "the second install failed: $?"
cmp -s "$work/setup.kept" "$inst/setup.ini" || fail "the install over it changed setup.ini"
cmp -s "$work/path.kept" "$inst/path.ini" || fail "the install over it changed path.ini"
[ -s "$inst/ringvaka.exe" ] || fail "the install over it did not replace ringvaka.exe"

# -------------------------------------------------------------- uninstall
# The uninstaller runs a copy of itself from the temporary folder and
# returns at once; the copy does the work.
run_uninstaller "$inst_w\\uninstall.exe" /S || fail "the uninstaller failed: $?"
for _ in $(seq 1 150); do
    [ -e "$inst" ] || [ -e "$shortcut" ] || break
    sleep 0.2
done
[ -e "$inst" ] && fail "left after the uninstall: $inst: $(files_of "$inst")"
[ -e "$shortcut" ] && fail "the shortcut is left after the uninstall"
for _ in $(seq 1 50); do
    wine reg query "$key" </dev/null >/dev/null 2>&1 || break
    sleep 0.2
done
wine reg query "$key" </dev/null >/dev/null 2>&1 && fail "the Uninstall key is left after the uninstall"

# ------------------------------------------------------------ portable zip
unzip -q "$zip" -d "$work/unzipped" || fail "unzip failed"
[ "$(files_of "$work/unzipped")" = "Ringvaka " ] || fail "the zip does not unpack into one folder Ringvaka: $(files_of "$work/unzipped")"
[ "$(files_of "$work/unzipped/Ringvaka")" = "LICENSE.txt README.txt alarm.wav ringvaka.exe " ] ||
    fail "the zip holds: $(files_of "$work/unzipped/Ringvaka")"
portable_w=$(winepath -w "$work/unzipped/Ringvaka")
run_to_avsluta "$portable_w\\ringvaka.exe" "portable"
expect_setup "$work/unzipped/Ringvaka/setup.ini" "$portable_w\\alarm.wav" "portable"

[ "$fails" -eq 0 ] || { echo "$fails failure(s)"; exit 1; }
echo "ok: installed, run, installed over, uninstalled; the zip unpacked and run"
