#!/usr/bin/env bash
# Installs what is missing, checks that the main job needs none of the test packages, builds
# ZARN, its examples and its tests, and runs every test: unit tests in-process, end-to-end tests
# against the real programs, each in a private Xvfb that the test starts itself (no display is
# needed), the docs check, and the install test on an installed tree and on the Debian packages.
#
# Every step runs even when one before it failed (a failed build stops what needs it), and the
# run ends with two lines: "N passed, N failed", alone on its line, then the French verdict
# with the time taken. N counts each test that ctest ran, here and in the sanitized tree, each
# fuzz target, and each other step (the package, the main configuration, the web tests). The
# long outputs (the sanitized tests' reports, the fuzzers' logs) go to files in
# build/test-logs/, named on the console; the tail of each is shown when it failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
start=$SECONDS
passed=0
failed=0
failures=()

# The closing lines; the exit status is 0 only when nothing failed.
finish() {
    local elapsed=$((SECONDS - start)) verdict
    local duration
    duration=$(printf '%d min %02d s' $((elapsed / 60)) $((elapsed % 60)))
    echo
    echo "$passed passed, $failed failed"
    if [ "$failed" -eq 0 ] && [ "${#failures[@]}" -eq 0 ]; then
        verdict="Verdict : réussite, $passed tests réussis, aucun échec, en $duration."
    else
        verdict="Verdict : ÉCHEC, $failed tests échoués et $passed réussis, en $duration ; à revoir : $(IFS=';'; echo "${failures[*]}" | sed 's/;/ ; /g')."
    fi
    echo "$verdict"
    [ "$failed" -eq 0 ] && [ "${#failures[@]}" -eq 0 ]
    exit
}

# A step that is one test: counted passed or failed by its exit status.
step() {
    local label=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        failures+=("$label")
    fi
}

# Adds the counts of a ctest run from its summary line ("97% tests passed, 3 tests failed out
# of 100"); a run that printed none (it could not start) counts as one failure.
count_ctest() {
    local log=$1 label=$2 status=$3 summary total bad
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    if [ -z "$summary" ]; then
        failed=$((failed + 1))
        failures+=("$label (aucun résumé de ctest)")
        return
    fi
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    if [ "$bad" -gt 0 ] || [ "$status" -ne 0 ]; then
        failures+=("$label")
    fi
}

logs=$root/build/test-logs
mkdir -p "$logs"

if ! tools/install_dependencies.sh --tests --package; then
    failures+=("installation des dépendances")
    finish
fi

# 1. The main job on the machine as it would be without the test packages (GoogleTest, XTest
#    hidden in a private mount namespace): configuring and building the library, the examples
#    and the browser with the default options (tests off), then the Debian packages, in a
#    folder of their own, build-package/ (tools/package.sh). The install test uses them.
step "paquets Debian (tools/package.sh)" tools/without_test_packages.sh tools/package.sh
packages=$root/build-package/package
#    And the main configuration without what only the package needs (Doxygen, dpkg-dev, file):
#    it must still succeed, without the HTML reference.
main_configuration() {
    local check status
    check=$(mktemp -d "${TMPDIR:-/tmp}/zarn-main-XXXXXX")
    ZARN_ALSO_HIDDEN="doxygen dpkg-dev file" tools/without_test_packages.sh \
        cmake -S . -B "$check" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$check.log" 2>&1
    status=$?
    [ "$status" -eq 0 ] || cat "$check.log" >&2
    rm -rf "$check" "$check.log"
    return "$status"
}
step "configuration sans Doxygen, dpkg-dev ni file" main_configuration

# 2. The tests, in build/ (the folder tools/run.sh uses too: it leaves ZARN_BUILD_TESTS as set
#    here).
if ! { cmake --preset tests >/dev/null && cmake --build --preset tests -j"$(nproc)"; }; then
    failures+=("compilation de build/")
    finish
fi
# The end-to-end tests mostly wait on the programs' own delays, so a few more of them than
# cores can run at once; not many more, since some examples poll without pause. The console
# shows ctest's own output; a copy goes to build/test-logs/ctest.log for the counts.
jobs=$(( $(nproc) > 4 ? $(nproc) : 4 ))
ZARN_PACKAGE="$packages" ctest --test-dir build -j"$jobs" --output-on-failure --timeout 300 2>&1 |
    tee "$logs/ctest.log"
count_ctest "$logs/ctest.log" "tests de build/" "${PIPESTATUS[0]}"

# 3. Further test commands (each its own build folder) come here, after the main test run.
#    The library, the examples and the tests built with AddressSanitizer and UBSan (clang), their
#    unit tests and one end-to-end test per facility run there, then each fuzz target briefly.
#    It ends with its own "N passed, N failed" line, which is added here.
tools/test_sanitized.sh 2>&1 | tee "$logs/sanitized.console.log"
status=${PIPESTATUS[0]}
counts=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$logs/sanitized.console.log" | tail -n 1)
if [ -n "$counts" ]; then
    passed=$((passed + ${counts%% passed*}))
    counts=${counts#* passed, }
    failed=$((failed + ${counts%% failed}))
    [ "$status" -eq 0 ] || failures+=("tools/test_sanitized.sh")
else
    failed=$((failed + 1))
    failures+=("tools/test_sanitized.sh (interrompu)")
fi
#    The web version's tests in chromium, when the web version has been built (tools/build_web.sh,
#    an optional command of its own); without build-web/ they are skipped with a line.
if [ -f "${ZARN_WEB_BUILD:-$root/build-web}/index.html" ]; then
    step "tests web (tools/test_web.sh)" tools/test_web.sh
else
    tools/test_web.sh
fi
finish
