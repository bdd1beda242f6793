# Sourced by tools/build_web.sh and tools/build_windows.sh: Debian's source packages of the
# libraries that a cross build needs, unpacked once, and each library built once into a cache.
# The sourcing script sets: root (the repository), sources (where packages are unpacked), log,
# stamps (one file per library built), prefix, deps (lines "NAME PACKAGE[=VERSION]"), and a
# function build_NAME for each.

# Makes sure apt knows where Debian's source packages are, and knows them as they are now.
ensure_source_entries() {
    "$root/tools/install_dependencies.sh" --sources
    if ! grep -q '^Version: 2.26.5' <<<"$(apt-cache showsrc libsdl2 2>/dev/null)"; then
        local as_root=()
        [ "$(id -u)" -eq 0 ] || as_root=(sudo)
        "${as_root[@]}" apt-get update
    fi
}

# Unpacks the source package $2 (name or name=version) into $sources/$1, once.
fetch() {
    local name=$1 package=$2
    [ -d "$sources/$name" ] && return
    ensure_source_entries
    local tmp=$sources/$name.tmp
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get source -q "$package" >"$log/$name.fetch" 2>&1) || {
        echo "échec du téléchargement des sources de $package (voir $log/$name.fetch)" >&2
        exit 1
    }
    local dir
    dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$dir" "$sources/$name"
    rm -rf "$tmp"
}

# Builds each library of deps that is not built yet, or whose package or recipe changed since;
# $1 says for what ("le web", "Windows").
build_dependencies() {
    local target=$1 started entry name package recipe
    started=$(date +%s)
    for entry in "${deps[@]}"; do
        read -r name package <<<"$entry"
        # A library is built again when its package or its recipe changes.
        recipe="$package $(declare -f "build_$name" | sha1sum | cut -c1-16)"
        [ "$(cat "$stamps/$name" 2>/dev/null)" = "$recipe" ] && continue
        fetch "$name" "$package"
        echo "Construction de $name pour $target (journal : $log/$name.log)"
        # In the background, so that the build stops at its first failing command.
        ("build_$name") >"$log/$name.log" 2>&1 &
        if ! wait $!; then
            tail -n 30 "$log/$name.log" >&2
            echo "échec de la construction de $name (voir $log/$name.log)" >&2
            exit 1
        fi
        echo "$recipe" >"$stamps/$name"
    done
    echo "Dépendances prêtes dans $prefix ($(($(date +%s) - started)) s)"
}
