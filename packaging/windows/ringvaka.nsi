; Ringvaka's per-user installer. Built by packaging/windows.cmake with
; makensis, which defines VERSION (2.0.0), VERSION4 (2.0.0.0), EXE, WAV,
; LICENSE, ICON, HOMEPAGE and OUTFILE.
;
; No administrator rights: the program goes into the user's own
; %LOCALAPPDATA%\Programs\Ringvaka, a folder the user may write, so the
; program keeps setup.ini and path.ini beside itself as everywhere else. An
; install over an older copy replaces the program files only; the settings
; files stay.
; A 64-bit installer for the 64-bit program (it also runs where Windows, or
; Wine, has no 32-bit part).
;
; A running Ringvaka (any copy of the installed ringvaka.exe in this user's
; session) stops both the installer and the uninstaller before they change
; anything: with pages they ask for Avsluta first (Försök igen / Avbryt);
; with /S they change nothing and exit with 2.
;
; Exit codes: 0 done, 1 cancelled by the user, 2 stopped by a running
; Ringvaka (or another failure before anything was changed).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
; A file that cannot be written stops the install: never "installed" with the
; old program left in place.
AllowSkipFiles off

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ringvaka"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define PUBLISHER "Ringvaka-utvecklarna"
!define EXIT_RUNNING 2

Name "Ringvaka"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Ringvaka"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
BrandingText "Ringvaka ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1053 "ProductName" "Ringvaka"
VIAddVersionKey /LANG=1053 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1053 "LegalCopyright" "© 2026 ${PUBLISHER}"
VIAddVersionKey /LANG=1053 "FileDescription" "Ringvaka ${VERSION}"
VIAddVersionKey /LANG=1053 "FileVersion" "${VERSION4}"
VIAddVersionKey /LANG=1053 "ProductVersion" "${VERSION4}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

; ------------------------------------------------------------------ pages
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!define MUI_PAGE_HEADER_SUBTEXT "$(RingvakaLicenseSubtitle)"
!define MUI_LICENSEPAGE_BUTTON "$(RingvakaAgree)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(RingvakaLicenseBottom)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"

!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowDirectory
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE StopIfRunning
!define MUI_PAGE_HEADER_TEXT "$(RingvakaDirTitle)"
!define MUI_PAGE_HEADER_SUBTEXT "$(RingvakaDirSubtitle)"
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(RingvakaDirText)"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "$(RingvakaDirDestination)"
!insertmacro MUI_PAGE_DIRECTORY

; The list of what was done stays until Nästa, also after a failure.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowTitle
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$(RingvakaInstalled)"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$(RingvakaNotInstalled)"
!insertmacro MUI_PAGE_INSTFILES

