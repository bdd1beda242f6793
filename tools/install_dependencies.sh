#!/usr/bin/env bash
# Installs the Debian packages that ZARN needs, only those that are missing.
#   tools/install_dependencies.sh          what building and running the examples needs
#   tools/install_dependencies.sh --tests  the same, plus what the tests need
#   tools/install_dependencies.sh --package  the same, plus what making the Debian package
#                                           needs (Doxygen for the HTML reference)
#   tools/install_dependencies.sh --bench  the same, plus the peers the benchmark measures against
#   tools/install_dependencies.sh --web    the same, plus what the web version needs (tools/build_web.sh)
#   tools/install_dependencies.sh --windows  the same, plus the MinGW-w64 cross compilers and
#                                           Wine, for tools/build_windows.sh and its tests
#   tools/install_dependencies.sh --sources  the same, and apt told where Debian's source
#                                           packages are (deb-src), for `apt-get source`
#   tools/install_dependencies.sh --memcheck  the same, plus valgrind and the X tools that
#                                           tools/memcheck.sh drives the programs with
# Several options may be given together, e.g. --tests --package.
set -euo pipefail
wants() { case " ${options} " in *" $1 "*) return 0 ;; esac; return 1; }
options="$*"

packages=(
    cmake g++ make pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libvorbis-dev
    libpugixml-dev fonts-dejavu-core
    libpng-dev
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
if wants --memcheck; then
    packages+=(valgrind xdotool wmctrl)
fi
if wants --web; then
    packages+=(
        emscripten node-acorn chromium nodejs dpkg-dev xz-utils python3 python3-fonttools
    )
    # Some Node.js builds carry their own npm; Debian's is wanted only where there is none.
    command -v npm >/dev/null || packages+=(npm)
fi

if wants --windows; then
    # The -posix compilers: the win32 thread model has no std::thread.
    packages+=(
        gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        mingw-w64-x86-64-dev mingw-w64-tools wine wine64 dpkg-dev xz-utils zip unzip xvfb
    )
fi

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# The sanitized tree builds pugixml, and the web version every library, from Debian's source
# packages: apt must know where they are.
if wants --sources && ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    echo "Ajout des sources de Debian à apt (deb-src, $suite)"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$suite" | "${as_root[@]}" tee /etc/apt/sources.list.d/zarn-src.sources >/dev/null
    "${as_root[@]}" apt-get update >/dev/null || true
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installation des paquets manquants : ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
