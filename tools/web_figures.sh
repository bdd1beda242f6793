#!/usr/bin/env bash
# The web version's figures (it must have been built: tools/build_web.sh): for each example,
# the gzipped bytes of every file its page fetches before its first frame, and that first
# frame's moment from the start of the navigation, cache off, in headless chromium. These are
# figures, not tests: a busy machine moves the times.
#   tools/web_figures.sh [--loads N] [--only TEXT] [--against DIR] [--json FILE]
#     --loads N      loads of each timed example (3 by default)
#     --only TEXT    only the examples whose name holds TEXT
#     --against DIR  also measures the web version built in DIR (an earlier one), its loads
#                    taking turns with this one's, and shows both side by side
#     --json FILE    also writes the figures to FILE
# ZARN_WEB_BUILD: where the web version is (default build-web).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
export ZARN_WEB_BUILD=${ZARN_WEB_BUILD:-$root/build-web}
if [ ! -f "$ZARN_WEB_BUILD/index.html" ]; then
    echo "Pas de version web dans $ZARN_WEB_BUILD : tools/build_web.sh la construit." >&2
    exit 1
fi
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --loads | --only) args+=("$1" "$2"); shift 2 ;;
        --json | --against) args+=("$1" "$(realpath -m "$2")"); shift 2 ;;
        *) echo "option inconnue : $1" >&2; exit 2 ;;
    esac
done
bash "$root/tools/install_dependencies.sh" --web
cd "$root/tests/web"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
node figures.mjs "${args[@]}"
