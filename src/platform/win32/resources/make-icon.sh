#!/usr/bin/env bash
# Draws the program's icon (a target with a pointer on its centre) at 16, 32
# and 48 pixels and packs the three into tunzo.ico. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Drawn once at 256 pixels, then scaled down for each size.
convert -size 256x256 xc:none \
  -fill '#1f6fb2' -stroke '#0b3558' -strokewidth 10 -draw 'circle 128,128 128,14' \
  -fill '#ffffff' -stroke none -draw 'circle 128,128 128,46' \
  -fill '#1f6fb2' -draw 'circle 128,128 128,78' \
  -fill '#ffffff' -draw 'circle 128,128 128,104' \
  -stroke '#0b3558' -strokewidth 12 -draw 'line 128,4 128,60' -draw 'line 128,196 128,252' \
  -draw 'line 4,128 60,128' -draw 'line 196,128 252,128' \
  -fill '#ffffff' -stroke '#000000' -strokewidth 8 \
  -draw 'polygon 128,128 128,236 154,210 172,250 194,240 176,200 212,200' \
  "$work/master.png"
for size in 16 32 48; do
  convert "$work/master.png" -resize ${size}x${size} "$work/icon-$size.png"
done
convert "$work/icon-16.png" "$work/icon-32.png" "$work/icon-48.png" tunzo.ico
