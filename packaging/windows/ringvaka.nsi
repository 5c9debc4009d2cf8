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
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ringvaka"
!define PUBLISHER "Ringvaka-utvecklarna"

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
!define MUI_FINISHPAGE_RUN "$INSTDIR\ringvaka.exe"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Swedish"

Section "Ringvaka"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "/oname=ringvaka.exe" "${EXE}"
    File "/oname=alarm.wav" "${WAV}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Ringvaka.lnk" "$INSTDIR\ringvaka.exe" "" "$INSTDIR\ringvaka.exe" 0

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
    Delete "$SMPROGRAMS\Ringvaka.lnk"
    Delete "$INSTDIR\ringvaka.exe"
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
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
