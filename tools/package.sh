#!/usr/bin/env bash
# Makes the Debian package of ZARN, build-package/package/zarn_<version>_<arch>.deb: the
# library, its headers, pkg-config and CMake files, licence and documentation (HTML reference
# included), for /usr. Installs what is missing first (Doxygen among it), builds in a folder of
# its own configured for /usr, and prints the package's path on its last line.
#   tools/package.sh
#   sudo apt install ./build-package/package/zarn_*.deb      # then, on any machine
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_dependencies.sh --package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/package/*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/package/*.deb)
echo "Paquet Debian : $root/$deb"
