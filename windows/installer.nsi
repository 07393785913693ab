; The Grotmere installer, built by windows/build.sh with Debian's makensis:
;   makensis -DVERSION=x.y.z -DSTAGE=<folder with grotmere.exe, README.txt, content/>
;            -DICON=<grotmere.ico> -DOUTFILE=<setup.exe> installer.nsi
; It installs for the current user only, so it needs no administrator rights: the game under
; %LOCALAPPDATA%\Programs\Grotmere, two Start-menu shortcuts (the second asks for reduced
; motion), and an uninstaller listed in Apps.
; A 64-bit installer for the 64-bit game, which also lets it run where only 64-bit Wine is.
Target amd64-unicode
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Grotmere"

Name "Grotmere"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Grotmere"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Grotmere"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Grotmere installer"
VIAddVersionKey "CompanyName" "Grotmere developers"
VIAddVersionKey "LegalCopyright" "Copyright Grotmere developers"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\grotmere.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Grotmere"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${STAGE}/grotmere.exe"
    File "${STAGE}/README.txt"
    SetOutPath "$INSTDIR\content"
    File /r "${STAGE}/content/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The shortcut's working folder is the output path at the time it is made.
    SetOutPath "$INSTDIR"
    CreateShortCut "$SMPROGRAMS\Grotmere.lnk" "$INSTDIR\grotmere.exe" "" "$INSTDIR\grotmere.exe" 0
    ; For players whom motion on screen troubles: the earthquakes' warning without the shake.
    CreateShortCut "$SMPROGRAMS\Grotmere (reduced motion).lnk" "$INSTDIR\grotmere.exe" "--reduce-motion" \
        "$INSTDIR\grotmere.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Grotmere"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Grotmere developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\grotmere.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Grotmere.lnk"
    Delete "$SMPROGRAMS\Grotmere (reduced motion).lnk"
    ; Only what the installer put there: a file of the player's own keeps its folder.
    RMDir /r "$INSTDIR\content"
    Delete "$INSTDIR\grotmere.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
