# Installing ZARN for programs written outside the repository: the shared library libZARN-0,
# its public headers in include/ZARN/, a pkg-config file (zarn-0.pc) and a CMake package
# (find_package(ZARN) gives the imported target ZARN::ZARN). The examples and the browser are
# not installed: they run from the repository, where their data is.
#   cmake --install build [--prefix /some/where]
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZARN_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZARN)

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

# The test of all this: install into a temporary prefix and build programs against it only.
if(ZARN_BUILD_TESTS)
    add_test(NAME install_builds_programs_outside_the_repository
        COMMAND ${CMAKE_SOURCE_DIR}/tests/install/test_install.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_COMMAND} ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})
    set_tests_properties(install_builds_programs_outside_the_repository PROPERTIES
        LABELS install TIMEOUT 300)
endif()
