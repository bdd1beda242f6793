#!/usr/bin/env bash
# Replays, with no display, every session that the end-to-end tests recorded while they drove
# the examples (ZARN_E2E_RECORDINGS), and requires each replay to show exactly the recorded
# frames: the report's last line must end with verdict=identique. Replayed recordings are
# removed. Usage: replay_recordings.sh RECORDINGS_DIR BIN_DIR
set -uo pipefail
recordings=$1 bin=$2
shopt -s nullglob
files=("$recordings"/*.zrec)
if [ "${#files[@]}" -eq 0 ]; then
    echo "no recording in $recordings: the end-to-end tests recorded nothing"
    exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bad=0
for file in "${files[@]}"; do
    name=$(basename "$file")
    program=${name%%.*}
    rm -f "$out"/*
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER \
        ZARN_REPLAY="$file" ZARN_REPLAY_OUT="$out" timeout 120 "$bin/$program" >"$out/stdout" 2>"$out/stderr" </dev/null
    last=$(tail -n 1 "$out/rapport.txt" 2>/dev/null)
    if [[ "$last" != *" verdict=identique" ]]; then
        bad=$((bad + 1))
        echo "== $name: ${last:-no report}"
        grep -m 5 '^écart' "$out/rapport.txt" 2>/dev/null
        tail -n 3 "$out/stderr"
    else
        echo "$name: $last"
        rm -f "$file"
    fi
done
echo "${#files[@]} recordings replayed, $bad not identical"
[ "$bad" -eq 0 ]
