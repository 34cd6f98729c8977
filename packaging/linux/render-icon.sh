#!/usr/bin/env bash
# Renders tunzo.svg into the 48-pixel PNG that icon themes fall back on
# (tunzo-48.png, committed beside it). Needs ImageMagick. Run it after
# changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
# Drawn at six times the size, then scaled down, for smooth edges.
convert -background none -density 576 tunzo.svg -resize 48x48 -depth 8 -strip \
  -define png:exclude-chunks=date,time tunzo-48.png
