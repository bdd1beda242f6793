# Installing ZARN for programs written outside the repository: the shared library libZARN-0,
# its public headers in include/ZARN/, a pkg-config file (zarn-0.pc), a CMake package
# (find_package(ZARN) gives the imported target ZARN::ZARN), and in share/doc/zarn/ the
# licence, the French quick reference and, when Doxygen was there, the HTML reference. The
# examples and the browser are not installed: they run from the repository, where their data is.
#   cmake --install build [--prefix /some/where]
# The installed library is stripped of its debug information (the one in the build folder
# keeps it); -DZARN_STRIP_INSTALLED=OFF installs it whole. Every file installed is listed in
# build/install_manifest.txt: `xargs rm -f < build/install_manifest.txt` uninstalls, and so
# does the target `uninstall` (cmake --build build --target uninstall).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZARN_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZARN)
set(ZARN_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zarn)
option(ZARN_STRIP_INSTALLED "Strip the debug information from the installed library" ON)

# What follows runs before the library is copied: `cmake --install --strip` strips anyway;
# without it, ZARN_STRIP_INSTALLED decides.
if(ZARN_STRIP_INSTALLED)
    install(CODE "if(NOT CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()")
endif()
install(TARGETS ZARN EXPORT ZARNTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/ZARN DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")

# The CMake package. The library links SDL2 and pugixml privately and is shared, so a
# program that uses it needs neither of them to build. Its include directory comes from the
# target's INSTALL_INTERFACE (root CMakeLists.txt).
install(EXPORT ZARNTargets NAMESPACE ZARN:: DESTINATION ${ZARN_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/ZARNConfig.cmake.in
    ${CMAKE_BINARY_DIR}/install/ZARNConfig.cmake
    INSTALL_DESTINATION ${ZARN_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/ZARNConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/ZARNConfig.cmake
    ${CMAKE_BINARY_DIR}/install/ZARNConfigVersion.cmake
    DESTINATION ${ZARN_CMAKE_PACKAGE_DIR})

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
configure_file(${CMAKE_SOURCE_DIR}/cmake/zarn-0.pc.in ${CMAKE_BINARY_DIR}/install/zarn-0.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/zarn-0.pc DESTINATION ${ZARN_PC_DIR})

# The licence and the documentation. Debian looks for the licence in the file `copyright`.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${ZARN_DOC_DIR} RENAME copyright)
install(FILES ${CMAKE_SOURCE_DIR}/gpl.txt ${CMAKE_SOURCE_DIR}/docs/aide-memoire.md
    DESTINATION ${ZARN_DOC_DIR})
if(ZARN_DOCS_HTML)
    install(DIRECTORY ${ZARN_DOCS_HTML} DESTINATION ${ZARN_DOC_DIR})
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
