# cmake -DOBJDUMP=objdump -DPROGRAM=markreckon -DMODULE=markreckon-window.so -P CheckNeeded.cmake
# Fails when the program file names QtWidgets, QtPrintSupport or QtGui among the libraries it needs,
# or when its window module does not.
function(_needed file out)
    execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE _dump RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -p ${file} failed")
    endif()
    string(REGEX MATCHALL "NEEDED +[^\n]+" _lines "${_dump}")
    set(${out} "${_lines}" PARENT_SCOPE)
endfunction()
_needed(${PROGRAM} _program)
_needed(${MODULE} _module)
foreach(_lib Widgets PrintSupport Gui)
    if(_program MATCHES "Qt6${_lib}\\.")
        message(FATAL_ERROR "${PROGRAM} needs Qt6${_lib}: ${_program}")
    endif()
    if(NOT _module MATCHES "Qt6${_lib}\\.")
        message(FATAL_ERROR "${MODULE} lacks Qt6${_lib}: ${_module}")
    endif()
endforeach()
message(STATUS "program: ${_program}")

