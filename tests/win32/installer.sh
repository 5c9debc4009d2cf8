#!/usr/bin/env bash
# The installer and the uninstaller around a running Ringvaka, silent and
# with pages, under Wine as a user would meet them:
#   - while any copy of the installed ringvaka.exe runs (two here), neither
#     changes a file, the shortcut, the Uninstall key or the Run value:
#     with /S they exit with 2; with pages they say "Ringvaka körs ..." with
#     Försök igen / Avbryt, ask again while one copy is left, and go on once
#     both are ended with Avsluta;
#   - a program file held open by another program stops a silent install
#     before anything is written; with pages it offers Försök igen / Avbryt
#     and no Ignorera, and Avbryt leaves the older install whole (never
#     "installed" with the old exe);
#   - the last page offers to start at logon, unticked; ticked it writes the
#     HKCU Run value, which the uninstaller removes with everything else; an
#     install over that one shows it ticked, and unticked it is removed;
#   - each page's title is the installer's name with nothing after it.
# Each page is kept as build-win/screenshots/installer-<page>.png.
# Usage: installer.sh WINE_ENV_SH WINE_DIR BUILD_DIR DRIVER_EXE WORK_DIR SCREENSHOTS
set -u
wine_env=$1 wine_dir=$2 build=$3 driver=$4 work=$5 shots=$6
# shellcheck source=package_common.sh
source "$(dirname "$0")/package_common.sh"
mkdir -p "$shots"

setup_title="Installation av Ringvaka"
uninstall_title="Avinstallation av Ringvaka"
running="Ringvaka körs. Avsluta Ringvaka med Avsluta först och försök sedan igen."
logon="Starta Ringvaka vid inloggning"
IDOK=1 IDCANCEL=2 IDRETRY=4

# What an install or uninstall could change: every file with its bytes, the
# shortcut, the Uninstall key and the Run value.
# (What reg says on its error output goes to reg.err, for a failure's message.)
state() {
    (cd "$inst" 2>/dev/null && sha256sum -- * 2>/dev/null)
    [ -e "$shortcut" ] && echo "shortcut $(sha256sum <"$shortcut")"
    wine reg query "$key" </dev/null 2>>"$work/reg.err" | tr -d '\r'
    wine reg query "$run_key" /v Ringvaka </dev/null 2>>"$work/reg.err" | tr -d '\r' | grep Ringvaka
}
# expect_unchanged WHAT: the state is the one in before.txt. A state that
# differs is read once more a second later before it counts as changed.
expect_unchanged() {
    : >"$work/reg.err"
    state >"$work/after.txt"
    cmp -s "$work/before.txt" "$work/after.txt" && return
    local first
    first=$(diff "$work/before.txt" "$work/after.txt" | head -n 8 | tr '\n' ' ')
    sleep 1
    state >"$work/after.txt"
    if cmp -s "$work/before.txt" "$work/after.txt"; then
        echo "$1: the first read differed ($first), the second did not; reg said: $(tr -d '\r' <"$work/reg.err" | tr '\n' ' ')"
    else
        fail "$1 changed: $(diff "$work/before.txt" "$work/after.txt" | head -n 8 | tr '\n' ' ')"
    fi
}

# page NAME TEXT TITLE: waits for the window showing TEXT, checks its title
# and keeps its picture as installer-NAME.png (the frame of the window
# showing TITLE_TEXT, so a message box is kept over its page).
page() {
    local name=$1 text=$2 title=$3 frame=${4:-$2} got rect x y w h
    drive wait-text "$text" 30 || { fail "$name: no window shows '$text'"; return 1; }
    sleep 0.4   # drawn
    got=$(drive title "$text" | tr -d '\r')
    [ "$got" = "$title" ] || fail "$name: the title is '$got', not '$title'"
    rect=$(drive rect "$frame" | tr -d '\r')
    read -r x y w h <<<"$rect"
    import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/installer-$name.png" ||
        fail "$name: no screenshot"
}

swedish_wine() { env LC_ALL=sv_SE.UTF-8 wine "$@"; }
# start_pages EXE WHAT [ARGS]: the installer or uninstaller with its pages,
# Swedish as on a Swedish Windows (the message boxes' own buttons too).
start_pages() {
    local exe=$1 what=$2
    shift 2
    (
        if [[ "$exe" == *uninstall.exe ]]; then
            uninstaller_wine=swedish_wine run_uninstaller "$exe" "$@"
        else
            swedish_wine "$exe" "$@" </dev/null >/dev/null 2>&1
        fi
        echo $? >"$work/$what.rc"
    ) &
}
exit_code() {   # exit_code WHAT: the exit code of a start_pages run, once it ended
    local _
    for _ in $(seq 1 100); do
        [ -s "$work/$1.rc" ] && { cat "$work/$1.rc"; return; }
        sleep 0.1
    done
    echo "none"
}

