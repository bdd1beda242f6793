#!/usr/bin/env bash
# Installs what is missing, checks that the main job needs none of the test packages, builds
# ZARN, its examples and its tests, and runs every test: unit tests in-process, end-to-end tests
# against the real programs, each in a private Xvfb that the test starts itself (no display is
# needed), the docs check, and the install test on an installed tree and on the Debian package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_dependencies.sh --tests --package

# 1. The main job on the machine as it would be without the test packages (GoogleTest, XTest
#    hidden in a private mount namespace): configuring and building the library, the examples
#    and the browser with the default options (tests off), then the Debian package, in a
#    folder of their own, build-package/ (tools/package.sh). The install test uses that package.
tools/without_test_packages.sh tools/package.sh
package=$(ls "$root"/build-package/package/*.deb)
#    And the main configuration without what only the package needs (Doxygen, dpkg-dev, file):
#    it must still succeed, without the HTML reference.
check=$(mktemp -d "${TMPDIR:-/tmp}/zarn-main-XXXXXX")
ZARN_ALSO_HIDDEN="doxygen dpkg-dev file" tools/without_test_packages.sh \
    cmake -S . -B "$check" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$check.log" 2>&1 ||
    { cat "$check.log" >&2; rm -rf "$check" "$check.log"; exit 1; }
rm -rf "$check" "$check.log"

# 2. The tests, in build/ (the folder tools/run.sh uses too: it leaves ZARN_BUILD_TESTS as set
#    here).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
# The end-to-end tests mostly wait on the programs' own delays, so a few more of them than
# cores can run at once; not many more, since some examples poll without pause.
jobs=$(( $(nproc) > 4 ? $(nproc) : 4 ))
ZARN_PACKAGE="$package" ctest --test-dir build -j"$jobs" --output-on-failure --timeout 300

# 3. Further test commands (each its own build folder) come here, after the main test run.
#    The library, the examples and the tests built with AddressSanitizer and UBSan (clang), their
#    unit tests and one end-to-end test per facility run there, then each fuzz target briefly.
tools/test_sanitized.sh
#    The web version's tests in chromium, when the web version has been built (tools/build_web.sh,
#    an optional command of its own); without build-web/ they are skipped with a line.
tools/test_web.sh
