# What a store installs: the program, on Windows the Qt, libpq and compiler
# libraries it loads, the updater when the builder has one, and a sample
# arquivo.ini. `cpack` makes a ZIP (the program's folder, files beside it)
# and, on Windows where makensis is found, an installer that puts the program
# under Program Files and its files in a data folder (README: Windows).
#
# The package is flat: everything in its top folder, since the program looks
# for the updater and its settings beside itself.

set(QV_ATUALIZADOR "" CACHE FILEPATH
    "QuorvanteAtualizacao.exe to ship with the program; empty: the program downloads it at its first update check")
set(QV_PASTAS_DLL "" CACHE STRING
    "Windows: extra folders where the DLLs of libpq, OpenSSL, libzip and zlib are (';'-separated)")

if(WIN32)
    # The program and every DLL it loads outside the system's own; windeployqt
    # below brings Qt with its plugins, so Qt is left to it.
    install(TARGETS QuorvanteRevezezidiDAR RUNTIME_DEPENDENCY_SET qv_dependencias RUNTIME DESTINATION .)
    # The console twin (.com) that cmd, PowerShell and the scheduled task run.
    if(TARGET QuorvanteRevezezidiDAR_console)
        install(TARGETS QuorvanteRevezezidiDAR_console RUNTIME_DEPENDENCY_SET qv_dependencias RUNTIME DESTINATION .)
    endif()
    set(qv_pastas_dll ${QV_PASTAS_DLL})
    foreach(dir IN ITEMS "${PQ_LIBDIR}" "${ZIP_LIBDIR}")
        if(dir)
            # MinGW and vcpkg keep DLLs in bin beside lib.
            cmake_path(GET dir PARENT_PATH raiz)
            list(APPEND qv_pastas_dll "${dir}" "${raiz}/bin")
        endif()
    endforeach()
    get_filename_component(qv_pasta_compilador "${CMAKE_CXX_COMPILER}" DIRECTORY)
    list(APPEND qv_pastas_dll "${qv_pasta_compilador}")
    install(RUNTIME_DEPENDENCY_SET qv_dependencias DESTINATION .
            PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-" "^[Qq]t6"
            POST_EXCLUDE_REGEXES "[Ss][Yy][Ss][Tt][Ee][Mm]32"
            DIRECTORIES ${qv_pastas_dll})

    # Qt's DLLs and plugins (platforms, TLS backends, styles) beside the program.
    find_program(QV_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
    install(CODE "
        set(destino \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        execute_process(COMMAND \"${QV_WINDEPLOYQT}\" --release --no-translations --no-system-d3d-compiler
                                --no-opengl-sw --dir \"\${destino}\" \"\${destino}/QuorvanteRevezezidiDAR.exe\"
                        COMMAND_ERROR_IS_FATAL ANY)")

    # MSVC's runtime (MinGW's came with the dependency set above).
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
    include(InstallRequiredSystemLibraries)
else()
    # Elsewhere the package only proves the rules: the program and its files.
    install(TARGETS QuorvanteRevezezidiDAR RUNTIME DESTINATION .)
endif()

# A sample, not arquivo.ini itself: unpacking a new version over an installed
# folder must never replace the store's settings.
install(FILES pacote/arquivo.ini.exemplo DESTINATION .)
if(QV_ATUALIZADOR)
    install(PROGRAMS "${QV_ATUALIZADOR}" DESTINATION .)
endif()

set(CPACK_PACKAGE_NAME QuorvanteRevezezidiDAR)
set(CPACK_PACKAGE_VENDOR Norvalt)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sincronismo dos caixas offline")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY QuorvanteRevezezidiDAR)
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_SYSTEM_NAME win64)
endif()
set(CPACK_GENERATOR ZIP)
find_program(QV_MAKENSIS makensis)
if(WIN32 AND QV_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
endif()

# The installer: program under Program Files; arquivo.ini, log, lock and the
# updater in %ProgramData%\QuorvanteRevezezidiDAR, which every user of the
# machine may write (the window and the scheduled task may run under different
# accounts); the Start menu shortcut and the nightly task name that folder with
# --pasta. An arquivo.ini already there is kept.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME QuorvanteRevezezidiDAR)
set(CPACK_NSIS_PACKAGE_NAME "QuorvanteRevezezidiDAR ${PROJECT_VERSION}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The NSIS texts below go to the script as written (no CMake escaping). With
# SetShellVarContext all, NSIS's $APPDATA is the machine's %ProgramData%.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  SetShellVarContext all
  CreateDirectory "$APPDATA\QuorvanteRevezezidiDAR"
  nsExec::ExecToLog 'icacls "$APPDATA\QuorvanteRevezezidiDAR" /grant *S-1-5-32-545:(OI)(CI)M'
  IfFileExists "$APPDATA\QuorvanteRevezezidiDAR\arquivo.ini" +2 0
  CopyFiles /SILENT "$INSTDIR\arquivo.ini.exemplo" "$APPDATA\QuorvanteRevezezidiDAR\arquivo.ini"
  IfFileExists "$INSTDIR\QuorvanteAtualizacao.exe" 0 +2
  CopyFiles /SILENT "$INSTDIR\QuorvanteAtualizacao.exe" "$APPDATA\QuorvanteRevezezidiDAR"
  nsExec::ExecToLog 'schtasks /Create /F /TN "QuorvanteRevezezidiDAR Sincronizar" /SC DAILY /ST 02:00 /RU SYSTEM /TR "\"$INSTDIR\QuorvanteRevezezidiDAR.exe\" --sincronizar --pasta \"$APPDATA\QuorvanteRevezezidiDAR\""'
]=])
# The settings, the log and the updater stay in the data folder.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  nsExec::ExecToLog 'schtasks /Delete /F /TN "QuorvanteRevezezidiDAR Sincronizar"'
]=])
# The only shortcuts: CPack's own would start the program without --pasta.
set(CPACK_NSIS_CREATE_ICONS_EXTRA [=[
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\$STARTMENU_FOLDER"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\QuorvanteRevezezidiDAR.lnk" "$INSTDIR\QuorvanteRevezezidiDAR.exe" '--pasta "$APPDATA\QuorvanteRevezezidiDAR"'
  CreateShortCut "$SMSTARTUP\QuorvanteRevezezidiDAR.lnk" "$INSTDIR\QuorvanteRevezezidiDAR.exe" '--pasta "$APPDATA\QuorvanteRevezezidiDAR"'
]=])
set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[
  SetShellVarContext all
  Delete "$SMPROGRAMS\$MUI_TEMP\QuorvanteRevezezidiDAR.lnk"
  Delete "$SMSTARTUP\QuorvanteRevezezidiDAR.lnk"
]=])

include(CPack)