# ------------------------------------------------ installed, and running twice
wine "$setup" /S </dev/null >/dev/null 2>&1 || die "the first install failed: $?"
[ -f "$inst/ringvaka.exe" ] || die "nothing installed"
start_program "$inst_w\\ringvaka.exe" 1 "first copy" || die "the installed program did not start"
first=$program_pid
start_program "$inst_w\\ringvaka.exe" 2 "second copy" || die "a second copy did not start"
second=$program_pid
# avsluta_one N: Avsluta in one of N shown copies, which then ends.
avsluta_one() {
    drive click Avsluta || fail "no Avsluta button"
    drive count-windows 10 $(($1 - 1)) || fail "Avsluta did not end one of $1 copies"
}
# Marks that an install would overwrite: an older version in the Apps entry
# and another alarm.wav.
wine reg add "$key" /v DisplayVersion /t REG_SZ /d 1.0.0 /f </dev/null >/dev/null 2>&1
printf 'older sound' >"$inst/alarm.wav"
state >"$work/before.txt"

# ------------------------------------------------------------ silent, refused
wine "$setup" /S </dev/null >/dev/null 2>&1
code=$?
[ "$code" -eq 2 ] || fail "a silent install over the running program exited with $code, not 2"
expect_unchanged "a silent install over the running program"

# uninstall.exe runs a copy of itself (Un.exe) from the temporary folder and
# returns at once; the copy decides. In place (_?=) it gives its exit code.
run_uninstaller "$inst_w\\uninstall.exe" /S || fail "the uninstaller's starter failed: $?"
drive wait-exit Un 30 || fail "the uninstaller's copy did not end"
expect_unchanged "a silent uninstall of the running program"
wine "$inst_w\\uninstall.exe" /S "_?=$inst_w" </dev/null >/dev/null 2>&1
code=$?
[ "$code" -eq 2 ] || fail "a silent uninstall in place of the running program exited with $code, not 2"
expect_unchanged "a silent uninstall in place of the running program"

# ------------------------------------------------ uninstall with pages, refused
start_pages "$inst_w\\uninstall.exe" uninstall
page uninstall-confirm "Ta bort Ringvaka från din dator" "$uninstall_title"
drive press "Ta bort Ringvaka från din dator" $IDOK
page uninstall-running "$running" "$uninstall_title" "Ta bort Ringvaka från din dator"
# Försök igen with both still running asks again; Avbryt ends it.
drive press "$running" $IDRETRY
sleep 0.5
drive wait-text "$running" 10 || fail "Försök igen with Ringvaka still running did not ask again"
drive press "$running" $IDCANCEL
drive wait-exit Un 30 || fail "the uninstaller did not end after Avbryt"
code=$(exit_code uninstall)
[ "$code" = 0 ] || fail "the uninstaller's starter exited with $code"
expect_unchanged "Avbryt in the uninstaller"

# ---------------------------------------------- install with pages, over both
start_pages "$setup" install
page license "Godkänn" "$setup_title"
drive press "Godkänn" $IDOK
page directory "Målmapp" "$setup_title"
# The sizes in Swedish form: a decimal comma, kB.
drive texts "Målmapp" | tr -d '\r' >"$work/directory.txt"
grep -Eq '^Utrymme som behövs: [0-9]+,[0-9] kB$' "$work/directory.txt" ||
    fail "the space needed reads: $(grep Utrymme "$work/directory.txt")"
grep -Eq '^Tillgängligt utrymme: [0-9]+,[0-9] [kMGT]B$' "$work/directory.txt" ||
    fail "the space available reads: $(grep -i tillg "$work/directory.txt")"
drive press "Målmapp" $IDOK
page running "$running" "$setup_title" "Målmapp"
expect_unchanged "the running program's message"
# One copy ended (it saved its settings): the other still runs, and the
# installer asks again.
avsluta_one 2
state >"$work/before.txt"
drive press "$running" $IDRETRY
sleep 0.5
drive wait-text "$running" 10 || fail "Försök igen with one copy still running did not ask again"
expect_unchanged "Försök igen with one copy still running"
avsluta_one 1
wait "$first" "$second" || fail "a copy ended with an error"
drive press "$running" $IDRETRY
page files "Installationen är klar" "$setup_title"
[ "$(wine reg query "$key" /v DisplayVersion </dev/null 2>/dev/null | tr -d '\r' | awk '/DisplayVersion/ {print $3}')" = 2.0.0 ] ||
    fail "the install after Avsluta did not set DisplayVersion 2.0.0"
