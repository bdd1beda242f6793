#!/usr/bin/env bash
# Installs the Debian packages that ZARN needs, only those that are missing.
#   tools/install_dependencies.sh          what building and running the examples needs
#   tools/install_dependencies.sh --tests  the same, plus what the tests need
#   tools/install_dependencies.sh --package  the same, plus what making the Debian package
#                                           needs (Doxygen for the HTML reference)
#   tools/install_dependencies.sh --bench  the same, plus the peers the benchmark measures against
#   tools/install_dependencies.sh --web    the same, plus what the web version needs (tools/build_web.sh)
# Several options may be given together, e.g. --tests --package.
set -euo pipefail
wants() { case " ${options} " in *" $1 "*) return 0 ;; esac; return 1; }
options="$*"

packages=(
    cmake g++ make pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libvorbis-dev
    libpugixml-dev fonts-dejavu-core
)
if wants --tests; then
    packages+=(
        libgtest-dev libsdl1.2-compat-dev x11-common
        xvfb libx11-dev libxtst-dev zlib1g-dev x11-xkb-utils openbox
        clang libclang-rt-14-dev dpkg-dev
    )
fi
if wants --package; then
    packages+=(
        doxygen dpkg-dev file
    )
fi
if wants --bench; then
    packages+=(libsdl2-gfx-dev gnuplot-nox xvfb)
fi
if wants --web; then
    packages+=(
        emscripten node-acorn chromium nodejs dpkg-dev xz-utils python3
    )
    # Some Node.js builds carry their own npm; Debian's is wanted only where there is none.
    command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installation des paquets manquants : ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
