# Instrumented build: -DZARN_SANITIZE=ON compiles the library, the examples, the browser and
# every test with AddressSanitizer (LeakSanitizer included) and UndefinedBehaviorSanitizer,
# whose errors are made fatal. With clang, the same tree also instruments the code for
# libFuzzer (-fsanitize=fuzzer-no-link) and builds the fuzz targets of tests/fuzz, so that one
# build serves both the sanitized tests and the fuzzing.
#
# ZARN_PUGIXML_SOURCE_DIR, when set, names an unpacked pugixml source tree: its parser is then
# compiled into this tree with the same instrumentation, in place of the system's library, so
# that the sanitizers and the fuzzer see inside the parser too.
option(ZARN_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(ZARN_PUGIXML_SOURCE_DIR "" CACHE PATH
    "Unpacked pugixml source tree to compile with the sanitizers instead of the system library")

set(ZARN_FUZZ OFF)
if(ZARN_SANITIZE)
    set(zarn_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(ZARN_FUZZ ON)
        list(APPEND zarn_sanitize_flags -fsanitize=fuzzer-no-link)
    else()
        message(STATUS "ZARN_SANITIZE: the compiler is not clang, the fuzz targets are not built")
    endif()
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${zarn_sanitize_flags}>")
    add_link_options(-fsanitize=address,undefined)
    # A C program linked to the instrumented library needs the sanitizers' C++ runtime too,
    # which clang brings by itself only to C++ links.
    if(CMAKE_C_COMPILER_ID STREQUAL "Clang")
        add_link_options("$<$<LINK_LANGUAGE:C>:-fsanitize-link-c++-runtime;-lstdc++>")
    endif()

    if(ZARN_PUGIXML_SOURCE_DIR)
        if(NOT EXISTS ${ZARN_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
            message(FATAL_ERROR "ZARN_PUGIXML_SOURCE_DIR: no src/pugixml.cpp in ${ZARN_PUGIXML_SOURCE_DIR}")
        endif()
        add_library(zarn_pugixml STATIC ${ZARN_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
        set_target_properties(zarn_pugixml PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_include_directories(zarn_pugixml SYSTEM PUBLIC ${ZARN_PUGIXML_SOURCE_DIR}/src)
        # The names under which find_package(pugixml) would import the system library: once
        # they exist, it imports nothing and the instrumented parser is used everywhere.
        foreach(name pugixml::pugixml pugixml::shared pugixml::static)
            add_library(${name} INTERFACE IMPORTED GLOBAL)
            set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES zarn_pugixml)
        endforeach()
    endif()
endif()