cmp -s "$build/alarm.wav" "$inst/alarm.wav" || fail "the install after Avsluta did not replace alarm.wav"
[ -f "$inst/setup.ini" ] || fail "the settings the two copies saved at Avsluta are gone"
drive press "Installationen är klar" $IDOK
page finish "$logon" "$setup_title"
[ "$(drive checked "$logon" "$logon" | tr -d '\r')" = 0 ] || fail "start at logon is ticked by default"
wine reg query "$run_key" /v Ringvaka </dev/null >/dev/null 2>&1 && fail "a Run value before Slutför"
drive click-text "$logon" "Kör Ringvaka"
drive click-text "$logon" "$logon"
sleep 0.3
[ "$(drive checked "$logon" "$logon" | tr -d '\r')" = 1 ] || fail "the start-at-logon box does not tick"
drive press "$logon" $IDOK
code=$(exit_code install)
[ "$code" = 0 ] || fail "the install with pages exited with $code"
run_value=$(wine reg query "$run_key" /v Ringvaka </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/^ *Ringvaka *REG_SZ *//p')
[ "$run_value" = "\"$inst_w\\ringvaka.exe\"" ] || fail "the Run value is '$run_value'"
drive count-windows 2 0 || fail "Slutför with Kör Ringvaka unticked started the program"

# ------------------------------------- a program file held open by another one
# No Ringvaka runs, but ringvaka.exe cannot be written: silent, the install
# stops at once; with pages it offers Försök igen / Avbryt, never Ignorera,
# and Avbryt leaves the older install whole.
wine reg add "$key" /v DisplayVersion /t REG_SZ /d 1.0.0 /f </dev/null >/dev/null 2>&1
state >"$work/before.txt"
drive hold-locked "$inst_w\\ringvaka.exe" 12 &
holder=$!
sleep 1
wine "$setup" /S </dev/null >/dev/null 2>&1
code=$?
[ "$code" -ne 0 ] || fail "a silent install over a held ringvaka.exe reported success"
expect_unchanged "a silent install over a held ringvaka.exe"
start_pages "$setup" install-held
drive wait-text "Godkänn" 30 && drive press "Godkänn" $IDOK
drive wait-text "Målmapp" 30 && drive press "Målmapp" $IDOK
page file-error "Filen kan inte skrivas:" "$setup_title" "Visa detaljer"
drive texts "Filen kan inte skrivas:" | tr -d '\r' >"$work/file-error.txt"
grep -qx "Försök igen" "$work/file-error.txt" && grep -qx "Avbryt" "$work/file-error.txt" ||
    fail "the file error offers: $(tr '\n' ' ' <"$work/file-error.txt")"
grep -q "Ignor" "$work/file-error.txt" && fail "the file error offers to skip the file"
drive press "Filen kan inte skrivas:" $IDCANCEL
page aborted "installerades inte" "$setup_title"
drive press "installerades inte" $IDCANCEL
code=$(exit_code install-held)
[ "$code" = 2 ] || fail "Avbryt at the file error exited with $code, not 2"
expect_unchanged "Avbryt at the file error"
wait "$holder" || fail "ringvaka.exe could not be held open"

# ------------------------------------- installed again over the earlier install
# The last page shows the start at logon as chosen the time before (ticked);
# unticked there, Slutför takes the Run value away.
start_pages "$setup" install-again
drive wait-text "Godkänn" 30 && drive press "Godkänn" $IDOK
drive wait-text "Målmapp" 30 && drive press "Målmapp" $IDOK
drive wait-text "Installationen är klar" 30 && drive press "Installationen är klar" $IDOK
drive wait-text "$logon" 30 || fail "the install over the earlier one showed no last page"
sleep 0.4
[ "$(drive checked "$logon" "$logon" | tr -d '\r')" = 1 ] ||
    fail "an install over one that starts at logon shows the box unticked"
drive click-text "$logon" "Kör Ringvaka"
drive click-text "$logon" "$logon"
sleep 0.3
[ "$(drive checked "$logon" "$logon" | tr -d '\r')" = 0 ] || fail "the start-at-logon box does not untick"
drive press "$logon" $IDOK
code=$(exit_code install-again)
[ "$code" = 0 ] || fail "the install over the earlier one exited with $code"
wine reg query "$run_key" /v Ringvaka </dev/null >/dev/null 2>&1 && fail "the Run value is left after unticking the box"
drive count-windows 2 0 || fail "Slutför with Kör Ringvaka unticked started the program"
# Set again, for the uninstaller to take away.
wine reg add "$run_key" /v Ringvaka /t REG_SZ /d "\"$inst_w\\ringvaka.exe\"" /f </dev/null >/dev/null 2>&1

# ---------------------------------------------- uninstall with pages, done
start_pages "$inst_w\\uninstall.exe" uninstall-done
page uninstall-confirm "Ta bort Ringvaka från din dator" "$uninstall_title"
drive press "Ta bort Ringvaka från din dator" $IDOK
page uninstall-files "har avinstallerats" "$uninstall_title"
drive press "har avinstallerats" $IDOK
drive wait-exit Un 30 || fail "the uninstaller did not end after Stäng"
for _ in $(seq 1 50); do
    [ -e "$inst" ] || break
    sleep 0.2
done
[ -e "$inst" ] && fail "left after the uninstall: $(files_of "$inst")"
[ -e "$shortcut" ] && fail "the shortcut is left after the uninstall"
wine reg query "$key" </dev/null >/dev/null 2>&1 && fail "the Uninstall key is left after the uninstall"
wine reg query "$run_key" /v Ringvaka </dev/null >/dev/null 2>&1 && fail "the Run value is left after the uninstall"

[ "$fails" -eq 0 ] || { echo "$fails failure(s)"; exit 1; }
echo "ok: refused around two running copies (silent and with pages), installed after Avsluta, start at logon set and removed"
