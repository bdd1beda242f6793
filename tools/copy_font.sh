#!/usr/bin/env bash
# Copies the Garuda Oblique TrueType font, used by advanced/2_font, from Debian's
# fonts-tlwg-garuda-ttf package into data/font/, with its licence: the package's copyright
# file followed by the full text of the GNU GPL version 2 that it refers to.
#   tools/copy_font.sh    (from anywhere; writes into the checkout holding this script)
set -euo pipefail

package=fonts-tlwg-garuda-ttf
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/data/font"

if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    echo "Le paquet $package n'est pas installé (apt-get install $package)." >&2
    exit 1
fi

# The package's own file list says where the font lies.
font="$(dpkg -L "$package" | grep '/Garuda-Oblique\.ttf$' | head -n 1)"
copyright="/usr/share/doc/$package/copyright"
gpl=/usr/share/common-licenses/GPL-2
for f in "$font" "$copyright" "$gpl"; do
    if [ -z "$f" ] || [ ! -r "$f" ]; then
        echo "Fichier introuvable : ${f:-Garuda-Oblique.ttf dans $package}" >&2
        exit 1
    fi
done

version="$(dpkg-query -W -f='${Version}' "$package")"
mkdir -p "$out"
install -m 644 "$font" "$out/Garuda-Oblique.ttf"
{
    echo "Garuda-Oblique.ttf: copied unchanged from the Debian package $package $version"
    echo "($font)."
    echo
    echo "The package's copyright file ($copyright) follows; the font is"
    echo "covered by its \"Files: nf/Garuda*.sfd\" entry (GPL-2+ with Font exception)."
    echo
    echo "======================================================================"
    cat "$copyright"
    echo
    echo "======================================================================"
    echo "The GNU General Public License, version 2 ($gpl):"
    echo
    cat "$gpl"
} >"$out/Garuda-Oblique.LICENSE.txt"
chmod 644 "$out/Garuda-Oblique.LICENSE.txt"

echo "$out/Garuda-Oblique.ttf ($version) et sa licence copiés."
