# The compile and link settings that every target of the program shares, in one INTERFACE target.
# Nothing sets flags globally: markreckon_apply_build_settings() below links this target into each target
# the project defines, so a new library, test, benchmark or fuzz target gets them without a line.
add_library(markreckon_build_settings INTERFACE)
target_compile_options(markreckon_build_settings INTERFACE
    -Wall -Wextra -Wshadow -Wformat=2 -Wold-style-cast -Wnon-virtual-dtor)
# In the program every QString made from bytes says their encoding: the sheet's bytes are
# Windows-1252, the program's literals UTF-8. Tests, benchmarks and fuzz targets build QStrings from
# ASCII literals freely.
add_library(markreckon_program_settings INTERFACE)
target_compile_definitions(markreckon_program_settings INTERFACE QT_NO_CAST_FROM_ASCII)
if(MARKRECKON_WERROR)
    target_compile_options(markreckon_build_settings INTERFACE -Werror)
    if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # MinGW's GCC 12 optimises the Windows build and then warns about its own library's string and
        # optional code (false alarms, GCC bug 105329 and kin): those two stay warnings.
        target_compile_options(markreckon_build_settings INTERFACE -Wno-error=restrict -Wno-error=maybe-uninitialized)
    endif()
endif()
if(MARKRECKON_SANITIZE)
    target_compile_options(markreckon_build_settings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(markreckon_build_settings INTERFACE -fsanitize=address,undefined)
endif()
if(MARKRECKON_FUZZ)
    target_compile_options(markreckon_build_settings INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(markreckon_build_settings INTERFACE -fsanitize=address,undefined)
endif()
# Release builds carry the hardening that Debian packages have: fortified calls, stack protector,
# read-only relocations resolved at start, position-independent executables.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND WIN32)
    # The PE counterparts (ASLR with high entropy, no-execute data) are the MinGW linker's defaults.
    # The checks of fortified calls and of the stack protector come from GCC's libssp, linked in
    # statically so that no libssp DLL ships.
    target_compile_definitions(markreckon_build_settings INTERFACE _FORTIFY_SOURCE=2)
    target_compile_options(markreckon_build_settings INTERFACE -fstack-protector-strong)
    target_link_libraries(markreckon_build_settings INTERFACE -l:libssp.a)
elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_definitions(markreckon_build_settings INTERFACE _FORTIFY_SOURCE=2)
    target_compile_options(markreckon_build_settings INTERFACE -fstack-protector-strong)
    target_link_options(markreckon_build_settings INTERFACE LINKER:-z,relro LINKER:-z,now)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
endif()

# Links the settings into every target defined in `dir` and below. Called once, at the end of the
# top-level list, when all targets exist.
function(markreckon_apply_build_settings dir)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${_targets})
        get_target_property(_type ${t} TYPE)
        if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            target_link_libraries(${t} PRIVATE markreckon_build_settings)
            get_target_property(_dir ${t} SOURCE_DIR)
            file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_dir})
            if(NOT _rel MATCHES "^(tests|bench|fuzz)(/|$)")
                target_link_libraries(${t} PRIVATE markreckon_program_settings)
            endif()
        endif()
    endforeach()
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(d ${_subdirs})
        markreckon_apply_build_settings(${d})
    endforeach()
endfunction()
