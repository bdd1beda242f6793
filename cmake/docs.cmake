# The HTML reference, made by Doxygen from the comments of the public headers, with the French
# quick reference (docs/aide-memoire.md) as its first page: the target `docs` writes it into
# build/docs/html/. When Doxygen is there it is built with the rest and installed with the
# library (install.cmake); without it the library builds all the same, without the HTML.
#   cmake --build build --target docs
# A program is found only if it can be run (not merely read).
if(POLICY CMP0109)
    cmake_policy(SET CMP0109 NEW)
endif()
find_package(Doxygen QUIET)
set(ZARN_DOCS_OUTPUT ${CMAKE_BINARY_DIR}/docs)
set(ZARN_DOCS_HTML "")
if(DOXYGEN_FOUND)
    configure_file(${CMAKE_SOURCE_DIR}/docs/Doxyfile.in ${ZARN_DOCS_OUTPUT}/Doxyfile @ONLY)
    file(GLOB zarn_public_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/include/ZARN/*.h)
    add_custom_command(OUTPUT ${ZARN_DOCS_OUTPUT}/html/index.html
        COMMAND ${CMAKE_COMMAND} -E remove_directory ${ZARN_DOCS_OUTPUT}/html
        COMMAND Doxygen::doxygen ${ZARN_DOCS_OUTPUT}/Doxyfile
        DEPENDS ${zarn_public_headers} ${ZARN_DOCS_OUTPUT}/Doxyfile
            ${CMAKE_SOURCE_DIR}/docs/aide-memoire.md ${CMAKE_SOURCE_DIR}/docs/doxygen_filter.sed
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        COMMENT "Référence HTML de ZARN (Doxygen) dans ${ZARN_DOCS_OUTPUT}/html"
        VERBATIM)
    add_custom_target(docs ALL DEPENDS ${ZARN_DOCS_OUTPUT}/html/index.html)
    set(ZARN_DOCS_HTML ${ZARN_DOCS_OUTPUT}/html)
else()
    add_custom_target(docs
        COMMAND ${CMAKE_COMMAND} -E echo
            "Doxygen manque : tools/install_dependencies.sh --package l'installe, puis reconfigurez."
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
endif()
