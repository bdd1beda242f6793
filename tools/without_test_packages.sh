#!/usr/bin/env bash
# Runs a command on this machine as it would be without the packages that only the tests need
# (GoogleTest, XTest, SDL 1.2's headers): in a private mount namespace, each of their files is
# hidden behind an empty one, and each folder of their own behind an empty folder, for this
# command alone. It proves that the main job (configure, build, package) needs none of them.
# As root it makes a mount namespace; as another user, a user namespace of its own in which it
# may mount (the files it writes stay the user's).
#   tools/without_test_packages.sh tools/package.sh
#   ZARN_ALSO_HIDDEN="doxygen" tools/without_test_packages.sh cmake -S . -B /tmp/b
# ZARN_ALSO_HIDDEN names more packages to hide, for instance what only making the package needs.
set -euo pipefail
hidden_packages=(libgtest-dev libgmock-dev googletest libxtst-dev libsdl1.2-compat-dev)
# shellcheck disable=SC2206
hidden_packages+=(${ZARN_ALSO_HIDDEN:-})

if [ -z "${ZARN_HIDING_FOLDER:-}" ]; then
    # Outside the namespace: the empty folder and file that hide the others, then the command
    # inside the namespace, then the cleaning up.
    empty_dir=$(mktemp -d "${TMPDIR:-/tmp}/zarn-hidden-XXXXXX")
    : >"$empty_dir.file"
    namespace=(--mount --propagation private)
    [ "$(id -u)" -eq 0 ] || namespace=(--user --map-root-user "${namespace[@]}")
    if ! unshare "${namespace[@]}" true 2>/dev/null; then
        # A container without the right to make namespaces: the command still runs, with the
        # test packages in sight (it builds with the tests off all the same).
        echo "Attention : impossible de cacher les paquets des tests ici (unshare refusé) ; la commande voit tout." >&2
        rm -rf "$empty_dir" "$empty_dir.file"
        exec "$@"
    fi
    status=0
    ZARN_HIDING_FOLDER="$empty_dir" unshare "${namespace[@]}" "$0" "$@" || status=$?
    rm -rf "$empty_dir" "$empty_dir.file"
    exit $status
fi

empty_dir=$ZARN_HIDING_FOLDER
empty_file=$empty_dir.file
count=0
for package in "${hidden_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || continue
    while IFS= read -r path; do
        case "$path" in /usr/share/doc/*|/usr/share/man/*|/usr/share/lintian/*) continue ;; esac
        if [ -d "$path" ] && [ ! -L "$path" ]; then
            # A folder of the package's own (gtest/, cmake/GTest/...), not a shared one.
            case "$(basename "$path")" in
                *gtest*|*gmock*|*googletest*|*GTest*|SDL) mount --bind "$empty_dir" "$path" ;;
                *) continue ;;
            esac
        elif [ -f "$path" ]; then
            mount --bind "$empty_file" "$path"
        else
            continue
        fi
        count=$((count + 1))
    done < <(dpkg -L "$package" | sort -r)
done
echo "Paquets cachés ($count fichiers et dossiers) : ${hidden_packages[*]}"
unset ZARN_HIDING_FOLDER
exec "$@"