; The last page offers to start the program and to start it at each logon;
; the second box stands where MUI puts its read-me box.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowFinish
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE LeaveFinish
!define MUI_FINISHPAGE_TITLE "$(RingvakaFinishTitle)"
!define MUI_FINISHPAGE_RUN "$INSTDIR\ringvaka.exe"
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(RingvakaStartAtLogon)"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION NoOp
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.StopIfRunning
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(RingvakaUninstallText)"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "$(RingvakaUninstallFrom)"
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ShowTitle
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$(RingvakaUninstalled)"
; (MUI forgets to take back the installer's abort text after its page.)
!undef MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$(RingvakaNotUninstalled)"
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Swedish"

; MUI gives the finished list page a blank subcaption, which the title would
; end with; an empty text instead (a variable never set).
Var NoText
SubCaption 4 "$NoText"
UninstallSubCaption 2 "$NoText"
Function .onInit
    StrCpy $NoText ""
FunctionEnd
Function un.onInit
    StrCpy $NoText ""
FunctionEnd
; The sizes on the folder page are written by this script, in Swedish form
; (795,0 kB), beside the folder NSIS checks.
SpaceTexts none

; ------------------------------------------------------------------ texts
; NSIS's own Swedish, mended where it reads wrong: "mapp" for folder, no
; "skippa", no capitals inside a sentence, short enough for its buttons.
LangString ^SetupCaption ${LANG_SWEDISH} "Installation av $(^Name)"
LangString ^UninstallCaption ${LANG_SWEDISH} "Avinstallation av $(^Name)"
LangString RingvakaLicenseSubtitle ${LANG_SWEDISH} "Läs igenom licensvillkoren innan du installerar $(^NameDA)."
LangString RingvakaAgree ${LANG_SWEDISH} "&Godkänn"
LangString ^AgreeBtn ${LANG_SWEDISH} "&Godkänn"
LangString RingvakaLicenseBottom ${LANG_SWEDISH} "Om du godkänner villkoren i avtalet klickar du på Godkänn. Du måste godkänna avtalet för att installera $(^NameDA)."
LangString RingvakaDirTitle ${LANG_SWEDISH} "Välj installationsmapp"
LangString RingvakaDirSubtitle ${LANG_SWEDISH} "Välj mappen som $(^NameDA) ska installeras i."
LangString RingvakaDirText ${LANG_SWEDISH} "$(^NameDA) installeras i mappen nedan. Om du vill installera i en annan mapp klickar du på Bläddra och väljer den. $(^ClickInstall)"
LangString RingvakaDirDestination ${LANG_SWEDISH} "Målmapp"
LangString ^DirBrowseText ${LANG_SWEDISH} "Välj mappen som $(^NameDA) ska installeras i:"
LangString RingvakaSpaceRequired ${LANG_SWEDISH} "Utrymme som behövs: "
LangString RingvakaSpaceAvailable ${LANG_SWEDISH} "Tillgängligt utrymme: "
LangString ^FileError ${LANG_SWEDISH} "Filen kan inte skrivas:$\r$\n$\t$\"$0$\"$\r$\nKlicka på Avbryt för att avbryta installationen, på Försök igen för att försöka skriva filen igen, eller på Ignorera för att hoppa över filen."
LangString ^FileError_NoIgnore ${LANG_SWEDISH} "Filen kan inte skrivas:$\r$\n$\t$\"$0$\"$\r$\nKlicka på Försök igen för att försöka skriva filen igen, eller på Avbryt för att avbryta installationen."
LangString ^CreateFolder ${LANG_SWEDISH} "Skapa mapp: "
LangString ^OutputFolder ${LANG_SWEDISH} "Målmapp: "
LangString ^RemoveFolder ${LANG_SWEDISH} "Ta bort mapp: "
LangString RingvakaUninstallText ${LANG_SWEDISH} "$(^NameDA) avinstalleras från mappen nedan. $(^ClickUninstall)"
LangString RingvakaInstalled ${LANG_SWEDISH} "$(^NameDA) har installerats."
LangString RingvakaUninstalled ${LANG_SWEDISH} "$(^NameDA) har avinstallerats."
LangString RingvakaNotInstalled ${LANG_SWEDISH} "$(^NameDA) installerades inte."
LangString RingvakaNotUninstalled ${LANG_SWEDISH} "$(^NameDA) avinstallerades inte."
LangString ^Extract ${LANG_SWEDISH} "Packar upp: "
LangString ^Delete ${LANG_SWEDISH} "Ta bort fil: "
LangString RingvakaUninstallFrom ${LANG_SWEDISH} "Mapp:"
LangString RingvakaFinishTitle ${LANG_SWEDISH} "Installationen av $(^NameDA) är klar"
LangString RingvakaStartAtLogon ${LANG_SWEDISH} "Starta $(^NameDA) vid &inloggning"
LangString RingvakaRunning ${LANG_SWEDISH} "Ringvaka körs. Avsluta Ringvaka med Avsluta först och försök sedan igen."
LangString RingvakaDescription ${LANG_SWEDISH} "Spelar ett ljud vid en tid på dygnet, från meddelandefältet"

; ------------------------------------------------ a running Ringvaka
; CountRunning: $R0 = how many processes of this user's session run
; $INSTDIR\ringvaka.exe (the path compared without regard to case).
; StopIfRunning: asks until none runs; Avbryt, or /S, ends the installer
; with EXIT_RUNNING before anything is changed.
!macro RINGVAKA_RUNNING_FUNCTIONS UN
Function ${UN}CountRunning
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    Push $5
    Push $6
    StrCpy $R0 0
    System::Call 'kernel32::GetCurrentProcessId()i.r0'
    System::Call 'kernel32::ProcessIdToSessionId(ir0,*i0r1)'
    System::Call 'kernel32::CreateToolhelp32Snapshot(i2,i0)p.r2'  ; TH32CS_SNAPPROCESS
    ${If} $2 P<> -1
        ; PROCESSENTRY32W on 64 bits: 568 bytes, th32ProcessID at 8, szExeFile at 44.
        System::Alloc 568
        Pop $3
        System::Call '*$3(i568)'
        System::Call 'kernel32::Process32FirstW(pr2,pr3)i.r4'
        ${DoWhile} $4 <> 0
            IntPtrOp $5 $3 + 44
            System::Call '*$5(&w260.r5)'
            ${If} $5 == "ringvaka.exe"
                System::Call '*$3(i,i,i.r5)'
                System::Call 'kernel32::ProcessIdToSessionId(ir5,*i0r6)i.r4'
                ${If} $4 <> 0
                ${AndIf} $6 = $1
                    ; PROCESS_QUERY_LIMITED_INFORMATION
                    System::Call 'kernel32::OpenProcess(i0x1000,i0,ir5)p.r6'
                    ${If} $6 P<> 0
                        System::Call 'kernel32::QueryFullProcessImageNameW(pr6,i0,w.r5,*i${NSIS_MAX_STRLEN})i.r4'
                        System::Call 'kernel32::CloseHandle(pr6)'
                        ${If} $4 <> 0
                        ${AndIf} $5 == "$INSTDIR\ringvaka.exe"
                            IntOp $R0 $R0 + 1
                        ${EndIf}
                    ${EndIf}
                ${EndIf}
            ${EndIf}
            System::Call 'kernel32::Process32NextW(pr2,pr3)i.r4'
        ${Loop}
        System::Free $3
        System::Call 'kernel32::CloseHandle(pr2)'
    ${EndIf}
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

Function ${UN}StopIfRunning
    Push $R0
    ${Do}
        Call ${UN}CountRunning
        ${If} $R0 = 0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RingvakaRunning)" /SD IDCANCEL IDRETRY retry
        SetErrorLevel ${EXIT_RUNNING}
        Quit
        retry:
    ${Loop}
    Pop $R0
