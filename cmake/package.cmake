# The Debian packages of ZARN, made by CPack from the install rules and their components
# (install.cmake), as Debian splits a library:
#  - libzarn0: the shared library (runtime), what a program built with ZARN needs to run;
#  - libzarn-dev: headers, pkg-config and CMake files, documentation (development); it brings
#    pkg-config and a C compiler, so that `cc hello.c $(pkg-config --cflags --libs zarn-0)`
#    works after this one install;
#  - zarn-exemples: the examples, their data and sources, the browser as the command
#    `zarn-exemples`, `zarn-check` and `zarn-grade` (examples); it brings the other two and a C++ compiler
#    (the examples' sources are C++). `sudo apt install ./zarn-exemples_*.deb
#    ./libzarn-dev_*.deb ./libzarn0_*.deb` gives a class machine everything.
#   tools/package.sh          configures build-package/ for /usr, builds, and runs:
#   cpack -G DEB              (from a build folder configured with -DCMAKE_INSTALL_PREFIX=/usr)
# The files are installed under /usr, the library in the multiarch folder that GNUInstallDirs
# gives for that prefix (lib/x86_64-linux-gnu on amd64), stripped, with no run path; the
# library's dependencies are those that dpkg-shlibdeps finds it linked to; ldconfig runs
# after installation and removal. The three replace the single package `zarn` of before.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development examples)
set(CPACK_PACKAGE_VENDOR "ZARN")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Small 2-D multimedia library for students (window, drawing, texts, events, images, sound)")
set(CPACK_PACKAGE_DESCRIPTION
    "ZARN is a small C library for students learning C and C++: a window, shapes, texts and\n\
text boxes, keyboard and mouse, input boxes, clocks, full screen, images with transparency,\n\
fonts, sound and music, animations, XML files and paths.")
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

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libzarn0)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Small 2-D multimedia library for students - shared library\n\
ZARN is a small C library for students learning C and C++: a window, shapes, texts and\n\
text boxes, keyboard and mouse, input boxes, clocks, full screen, images with transparency,\n\
fonts, sound and music, animations, XML files and paths. This package holds the shared\n\
library that programs built with ZARN need to run.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libzarn-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libzarn0 (= ${PROJECT_VERSION}), pkg-config, gcc | c-compiler")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Small 2-D multimedia library for students - development files\n\
ZARN is a small C library for students learning C and C++. This package holds its headers,\n\
its pkg-config and CMake files and its French documentation, and brings pkg-config and a C\n\
compiler: cc hello.c $(pkg-config --cflags --libs zarn-0) builds a program.")

# The examples link the library, whose package dpkg-shlibdeps cannot know before it is
# installed: their dependencies are written here (the library's own bring SDL).
set(CPACK_DEBIAN_EXAMPLES_PACKAGE_NAME zarn-exemples)
set(CPACK_DEBIAN_EXAMPLES_PACKAGE_SECTION education)
set(CPACK_DEBIAN_EXAMPLES_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_EXAMPLES_PACKAGE_DEPENDS
    "libzarn0 (= ${PROJECT_VERSION}), libzarn-dev (= ${PROJECT_VERSION}), g++ | c++-compiler")
set(CPACK_COMPONENT_EXAMPLES_DESCRIPTION "Small 2-D multimedia library for students - examples, zarn-check and zarn-grade\n\
The 32 examples of ZARN (beginner, medium, advanced) with their data and sources, the\n\
command zarn-exemples that lists them and runs them, the command zarn-check that tells\n\
whether ZARN works on this machine (window, sound, compiling a program), and the command\n\
zarn-grade that grades a class's programs against a scenario. It brings the\n\
library, its development files and the compilers, for a class machine in one install.")

foreach(component RUNTIME DEVELOPMENT)
    set(CPACK_DEBIAN_${component}_PACKAGE_REPLACES zarn)
    set(CPACK_DEBIAN_${component}_PACKAGE_BREAKS "zarn (<< ${PROJECT_VERSION})")
endforeach()
# A shlibs file, so that packages built against this one depend on it; and, since the library
# lies under /usr/lib, CPack writes the postinst and postrm scripts that run ldconfig.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(STATUS "Paquet Debian : configurez avec -DCMAKE_INSTALL_PREFIX=/usr (tools/package.sh) "
        "pour que la bibliothèque aille dans le dossier multiarch de /usr")
endif()
include(CPack)
