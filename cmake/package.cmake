# The Debian package of ZARN, made by CPack from the install rules (install.cmake): one .deb
# that holds the library, its headers, the pkg-config and CMake files, the licence and the
# documentation, for a teacher to hand out (sudo apt install ./zarn_*.deb).
#   tools/package.sh          configures build-package/ for /usr, builds, and runs:
#   cpack -G DEB              (from a build folder configured with -DCMAKE_INSTALL_PREFIX=/usr)
# The files are installed under /usr, the library in the multiarch folder that GNUInstallDirs
# gives for that prefix (lib/x86_64-linux-gnu on amd64), stripped; the package's dependencies
# are the libraries that dpkg-shlibdeps finds the library linked to; ldconfig runs after
# installation and removal.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn)
set(CPACK_PACKAGE_VENDOR "ZARN")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Small 2-D multimedia library for students (window, drawing, texts, events, images, sound)")
set(CPACK_PACKAGE_DESCRIPTION
    "ZARN is a small C library for students learning C and C++: a window, shapes, texts and\n\
text boxes, keyboard and mouse, input boxes, clocks, full screen, images with transparency,\n\
fonts, sound and music, animations, XML files and paths. The package holds the shared\n\
library, its headers, its pkg-config and CMake files, and its documentation.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ZARN <zarn@localhost>")
if(NOT ZARN_SOURCE_URL MATCHES "^file:")
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZARN_SOURCE_URL}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file, so that packages built against this one depend on it; and, since the library
# lies under /usr/lib, CPack writes the postinst and postrm scripts that run ldconfig.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(STATUS "Paquet Debian : configurez avec -DCMAKE_INSTALL_PREFIX=/usr (tools/package.sh) "
        "pour que la bibliothèque aille dans le dossier multiarch de /usr")
endif()
include(CPack)