FunctionEnd

; The window's title without the blank that MUI gives each page.
Function ${UN}ShowTitle
    !if "${UN}" == ""
        SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^SetupCaption)"
    !else
        SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^UninstallCaption)"
    !endif
FunctionEnd
!macroend
!insertmacro RINGVAKA_RUNNING_FUNCTIONS ""
!insertmacro RINGVAKA_RUNNING_FUNCTIONS "un."

; The folder page's two sizes, where NSIS puts its own (controls 1023 and
; 1024 of the page); the free space follows the folder as it is changed.
Var SpaceRequired
Var SpaceAvailable

Function ShowDirectory
    Call ShowTitle
    FindWindow $0 "#32770" "" $HWNDPARENT
    GetDlgItem $SpaceRequired $0 1023
    GetDlgItem $SpaceAvailable $0 1024
    SectionGetSize 0 $R1
    Call FormatKilobytes
    SendMessage $SpaceRequired ${WM_SETTEXT} 0 "STR:$(RingvakaSpaceRequired)$R1"
    ShowWindow $SpaceRequired ${SW_SHOW}
    Call ShowSpaceAvailable
FunctionEnd

Function .onVerifyInstDir
    Call ShowSpaceAvailable
FunctionEnd

Function ShowSpaceAvailable
    ${If} $SpaceAvailable P<> 0
        ${GetRoot} "$INSTDIR" $R1
        System::Call 'kernel32::GetDiskFreeSpaceExW(w"$R1\",*l.R1,p0,p0)i.R2'
        ${If} $R2 <> 0
            IntPtrOp $R1 $R1 >> 10
            Call FormatKilobytes
            SendMessage $SpaceAvailable ${WM_SETTEXT} 0 "STR:$(RingvakaSpaceAvailable)$R1"
            ShowWindow $SpaceAvailable ${SW_SHOW}
        ${Else}
            ShowWindow $SpaceAvailable ${SW_HIDE}
        ${EndIf}
    ${EndIf}
