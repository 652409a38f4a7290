# Keeps the layers: every library source is in a source list, the widget-free libraries link no
# widget or print-support module, their sources include no widget header, and a program made of
# them alone builds and runs.

# 1. Every source below the app is in some library's list (a file in no list would silently not
#    be built, or be built into the wrong layer).
get_property(_listed GLOBAL PROPERTY MARKRECKON_LISTED_SOURCES)
file(GLOB _present RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/framework/* ${CMAKE_SOURCE_DIR}/core/* ${CMAKE_SOURCE_DIR}/report/*
    ${CMAKE_SOURCE_DIR}/import/* ${CMAKE_SOURCE_DIR}/grades/* ${CMAKE_SOURCE_DIR}/strings/*
    ${CMAKE_SOURCE_DIR}/cli/*)
foreach(_file ${_present})
    if(_file MATCHES "\\.(cpp|h)$" AND NOT _file IN_LIST _listed)
        message(FATAL_ERROR "${_file} is in no library: add it to a source list in CMakeLists.txt")
    endif()
endforeach()

# 2. No widget-free library reaches QtWidgets or QtPrintSupport through what it links.
function(_markreckon_link_closure target out)
    set(_seen ${${out}})
    get_target_property(_libs ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(_type ${target} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_own ${target} LINK_LIBRARIES)
        list(APPEND _libs ${_own})
    endif()
    foreach(_lib ${_libs})
        if(_lib AND TARGET ${_lib} AND NOT _lib IN_LIST _seen)
            list(APPEND _seen ${_lib})
            _markreckon_link_closure(${_lib} _seen)
        endif()
    endforeach()
    set(${out} ${_seen} PARENT_SCOPE)
endfunction()
set(_pure_sources)
foreach(_target ${MARKRECKON_WIDGET_FREE})
    set(_closure)
    _markreckon_link_closure(${_target} _closure)
    foreach(_bad Qt6::Widgets Qt6::PrintSupport markreckon_framework markreckon_import markreckon_grades
                 markreckon_app)
        if(_bad IN_LIST _closure)
            message(FATAL_ERROR "${_target} must not link ${_bad}: it belongs to the widget-free base")
        endif()
    endforeach()
    get_target_property(_src ${_target} SOURCES)
    list(APPEND _pure_sources ${_src})
endforeach()

# 3. No widget-free source includes a widget or print-support header, nor a header of a layer
#    above it. Checked at every build, so a new include fails at once.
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
file(GENERATE OUTPUT ${_layer_inputs} CONTENT
    "set(SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\nset(PURE_SOURCES \"${_pure_sources}\")\nset(FORBIDDEN_DIRS \"${_forbidden_dirs}\")\n")
list(TRANSFORM _pure_sources PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE _pure_paths)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layers.stamp
    COMMAND ${CMAKE_COMMAND} -DINPUTS=${_layer_inputs} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.stamp
    DEPENDS ${_pure_paths} ${_layer_inputs} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that the widget-free base includes no widget header"
    VERBATIM)
add_custom_target(markreckon_layers ALL DEPENDS ${CMAKE_BINARY_DIR}/layers.stamp)

# 4. A program of the widget-free libraries alone: reads a sheet, the sample solution table and
#    answer file, grades, and writes the sheet as PDF under a QGuiApplication.
add_executable(markreckon_base_check tests/layers/BaseCheck.cpp)
target_link_libraries(markreckon_base_check PRIVATE ${MARKRECKON_WIDGET_FREE})
add_dependencies(markreckon_base_check markreckon_layers)
if(BUILD_TESTING)
    add_test(NAME layers.BaseAloneReadsGradesAndPrints
        COMMAND markreckon_base_check ${CMAKE_SOURCE_DIR}/examples/beispiel.mrk
                ${CMAKE_BINARY_DIR}/base-check.pdf ${CMAKE_SOURCE_DIR}/examples/antworten.txt
                ${CMAKE_SOURCE_DIR}/examples/loesungen.htm)
    set_tests_properties(layers.BaseAloneReadsGradesAndPrints PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        PASS_REGULAR_EXPRESSION "Antworten: C[A-E*]+\nLösungen: CBDAAEACEA")
    # The include check refuses a source of the base that reaches for widgets.
    file(WRITE ${CMAKE_BINARY_DIR}/layers-fixture/framework/Bad.cpp
        "#include \"framework/Text.h\"\n#include \"framework/Dialog.h\"\n#include <QWidget>\n")
    file(WRITE ${CMAKE_BINARY_DIR}/layers-fixture/framework/Text.h "#pragma once\n")
    file(WRITE ${CMAKE_BINARY_DIR}/layers-fixture/inputs.cmake
        "set(SOURCE_DIR \"${CMAKE_BINARY_DIR}/layers-fixture\")\nset(PURE_SOURCES \"framework/Bad.cpp;framework/Text.h\")\nset(FORBIDDEN_DIRS \"${_forbidden_dirs}\")\n")
    add_test(NAME layers.IncludeCheckRefusesWidgets
        COMMAND ${CMAKE_COMMAND} -DINPUTS=${CMAKE_BINARY_DIR}/layers-fixture/inputs.cmake
                -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
    set_tests_properties(layers.IncludeCheckRefusesWidgets PROPERTIES
        PASS_REGULAR_EXPRESSION "Bad.cpp: \"framework/Dialog.h\" is not part.*Bad.cpp: <QWidget> is a widget")
endif()
