# Lets the compiler see through the calls between the library's own source files: a drawing
# made of many small calls (a point, a pixel of a line) then runs without a call per pixel.
# The library's objects are compiled for link-time optimisation, and fat, so that what links
# them directly (the unit tests) still links them as ordinary objects. Calls that stay calls
# inside the library go straight to their target: no program replaces the library's functions.
option(ZARN_LINK_TIME_OPTIMISATION "Optimise the library across its source files" ON)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(zarn_objects PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-fno-semantic-interposition>)
    if(ZARN_LINK_TIME_OPTIMISATION)
        target_compile_options(zarn_objects PRIVATE
            $<$<COMPILE_LANGUAGE:CXX>:-flto=auto -ffat-lto-objects>)
        target_link_options(ZARN PRIVATE -flto=auto -fno-semantic-interposition)
    endif()
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT EMSCRIPTEN)
    target_compile_options(zarn_objects PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-fno-semantic-interposition>)
endif()

# The pixel loops of images and of spans are written for the vectoriser, which -O3 enables fully.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/image.cpp ${CMAKE_SOURCE_DIR}/src/canvas.cpp
    PROPERTIES COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O3>")
