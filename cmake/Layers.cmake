# Keeps the layers: the widget-free libraries link no widget or print-support module, no folder
# includes a header of a layer it does not link, and a program made of the widget-free layers
# alone builds and runs.

# The libraries a target links, directly or through others.
function(_markreckon_link_closure target out)
    set(_seen ${${out}})
    get_target_property(_libs ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(_type ${target} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_own ${target} LINK_LIBRARIES)
        list(APPEND _libs ${_own})
    endif()
    foreach(_lib ${_libs})
        # The program names its layers as $<LINK_LIBRARY:WHOLE_ARCHIVE,lib>.
        if(_lib MATCHES "^\\$<LINK_LIBRARY:[A-Z_]+,(.+)>$")
            set(_lib ${CMAKE_MATCH_1})
        endif()
        if(_lib AND TARGET ${_lib} AND NOT _lib IN_LIST _seen)
            list(APPEND _seen ${_lib})
            _markreckon_link_closure(${_lib} _seen)
        endif()
    endforeach()
    set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# 1. No widget-free library, nor the program's own process, reaches QtWidgets or QtPrintSupport.
#    On Windows the program links the window part itself (start/CMakeLists.txt): the libraries only.
set(_widget_layers markreckon_widgets markreckon_dialogs markreckon_window)
set(_process markreckon)
if(WIN32)
    set(_process)
endif()
foreach(_target ${MARKRECKON_WIDGET_FREE} ${_process})
    set(_closure)
    _markreckon_link_closure(${_target} _closure)
    foreach(_bad Qt6::Widgets Qt6::PrintSupport ${_widget_layers})
        if(_bad IN_LIST _closure)
            message(FATAL_ERROR "${_target} must not link ${_bad}: it belongs to the widget-free layers")
        endif()
    endforeach()
endforeach()
# 1b. Where fontconfig finds the faces, the program's own process needs no QtGui either: its layers
#     reach neither QtGui nor paint/.
if(NOT WIN32)
    foreach(_target ${MARKRECKON_PROGRAM_LAYERS} markreckon)
        set(_closure)
        _markreckon_link_closure(${_target} _closure)
        foreach(_bad Qt6::Gui markreckon_paint)
            if(_bad IN_LIST _closure)
                message(FATAL_ERROR "${_target} must not link ${_bad}: the program's own process needs no QtGui")
            endif()
        endforeach()
    endforeach()
endif()

# 2. Each folder includes only from the layers it links; checked at every build, so a new include
#    fails at once.
get_property(_layers GLOBAL PROPERTY MARKRECKON_LAYERS)
set(_entries)
set(_sources)
foreach(_target ${_layers})
    get_target_property(_folder ${_target} MARKRECKON_FOLDER)
    set(_closure)
    _markreckon_link_closure(${_target} _closure)
    set(_allowed ${_folder})
    foreach(_lib ${_closure})
        if(TARGET ${_lib})
            get_target_property(_f ${_lib} MARKRECKON_FOLDER)
            if(_f)
                list(APPEND _allowed ${_f})
            endif()
        endif()
    endforeach()
    list(JOIN _allowed "," _allowed)
    set(_free 0)
    if(_target IN_LIST MARKRECKON_WIDGET_FREE)
        set(_free 1)
    endif()
    list(APPEND _entries "${_folder}|${_allowed}|${_free}")
    file(GLOB _own CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${_folder}/*.cpp ${CMAKE_SOURCE_DIR}/${_folder}/*.h)
    list(APPEND _sources ${_own})
endforeach()
set(_forbidden_dirs)
foreach(_module Widgets PrintSupport)
    get_target_property(_dirs Qt6::${_module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(_dir ${_dirs})
        if(_dir MATCHES "Qt${_module}$")
            list(APPEND _forbidden_dirs ${_dir})
        endif()
    endforeach()
endforeach()
set(_layer_inputs ${CMAKE_BINARY_DIR}/layers-input.cmake)
# The other system's halves of the seams are not built here, so not checked here either.
set(_other_platform "Windows")
if(WIN32)
    set(_other_platform "Posix")
endif()
file(GENERATE OUTPUT ${_layer_inputs} CONTENT
    "set(SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\nset(LAYERS \"${_entries}\")\nset(FORBIDDEN_DIRS \"${_forbidden_dirs}\")\nset(OTHER_PLATFORM \"${_other_platform}\")\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layers.stamp
    COMMAND ${CMAKE_COMMAND} -DINPUTS=${_layer_inputs} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.stamp
    DEPENDS ${_sources} ${_layer_inputs} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that every layer includes only from the layers it links"
    VERBATIM)
add_custom_target(markreckon_layers ALL DEPENDS ${CMAKE_BINARY_DIR}/layers.stamp)
foreach(_target ${_layers} markreckon)
    add_dependencies(${_target} markreckon_layers)
endforeach()

# 3. A program of the widget-free libraries alone: reads a sheet, the sample solution table and
#    answer file, grades, and writes the sheet as PDF under a QGuiApplication.
add_executable(markreckon_base_check tests/layers/BaseCheck.cpp)
target_link_libraries(markreckon_base_check PRIVATE ${MARKRECKON_WIDGET_FREE})
if(BUILD_TESTING)
    add_test(NAME layers.BaseAloneReadsGradesAndPrints
        COMMAND markreckon_base_check ${CMAKE_SOURCE_DIR}/examples/beispiel.mrk
                ${CMAKE_BINARY_DIR}/base-check.pdf ${CMAKE_SOURCE_DIR}/examples/antworten.txt
                ${CMAKE_SOURCE_DIR}/examples/loesungen.htm)
    set_tests_properties(layers.BaseAloneReadsGradesAndPrints PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        PASS_REGULAR_EXPRESSION "Antworten: C[A-E*]+\nLösungen: CBDAAEACEA")
    # The include check refuses a widget-free source that reaches for widgets or a layer above it.
    set(_fixture ${CMAKE_BINARY_DIR}/layers-fixture)
    file(WRITE ${_fixture}/core/Bad.cpp
        "#include \"base/Text.h\"\n#include \"core/Data.h\"\n#include \"widgets/Dialog.h\"\n#include \"report/Report.h\"\n#include <QWidget>\n")
    file(WRITE ${_fixture}/widgets/Fine.cpp "#include \"print/DC.h\"\n#include <QWidget>\n")
    file(WRITE ${_fixture}/inputs.cmake
        "set(SOURCE_DIR \"${_fixture}\")\nset(LAYERS \"core|core,base|1;widgets|widgets,print,base|0\")\nset(FORBIDDEN_DIRS \"${_forbidden_dirs}\")\n")
    add_test(NAME layers.IncludeCheckRefusesWidgetsAndHigherLayers
        COMMAND ${CMAKE_COMMAND} -DINPUTS=${_fixture}/inputs.cmake -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
    set_tests_properties(layers.IncludeCheckRefusesWidgetsAndHigherLayers PROPERTIES
        PASS_REGULAR_EXPRESSION
        "core/Bad.cpp: includes from widgets/.*core/Bad.cpp: includes from report/.*core/Bad.cpp: <QWidget> is a widget"
        FAIL_REGULAR_EXPRESSION "Fine.cpp|from base/|from core/")
    # What the loader really maps: the program file needs neither QtWidgets nor QtPrintSupport,
    # its window module needs both. (Windows has no window module.)
    if(NOT WIN32)
        add_test(NAME layers.ProgramLinksNoWidgets
            COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:markreckon>
                    -DMODULE=$<TARGET_FILE:markreckon_window_module> -P ${CMAKE_SOURCE_DIR}/cmake/CheckNeeded.cmake)
    endif()
    # Non-ASCII text is UTF-8 source text in the program's folders; the check refuses escapes and
    # UTF-8 read as Windows-1252, and finds them in a fixture that has both.
    add_test(NAME layers.NoEscapedOrDoubleEncodedText
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layers/no_escaped_text.sh ${CMAKE_SOURCE_DIR})
    set_tests_properties(layers.NoEscapedOrDoubleEncodedText PROPERTIES
        PASS_REGULAR_EXPRESSION "no escaped or double-encoded text in 12 folders")
    set(_text_fixture ${CMAKE_BINARY_DIR}/text-fixture)
    file(WRITE ${_text_fixture}/core/Escaped.cpp "const char* a = \"L\\xF6sung\";\n")
    file(WRITE ${_text_fixture}/dialogs/Twice.cpp "const char* b = \"PrÃ¼fung\";\n")
    file(WRITE ${_text_fixture}/report/Fine.cpp "const char* c = \"Lösung\";\n")
    add_test(NAME layers.EscapedTextCheckFindsEscapesAndDoubleEncoding
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layers/no_escaped_text.sh ${_text_fixture})
    set_tests_properties(layers.EscapedTextCheckFindsEscapesAndDoubleEncoding PROPERTIES
        PASS_REGULAR_EXPRESSION "core/Escaped.cpp:1:.*dialogs/Twice.cpp:1:|dialogs/Twice.cpp:1:.*core/Escaped.cpp:1:"
        FAIL_REGULAR_EXPRESSION "Fine.cpp|no escaped")
    # One copy of the widget-free layers: the module calls the program's and defines none itself.
    # (Windows has no window module.)
    if(NOT WIN32)
        add_test(NAME layers.ModuleUsesTheProgramsOneBase
            COMMAND bash ${CMAKE_SOURCE_DIR}/tests/layers/one_base.sh ${CMAKE_NM} $<TARGET_FILE:markreckon>
                    $<TARGET_FILE:markreckon_window_module>)
    endif()
endif()
