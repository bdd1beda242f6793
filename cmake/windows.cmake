# The Windows build (tools/build_windows.sh, with cmake/mingw-w64-x86_64.cmake): the library
# as libZARN-0.dll against SDL2.dll, with SDL2_ttf, SDL2_image, SDL2_mixer, their libraries
# and pugixml static inside it, built beforehand into ZARN_WINDOWS_PREFIX. The C++ runtime,
# libgcc and winpthread are linked statically into the DLL and into each program, so a program
# needs nothing but SDL2.dll and libZARN-0.dll beside it.

set(ZARN_WINDOWS_PREFIX "" CACHE PATH "Folder of the libraries built for Windows")
if(NOT IS_DIRECTORY "${ZARN_WINDOWS_PREFIX}/lib")
    message(FATAL_ERROR "ZARN_WINDOWS_PREFIX (${ZARN_WINDOWS_PREFIX}) holds no libraries: "
        "tools/build_windows.sh builds them")
endif()

# Libraries that use another come before it; SDL2 through its import library.
set(zarn_windows_paths)
foreach(name SDL2_ttf SDL2_image SDL2_mixer freetype png16 jpeg vorbisfile vorbis ogg z SDL2.dll)
    set(path "${ZARN_WINDOWS_PREFIX}/lib/lib${name}.a")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "missing Windows library: ${path}")
    endif()
    list(APPEND zarn_windows_paths "${path}")
endforeach()

# The same target names as the desktop's pkg-config and pugixml packages give.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ZARN_WINDOWS_PREFIX}/include;${ZARN_WINDOWS_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${zarn_windows_paths};winmm")
add_library(pugixml::pugixml STATIC IMPORTED)
set_target_properties(pugixml::pugixml PROPERTIES
    IMPORTED_LOCATION "${ZARN_WINDOWS_PREFIX}/lib/libpugixml.a"
    INTERFACE_INCLUDE_DIRECTORIES "${ZARN_WINDOWS_PREFIX}/include")

# The library prints through MinGW's C99 printf (%lld, %zu), not msvcrt's own.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)

# The debugging sections are left out of the DLL and the programs (-s): a student's download.
set(ZARN_WINDOWS_STATIC_RUNTIME -static-libgcc -static-libstdc++
    -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic -s)

# What the DLL exports: the ZARN_ functions that the public headers declare, listed in a .def
# file, and nothing else (with link-time optimisation, GNU ld would otherwise export nothing
# that a program can call).
set(ZARN_WINDOWS_DEF ${CMAKE_BINARY_DIR}/libZARN-0.def)
file(GLOB zarn_public_headers ${CMAKE_SOURCE_DIR}/include/ZARN/ZARN_*.h)
add_custom_command(OUTPUT ${ZARN_WINDOWS_DEF}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${ZARN_WINDOWS_DEF} -DHEADERS_DIR=${CMAKE_SOURCE_DIR}/include/ZARN
        -P ${CMAKE_SOURCE_DIR}/cmake/windows_exports.cmake
    DEPENDS ${zarn_public_headers} ${CMAKE_SOURCE_DIR}/cmake/windows_exports.cmake
    COMMENT "Listing the DLL's exports")
add_custom_target(zarn_windows_def DEPENDS ${ZARN_WINDOWS_DEF})

function(zarn_windows_targets)
    # The .def file alone says what leaves the DLL: PE has no symbol visibility.
    set_target_properties(zarn_objects PROPERTIES C_VISIBILITY_PRESET default
        CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
    # The hidden visibility that the core gives two of its objects means nothing in a DLL.
    target_compile_options(zarn_objects PRIVATE -Wno-attributes)
    target_link_options(ZARN PRIVATE -Wno-attributes)
    add_dependencies(ZARN zarn_windows_def)
    target_sources(ZARN PRIVATE ${ZARN_WINDOWS_DEF})
    set_target_properties(ZARN PROPERTIES PREFIX "lib" IMPORT_PREFIX "lib" RUNTIME_OUTPUT_NAME ZARN-0
        ARCHIVE_OUTPUT_NAME ZARN-0 LINK_DEPENDS ${ZARN_WINDOWS_DEF})
    target_link_options(ZARN PRIVATE ${ZARN_WINDOWS_STATIC_RUNTIME} -Wl,--exclude-all-symbols)
    foreach(program ${ZARN_EXAMPLES})
        target_link_options(${program} PRIVATE ${ZARN_WINDOWS_STATIC_RUNTIME})
    endforeach()
    if(TARGET zarn_examples_browser)
        target_link_options(zarn_examples_browser PRIVATE ${ZARN_WINDOWS_STATIC_RUNTIME} -mwindows)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zarn_windows_targets)
