; MarkReckon's installer: per user, no administrator rights. Built by package.sh, which passes
; VERSION, VERSION4, SIZE_KB, OUTFILE and the generated file lists FILES_NSH and UNFILES_NSH.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Integration.nsh"

!define PRODUCT "MarkReckon"
!define PROGID "MarkReckon.Document"
!define CLASSES "Software\Classes"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\MarkReckon"
; The program looks for this key and then leaves the shell registration to the installer.
!define INSTALL_KEY "Software\Nolvex\MarkReckon\Install"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\MarkReckon"
InstallDirRegKey HKCU "${INSTALL_KEY}" "Path"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "Nolvex"
VIAddVersionKey /LANG=1031 "LegalCopyright" "© Nolvex"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUCT} – Installation"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\markreckon.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Section "MarkReckon"
    SetShellVarContext current
    !include "${FILES_NSH}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortCut "$SMPROGRAMS\MarkReckon.lnk" "$INSTDIR\markreckon.exe" "" "$INSTDIR\markreckon.exe" 0

    ; The document type with the verbs of the program's command line, in the form the program itself
    ; writes for the installed copy; what a portable copy registered before goes first.
    DeleteRegKey HKCU "${CLASSES}\${PROGID}"
    WriteRegStr HKCU "${CLASSES}\.mrk" "" "${PROGID}"
    WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "MarkReckon Document"
    ; The program's second icon is the document's.
    WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\markreckon.exe,1"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\markreckon.exe" "%1"'
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\print\command" "" '"$INSTDIR\markreckon.exe" /p "%1"'
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\printto\command" "" \
        '"$INSTDIR\markreckon.exe" /pt "%1" "%2" "%3" "%4"'

    WriteRegStr HKCU "${INSTALL_KEY}" "Path" "$INSTDIR"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Nolvex"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\markreckon.exe",0'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

    ${NotifyShell_AssocChanged}
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\MarkReckon.lnk"
    !include "${UNFILES_NSH}"
    Delete "$INSTDIR\Uninstall.exe"
    ; Without /r: a sheet the user saved into the program's folder keeps the folder.
    RMDir "$INSTDIR"

    ; .mrk only while it still names this program (another may have taken it since), and of it only
    ; that name: what other programs keep under .mrk stays.
    ReadRegStr $0 HKCU "${CLASSES}\.mrk" ""
    ${If} $0 == "${PROGID}"
        DeleteRegValue HKCU "${CLASSES}\.mrk" ""
        DeleteRegKey /ifempty HKCU "${CLASSES}\.mrk"
    ${EndIf}
    DeleteRegKey HKCU "${CLASSES}\${PROGID}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The marker only; the program's settings beside it stay, and the keys above it go only when empty.
    DeleteRegKey HKCU "${INSTALL_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Nolvex\MarkReckon"
    DeleteRegKey /ifempty HKCU "Software\Nolvex"

    ${NotifyShell_AssocChanged}
SectionEnd