FunctionEnd

; $R1: a size in kilobytes, in: its text with one decimal and the unit, out
; ("795,0 kB", "73,9 GB").
Function FormatKilobytes
    Push $R2
    Push $R3
    Push $R4
    ${If} $R1 P>= 1048576
        StrCpy $R2 1048576
        StrCpy $R3 "GB"
    ${ElseIf} $R1 P>= 1024
        StrCpy $R2 1024
        StrCpy $R3 "MB"
    ${Else}
        StrCpy $R2 1
        StrCpy $R3 "kB"
    ${EndIf}
    ; Tenths of the unit, rounded.
    IntPtrOp $R1 $R1 * 10
    IntPtrOp $R4 $R2 / 2
    IntPtrOp $R1 $R1 + $R4
    IntPtrOp $R1 $R1 / $R2
    IntPtrOp $R2 $R1 % 10
    IntPtrOp $R1 $R1 / 10
    StrCpy $R1 "$R1,$R2 $R3"
    Pop $R4
    Pop $R3
    Pop $R2
FunctionEnd

; The box is ticked when Ringvaka already starts at logon (an install over
; an earlier one shows the choice made then).
Function ShowFinish
    Call ShowTitle
    ReadRegStr $0 HKCU "${RUN_KEY}" "Ringvaka"
    ${If} $0 != ""
        SendMessage $mui.FinishPage.ShowReadme ${BM_SETCHECK} ${BST_CHECKED} 0
    ${EndIf}
FunctionEnd

Function LeaveFinish
    SendMessage $mui.FinishPage.ShowReadme ${BM_GETCHECK} 0 0 $0
    ${If} $0 = ${BST_CHECKED}
        WriteRegStr HKCU "${RUN_KEY}" "Ringvaka" '"$INSTDIR\ringvaka.exe"'
    ${Else}
        DeleteRegValue HKCU "${RUN_KEY}" "Ringvaka"
    ${EndIf}
FunctionEnd

Function NoOp
FunctionEnd

; ------------------------------------------------------------------ install
Section "Ringvaka"
    SetShellVarContext current
    Call StopIfRunning
    SetOutPath "$INSTDIR"
    ; The program first: while it cannot be replaced nothing else is.
    File "/oname=ringvaka.exe" "${EXE}"
    File "/oname=alarm.wav" "${WAV}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Ringvaka.lnk" "$INSTDIR\ringvaka.exe" "" "$INSTDIR\ringvaka.exe" 0 \
        SW_SHOWNORMAL "" "$(RingvakaDescription)"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Ringvaka"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ringvaka.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Call un.StopIfRunning
    ; The program first: a copy that runs all the same (started another way,
    ; or in another session) keeps everything in place.
    ${Do}
        Delete "$INSTDIR\ringvaka.exe"
        ${IfNot} ${FileExists} "$INSTDIR\ringvaka.exe"
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RingvakaRunning)" /SD IDCANCEL IDRETRY retry_delete
        SetErrorLevel ${EXIT_RUNNING}
        Quit
        retry_delete:
    ${Loop}
    Delete "$SMPROGRAMS\Ringvaka.lnk"
    Delete "$INSTDIR\alarm.wav"
    Delete "$INSTDIR\LICENSE.txt"
    ; The settings the program kept beside itself, and what killed saves of
    ; them left behind.
    Delete "$INSTDIR\setup.ini"
    Delete "$INSTDIR\path.ini"
    Delete "$INSTDIR\~setup.ini.tmp-*"
    Delete "$INSTDIR\~path.ini.tmp-*"
    Delete "$INSTDIR\uninstall.exe"
    ; Only an empty folder goes: anything else the user put there stays.
    RMDir "$INSTDIR"
    DeleteRegValue HKCU "${RUN_KEY}" "Ringvaka"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
