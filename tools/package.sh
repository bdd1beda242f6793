#!/usr/bin/env bash
# Makes the Debian packages of ZARN in build-package/package/ (package.cmake): libzarn0 (the
# library), libzarn-dev (headers, pkg-config and CMake files, documentation with the HTML
# reference; brings pkg-config and a C compiler) and zarn-exemples (the examples, the
# browser `zarn-exemples`, `zarn-check`), for /usr. Installs what is missing first (Doxygen
# among it), builds in a folder of its own configured for /usr, and prints the packages'
# paths, one a line, after a line that says how to install them.
#   tools/package.sh
#   sudo apt install ./build-package/package/*.deb      # then, on any machine
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_dependencies.sh --package
cmake --preset package >/dev/null
cmake --build --preset package -j"$(nproc)"
rm -f build-package/package/*.deb
(cd build-package && cpack -G DEB >/dev/null)
echo "Paquets Debian (sudo apt install ./libzarn0_*.deb ./libzarn-dev_*.deb ./zarn-exemples_*.deb, dans ce dossier) :"
ls "$root"/build-package/package/*.deb
