# Installing ZARN for programs written outside the repository, in three parts (CMake
# components, which the Debian packages follow, package.cmake):
#  - runtime: the shared library libZARN-0 and its licence;
#  - development: its public headers in include/ZARN/, a pkg-config file (zarn-0.pc), a CMake
#    package (find_package(ZARN) gives the imported target ZARN::ZARN), and in share/doc/zarn/
#    the GPL, the French quick reference and, when Doxygen was there, the HTML reference;
#  - examples: the 32 examples and the browser in libexec/zarn/exemples/, their data, sources
#    and pictures in share/zarn/exemples/ (the browser starts each example there, where its
#    ./data/ is), the command `zarn-exemples` (the browser), the command `zarn-check` and the
#    command `zarn-grade` (a class's programs graded against a scenario).
#   cmake --install build [--prefix /some/where] [--component development]
# The installed library is stripped of its debug information (the one in the build folder
# keeps it); -DZARN_STRIP_INSTALLED=OFF installs it whole. Every file installed is listed in
# build/install_manifest.txt: `xargs rm -f < build/install_manifest.txt` uninstalls, and so
# does the target `uninstall` (cmake --build build --target uninstall).
#
# A private install (any prefix but /usr, the system's own) must work from a new terminal
# with no LD_LIBRARY_PATH: the installed programs carry a run path relative to their own
# place ($ORIGIN), and zarn-0.pc adds a run path to the programs built through it
# (-Wl,-rpath in Libs). Outside /usr and /usr/local, pkg-config and the shell do not look in
# the prefix by themselves: the install ends by printing the one line to add to ~/.bashrc.
# The tree installed in /usr has no run path at all: the loader finds the library there.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$")
    set(ZARN_PRIVATE_INSTALL OFF)
else()
    set(ZARN_PRIVATE_INSTALL ON)
endif()
set(ZARN_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZARN)
set(ZARN_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zarn)
option(ZARN_STRIP_INSTALLED "Strip the debug information from the installed library" ON)

# What follows runs before the library is copied: `cmake --install --strip` strips anyway;
# without it, ZARN_STRIP_INSTALLED decides.
if(ZARN_STRIP_INSTALLED)
    install(CODE "if(NOT CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()")
endif()
install(TARGETS ZARN EXPORT ZARNTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/ZARN DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT development FILES_MATCHING PATTERN "*.h")

# The CMake package. The library links SDL2 and pugixml privately and is shared, so a
# program that uses it needs neither of them to build. Its include directory comes from the
# target's INSTALL_INTERFACE (root CMakeLists.txt).
install(EXPORT ZARNTargets NAMESPACE ZARN:: DESTINATION ${ZARN_CMAKE_PACKAGE_DIR}
    COMPONENT development)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/ZARNConfig.cmake.in
    ${CMAKE_BINARY_DIR}/install/ZARNConfig.cmake
    INSTALL_DESTINATION ${ZARN_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/ZARNConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/ZARNConfig.cmake
    ${CMAKE_BINARY_DIR}/install/ZARNConfigVersion.cmake
    DESTINATION ${ZARN_CMAKE_PACKAGE_DIR} COMPONENT development)

