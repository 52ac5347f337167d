#!/usr/bin/env bash
# Renders the program's icon, data/icons/hicolor/scalable/apps/org.stemledger.Stemledger.svg, into
# the PNG sizes installed beside it and the two that the windows fall back on when the icon theme
# does not have it (src/resources/icons/). Run it after editing the SVG and commit the PNGs with it;
# scripts/check-package.sh fails while they differ from a fresh render.
#
#   scripts/render-icons.sh [OUTDIR]   into OUTDIR instead of the source tree (the same layout)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$top}"
id=org.stemledger.Stemledger
svg="$top/data/icons/hicolor/scalable/apps/$id.svg"

render() { # size file
    mkdir -p "$(dirname "$2")"
    rsvg-convert --width "$1" --height "$1" --format png --output "$2" "$svg"
}

for size in 16 32 48 64 128 256; do
    render "$size" "$out/data/icons/hicolor/${size}x${size}/apps/$id.png"
done
for size in 16 32; do
    render "$size" "$out/src/resources/icons/stemledger-$size.png"
done
