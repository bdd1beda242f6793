# The web build (emcmake cmake ... -DZARN_WEB_PREFIX=<folder>): the library and the examples
# compiled to WebAssembly against static SDL2, SDL2_ttf, SDL2_image, SDL2_mixer and pugixml
# built beforehand into ZARN_WEB_PREFIX by tools/build_web.sh. emcmake leaves pkg-config on
# the desktop's libraries, so the static libraries are named here by their paths.
#
# Each example becomes <program>.js and <program>.wasm; tools/build_web.sh writes its page.
# Each example's data files and the default font come in a data package of its own, so the
# default font is not assembled into the library here.

set(ZARN_WEB_PREFIX "" CACHE PATH "Folder of the static libraries built for the web")
if(NOT IS_DIRECTORY "${ZARN_WEB_PREFIX}/lib")
    message(FATAL_ERROR "ZARN_WEB_PREFIX (${ZARN_WEB_PREFIX}) holds no libraries: "
        "tools/build_web.sh builds them")
endif()

# Libraries that use another come before it.
set(zarn_web_sdl_libraries SDL2_ttf SDL2_image SDL2_mixer SDL2 freetype png16 vorbisfile vorbis
    ogg z)
set(zarn_web_sdl_paths)
foreach(name ${zarn_web_sdl_libraries})
    set(path "${ZARN_WEB_PREFIX}/lib/lib${name}.a")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "missing web library: ${path}")
    endif()
    list(APPEND zarn_web_sdl_paths "${path}")
endforeach()

# The same target names as the desktop's pkg-config and pugixml packages give.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ZARN_WEB_PREFIX}/include;${ZARN_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${zarn_web_sdl_paths}")
add_library(pugixml::pugixml STATIC IMPORTED)
set_target_properties(pugixml::pugixml PROPERTIES
    IMPORTED_LOCATION "${ZARN_WEB_PREFIX}/lib/libpugixml.a"
    INTERFACE_INCLUDE_DIRECTORIES "${ZARN_WEB_PREFIX}/include")

# The default font is read from the data package (src/platform/web.cpp): its .incbin file, which
# does not assemble for WebAssembly, stays out of the library.
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/default_font.S
    PROPERTIES HEADER_FILE_ONLY ON)

# Every public call catches C++ exceptions, so they are compiled in everywhere.
add_compile_options(-fexceptions)

# SDL's audio calls two of emscripten's JavaScript helpers that only its own port would ask
# for. Their names begin with '$', which CMake would mangle on a command line: they go in a
# response file (written only when it changes, so that the programs are not linked again).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web_link.rsp
    CONTENT "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall
-sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/web_asyncify_remove.txt\n" @ONLY)

# The functions that ASYNCIFY leaves as they are: those of the libraries that never sleep and
# never call back into code that sleeps (FreeType, libpng, zlib, libogg, libvorbis and
# vorbisfile call only their own functions, the allocator and their read callbacks, which read
# files). Instrumented, they would only make the programs larger. The patterns match their
# functions' names and none of SDL's, the library's or the C library's.
set(zarn_web_leaf_functions
    png_ FT_ ft_ tt_ TT_ cff_ CFF_ af_ ps_ PS_ psh_ cid_ pfr_ pcf_ PCF_ t1_ T1_ gray_ sfnt_
    ftc_ FTC_ bdf_ BDF_ _bdf_ fnt_ FNT_ afm_ raccess_
    vorbis_ _vorbis_ _vp_ _ve_ ov_ _ov_ ogg_ oggpack_ oggpackB_
    inflate deflate _tr_ adler32 crc32)
list(TRANSFORM zarn_web_leaf_functions APPEND "*")
list(JOIN zarn_web_leaf_functions "\n" zarn_web_leaf_patterns)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web_asyncify_remove.txt
    CONTENT "${zarn_web_leaf_patterns}\n" @ONLY)

# A program holds only the libraries' functions that it calls: the linker says which patterns
# above matched none of its functions. The links run through this filter, which leaves out
# that one note.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web_link_quiet.sh CONTENT [=[#!/bin/bash
set -o pipefail
{ "$@" 2>&1 1>&3 3>&- |
    { grep -v '^warning: Asyncify removelist contained a non-matching pattern' >&2 || true; }
} 3>&1
]=] @ONLY)
file(CHMOD ${CMAKE_BINARY_DIR}/web_link_quiet.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK ${CMAKE_BINARY_DIR}/web_link_quiet.sh)

# How each program is linked:
# - ASYNCIFY lets a program sleep in the middle of its main function while the page goes on
#   (every wait of the library is such a sleep); it instruments the whole program but the
#   libraries listed above, since an incomplete list of the functions that may sleep traps at
#   run time;
# - EXIT_RUNTIME, so that the page learns the exit status;
# - FORCE_FILESYSTEM for the data package, loaded by the page beside the program;
# - ALLOW_MEMORY_GROWTH, since images and sounds are loaded at run time;
# - -O2 at link (smaller here than -O3 or -Os once ASYNCIFY has instrumented the code): the
#   JavaScript is minified and the WebAssembly optimised after ASYNCIFY.
set(ZARN_WEB_LINK_OPTIONS
    -O2 -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sMINIFY_HTML=0
    "-sEXPORTED_RUNTIME_METHODS=['callMain']"
    "@${CMAKE_BINARY_DIR}/web_link.rsp")

# Once every target is known: the examples get the web's link options and the .js suffix;
# what only the desktop can run (the examples browser starts programs) is not built.
function(zarn_web_programs)
    foreach(program ${ZARN_EXAMPLES})
        set_target_properties(${program} PROPERTIES SUFFIX ".js")
        target_link_options(${program} PRIVATE ${ZARN_WEB_LINK_OPTIONS})
        set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS
            ${CMAKE_BINARY_DIR}/web_link.rsp ${CMAKE_BINARY_DIR}/web_asyncify_remove.txt)
        # The page's « Fermer » button calls the library (src/platform/web_close.cpp).
        get_target_property(libraries ${program} LINK_LIBRARIES)
        if("ZARN" IN_LIST libraries)
            target_link_options(${program} PRIVATE
                "-sEXPORTED_FUNCTIONS=['_main','_zarn_web_request_close']")
        endif()
    endforeach()
    if(TARGET zarn_examples_browser)
        set_target_properties(zarn_examples_browser PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zarn_web_programs)
