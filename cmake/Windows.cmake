# The Windows program, cross-built with MinGW-w64: where the DLLs that the built programs load lie,
# the emulator that runs the tests under Wine, and the programs' resources (icons, version, manifest).
enable_language(RC)
# The build machine's rcc would compress resources with zstd, which the Windows Qt is built without.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)

# The folders of the DLLs a built program loads: Qt's, and the compiler's runtime (libstdc++, libgcc,
# winpthread). Qt's DLLs need that runtime as DLLs anyway, so the programs link it the same way and
# the process holds one copy of it. Written for the packages into windows-dll-dirs.txt.
get_target_property(_qtcore Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT _qtcore)
    get_target_property(_qtcore Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(MARKRECKON_QT_BIN_DIR ${_qtcore} DIRECTORY)
get_filename_component(MARKRECKON_QT_PLUGIN_DIR ${MARKRECKON_QT_BIN_DIR}/../plugins ABSOLUTE)
set(MARKRECKON_DLL_DIRS ${MARKRECKON_QT_BIN_DIR})
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
        OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where its ${_dll} is")
    endif()
    get_filename_component(_dir ${_path} DIRECTORY)
    get_filename_component(_dir ${_dir} REALPATH)
    list(APPEND MARKRECKON_DLL_DIRS ${_dir})
endforeach()
list(REMOVE_DUPLICATES MARKRECKON_DLL_DIRS)
list(JOIN MARKRECKON_DLL_DIRS "\n" _lines)
file(WRITE ${CMAKE_BINARY_DIR}/windows-dll-dirs.txt "${_lines}\n")
file(WRITE ${CMAKE_BINARY_DIR}/windows-plugin-dir.txt "${MARKRECKON_QT_PLUGIN_DIR}\n")

# Qt's German texts (its buttons and standard dialogs), which the toolchain compiles into a folder of
# its own. The program looks for them in the translations folder beside it when Qt's own has none:
# markreckon_windows_translations(FOLDER) puts them there for a program of FOLDER.
find_file(MARKRECKON_QTBASE_DE_QM qtbase_de.qm PATHS ${MARKRECKON_WINDOWS_PREFIXES} ${MARKRECKON_QT_BIN_DIR}/..
    PATH_SUFFIXES translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
function(markreckon_windows_translations folder)
    if(MARKRECKON_QTBASE_DE_QM)
        configure_file(${MARKRECKON_QTBASE_DE_QM} ${folder}/translations/qtbase_de.qm COPYONLY)
    endif()
endfunction()

# The tests run under Wine, in a Wine prefix of this build folder, with the DLL folders on Wine's
# search path (tests/windows/wine-run.sh). Test discovery goes through the same emulator.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(MARKRECKON_WINE wine)
    if(MARKRECKON_WINE)
        list(JOIN MARKRECKON_DLL_DIRS ":" _dirs)
        if("${MARKRECKON_WINE}${CMAKE_BINARY_DIR}${_dirs}" MATCHES "'")
            message(FATAL_ERROR "The folders of Wine, the build and the DLLs must not hold a ': ${CMAKE_BINARY_DIR}")
        endif()
        # Qt's offscreen platform, which the tests use, reads its fonts on Windows from the files of one
        # folder: the build machine's fonts, linked into one folder of the build.
        set(_fonts ${CMAKE_BINARY_DIR}/test-fonts)
        file(REMOVE_RECURSE ${_fonts})
        file(MAKE_DIRECTORY ${_fonts})
        # No Type 1 faces: Windows' own platform never falls back to one, but the offscreen platform
        # takes any face of the folder for a character the chosen one lacks (a Dingbats face, which no
        # PDF can embed). The tests of Type 1 faces name their files themselves.
        file(GLOB_RECURSE _files LIST_DIRECTORIES false /usr/share/fonts/*.ttf /usr/share/fonts/*.ttc
            /usr/share/fonts/*.otf)
        foreach(_file ${_files})
            file(RELATIVE_PATH _name /usr/share/fonts ${_file})
            string(REPLACE "/" "-" _name "${_name}")
            file(CREATE_LINK ${_file} ${_fonts}/${_name} SYMBOLIC)
        endforeach()
        set(_settings ${CMAKE_BINARY_DIR}/wine-settings.sh)
        file(WRITE ${_settings}
            "# Written by CMake: Wine, the Wine prefix, the DLL folders of this build's programs and the\n"
            "# folder of fonts for Qt's offscreen platform.\n"
            "MARKRECKON_WINE='${MARKRECKON_WINE}'\n"
            "MARKRECKON_WINEPREFIX='${CMAKE_BINARY_DIR}/wine'\n"
            "MARKRECKON_DLL_DIRS='${_dirs}'\n"
            "MARKRECKON_FONT_DIR='${_fonts}'\n")
        set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/windows/wine-run.sh ${_settings})
    endif()
endif()

# Icons for the programs' resources, rendered from the SVG icons by a tool built for the build machine.
include(ExternalProject)
set(_host ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(markreckon_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/packaging/hosttools
    BINARY_DIR ${_host}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${_host}/markreckon_svg2ico ${_host}/markreckon_svg2png)
set(MARKRECKON_HOST_SVG2PNG ${_host}/markreckon_svg2png)
set(_svgdir ${CMAKE_SOURCE_DIR}/window/resources/icons)
set(MARKRECKON_WINDOWS_ICONS)
foreach(_pair "markreckon.svg|markreckon.ico" "application-x-markreckon-document.svg|markreckon-document.ico")
    string(REPLACE "|" ";" _pair "${_pair}")
    list(GET _pair 0 _svg)
    list(GET _pair 1 _ico)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icons/${_ico}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
        COMMAND ${_host}/markreckon_svg2ico ${_svgdir}/${_svg} ${CMAKE_BINARY_DIR}/icons/${_ico}
                16 20 24 32 40 48 64 256
        DEPENDS markreckon_host_tools ${_host}/markreckon_svg2ico ${_svgdir}/${_svg}
        COMMENT "Rendering ${_ico}" VERBATIM)
    list(APPEND MARKRECKON_WINDOWS_ICONS ${CMAKE_BINARY_DIR}/icons/${_ico})
endforeach()
add_custom_target(markreckon_windows_icons DEPENDS ${MARKRECKON_WINDOWS_ICONS})

# markreckon_windows_resource(TARGET FILE_NAME): the program's icon (resource 1, the document icon
# resource 2), its version from the project's and its manifest, for the program file FILE_NAME.
function(markreckon_windows_resource target file_name)
    set(MARKRECKON_RC_FILE_NAME ${file_name})
    string(REPLACE "." "," MARKRECKON_RC_VERSION "${PROJECT_VERSION}")
    list(GET MARKRECKON_WINDOWS_ICONS 0 MARKRECKON_RC_ICON)
    list(GET MARKRECKON_WINDOWS_ICONS 1 MARKRECKON_RC_DOCUMENT_ICON)
    set(MARKRECKON_RC_MANIFEST ${CMAKE_SOURCE_DIR}/packaging/resource/markreckon.manifest)
    set(_rc ${CMAKE_BINARY_DIR}/resource/${file_name}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/resource/markreckon.rc.in ${_rc} @ONLY)
    target_sources(${target} PRIVATE ${_rc})
    set_source_files_properties(${_rc} PROPERTIES
        OBJECT_DEPENDS "${MARKRECKON_WINDOWS_ICONS};${MARKRECKON_RC_MANIFEST}")
    add_dependencies(${target} markreckon_windows_icons)
endfunction()
