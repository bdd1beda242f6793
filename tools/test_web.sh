#!/usr/bin/env bash
# Tests the web version, when it has been built (tools/build_web.sh): the examples' pages driven
# in chromium, headless, and the web's reading of decimal numbers against the desktop's.
#   tools/test_web.sh    (ZARN_WEB_BUILD: where the web version is, default build-web)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
export ZARN_WEB_BUILD=${ZARN_WEB_BUILD:-$root/build-web}
if [ ! -f "$ZARN_WEB_BUILD/index.html" ]; then
    echo "Pas de version web dans $ZARN_WEB_BUILD (tools/build_web.sh la construit) : tests web sautés."
    exit 0
fi
bash "$root/tools/install_dependencies.sh" --web

# The number reader that the web build uses in place of std::from_chars, checked on the
# desktop against std::from_chars itself.
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
g++ -std=c++17 -O1 -Wall -Wextra -o "$check/number_check" \
    "$root/tests/web/number_check.cpp" "$root/src/platform/number.cpp"
"$check/number_check"

# puppeteer-core at the version of the lock file.
cd "$root/tests/web"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
node --test --test-concurrency=2 ./*.test.mjs