# The pkg-config file finds the prefix from its own place (${pcfiledir}), so that it stays
# right when the tree is installed elsewhere than the configured prefix (cmake --install
# --prefix, DESTDIR). Directories given as absolute paths are written as they are.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(ZARN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
    set(ZARN_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
    set(ZARN_PC_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
else()
    file(RELATIVE_PATH ZARN_PC_UP "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
    string(REGEX REPLACE "/$" "" ZARN_PC_UP "${ZARN_PC_UP}")
    set(ZARN_PC_PREFIX "\${pcfiledir}/${ZARN_PC_UP}")
    set(ZARN_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
    set(ZARN_PC_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(ZARN_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
    set(ZARN_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
# A private install's run path (see above), the library's folder as pkg-config resolves it.
if(ZARN_PRIVATE_INSTALL)
    set(ZARN_PC_RUN_PATH "-Wl,-rpath,\${libdir} ")
else()
    set(ZARN_PC_RUN_PATH "")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/zarn-0.pc.in ${CMAKE_BINARY_DIR}/install/zarn-0.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/zarn-0.pc DESTINATION ${ZARN_PC_DIR} COMPONENT development)

# The licence and the documentation. Debian looks for the licence in the file `copyright`.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${ZARN_DOC_DIR} RENAME copyright
    COMPONENT runtime)
install(FILES ${CMAKE_SOURCE_DIR}/gpl.txt ${CMAKE_SOURCE_DIR}/docs/aide-memoire.md
    DESTINATION ${ZARN_DOC_DIR} COMPONENT development)
if(ZARN_DOCS_HTML)
    install(DIRECTORY ${ZARN_DOCS_HTML} DESTINATION ${ZARN_DOC_DIR} COMPONENT development)
endif()

# ---------------------------------------------------------------- examples, browser, zarn-check
# The programs in one folder, as in build/bin/ (the browser looks for the examples next to
# itself); what they read at run time in another, laid out as the repository is (data/,
# docs/gallery/, the sources, gpl.txt), which the browser finds from its own place.
set(ZARN_EXAMPLES_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zarn/exemples)
set(ZARN_EXAMPLES_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zarn/exemples)
foreach(dir PROGRAM DATA)
    if(IS_ABSOLUTE "${ZARN_EXAMPLES_${dir}_DIR}")
        set(ZARN_EXAMPLES_FULL_${dir}_DIR "${ZARN_EXAMPLES_${dir}_DIR}")
    else()
        set(ZARN_EXAMPLES_FULL_${dir}_DIR "${CMAKE_INSTALL_PREFIX}/${ZARN_EXAMPLES_${dir}_DIR}")
    endif()
endforeach()
file(RELATIVE_PATH ZARN_EXAMPLES_DATA_FROM_PROGRAMS
    "${ZARN_EXAMPLES_FULL_PROGRAM_DIR}" "${ZARN_EXAMPLES_FULL_DATA_DIR}")
file(RELATIVE_PATH ZARN_LIBRARY_FROM_PROGRAMS "${ZARN_EXAMPLES_FULL_PROGRAM_DIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
file(RELATIVE_PATH ZARN_LIBRARY_FROM_COMMANDS "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
file(RELATIVE_PATH ZARN_BROWSER_FROM_COMMANDS "${CMAKE_INSTALL_FULL_BINDIR}"
    "${ZARN_EXAMPLES_FULL_PROGRAM_DIR}/zarn_examples_browser")

add_subdirectory(${CMAKE_SOURCE_DIR}/tools/zarn_check ${CMAKE_BINARY_DIR}/tools/zarn_check)
# The grader's sandbox is Linux's own (Landlock, namespaces, a child subreaper): it is built there.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_subdirectory(${CMAKE_SOURCE_DIR}/tools/zarn_grade ${CMAKE_BINARY_DIR}/tools/zarn_grade)
endif()

if(ZARN_PRIVATE_INSTALL)
    set_target_properties(${ZARN_EXAMPLES} PROPERTIES
        INSTALL_RPATH "$ORIGIN/${ZARN_LIBRARY_FROM_PROGRAMS}")
    set_target_properties(zarn_check PROPERTIES INSTALL_RPATH "$ORIGIN/${ZARN_LIBRARY_FROM_COMMANDS}")
endif()
install(TARGETS ${ZARN_EXAMPLES} RUNTIME DESTINATION ${ZARN_EXAMPLES_PROGRAM_DIR} COMPONENT examples)
install(TARGETS zarn_check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT examples)
if(TARGET zarn_grade)
    install(TARGETS zarn_grade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT examples)
endif()
if(TARGET zarn_examples_browser)
    target_compile_definitions(zarn_examples_browser PRIVATE
        ZARN_BROWSER_INSTALLED_DATA="${ZARN_EXAMPLES_DATA_FROM_PROGRAMS}")
    if(ZARN_PRIVATE_INSTALL)
        set_target_properties(zarn_examples_browser PROPERTIES
            INSTALL_RPATH "$ORIGIN/${ZARN_LIBRARY_FROM_PROGRAMS}")
    endif()
    install(TARGETS zarn_examples_browser RUNTIME DESTINATION ${ZARN_EXAMPLES_PROGRAM_DIR}
        COMPONENT examples)
    # `zarn-exemples` is the browser itself, by a relative link: the browser sees its real
    # place (/proc/self/exe), next to the examples.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install/bin)
    file(CREATE_LINK ${ZARN_BROWSER_FROM_COMMANDS} ${CMAKE_BINARY_DIR}/install/bin/zarn-exemples SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/install/bin/zarn-exemples DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT examples)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/beginner ${CMAKE_SOURCE_DIR}/medium
    ${CMAKE_SOURCE_DIR}/advanced DESTINATION ${ZARN_EXAMPLES_DATA_DIR} COMPONENT examples)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/gallery DESTINATION ${ZARN_EXAMPLES_DATA_DIR}/docs
    COMPONENT examples)
install(FILES ${CMAKE_SOURCE_DIR}/gpl.txt DESTINATION ${ZARN_EXAMPLES_DATA_DIR} COMPONENT examples)

# The last step of a private install: the line that makes every new terminal find it. The
# prefix is the one of this install (--prefix included); a staged install (DESTDIR) says
# nothing, since it is not where the files will be used.
if(ZARN_PRIVATE_INSTALL)
    set(zarn_last_step [[
if(NOT "$ENV{DESTDIR}" AND NOT CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    set(zarn_bin "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@")
    set(zarn_pc "${CMAKE_INSTALL_PREFIX}/@ZARN_PC_DIR@")
    if(IS_ABSOLUTE "@CMAKE_INSTALL_BINDIR@")
        set(zarn_bin "@CMAKE_INSTALL_BINDIR@")
    endif()
    if(IS_ABSOLUTE "@ZARN_PC_DIR@")
        set(zarn_pc "@ZARN_PC_DIR@")
    endif()
    message("\nZARN est installé dans ${CMAKE_INSTALL_PREFIX}.\n"
        "Pour que chaque nouveau terminal le trouve (pkg-config, zarn-check, zarn-exemples), "
        "lancez une fois cette commande, puis ouvrez un nouveau terminal :\n\n"
        "echo 'export PATH=\"${zarn_bin}:$PATH\" PKG_CONFIG_PATH=\"${zarn_pc}\${PKG_CONFIG_PATH:+:\$PKG_CONFIG_PATH}\"' >> ~/.bashrc\n")
endif()
]])
    string(CONFIGURE "${zarn_last_step}" zarn_last_step @ONLY)
    install(CODE "${zarn_last_step}" COMPONENT development)
endif()

# Uninstalling: removes every file that the last `cmake --install build` listed, then the
# folders it made for ZARN alone once they are empty.
configure_file(${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake.in ${CMAKE_BINARY_DIR}/install/uninstall.cmake @ONLY)
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -P ${CMAKE_BINARY_DIR}/install/uninstall.cmake
    COMMENT "Désinstallation de ZARN"
    VERBATIM)

# The test of all this: install into a temporary prefix and build programs against it only,
# then the same with the Debian package (package.cmake).
if(ZARN_BUILD_TESTS)
    add_test(NAME install_builds_programs_outside_the_repository
        COMMAND ${CMAKE_SOURCE_DIR}/tests/install/test_install.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_COMMAND} ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})
    set_tests_properties(install_builds_programs_outside_the_repository PROPERTIES
        LABELS install TIMEOUT 300)
endif()
