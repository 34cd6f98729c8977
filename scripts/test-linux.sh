#!/usr/bin/env bash
# Builds the Linux/X11 program and runs its unit and end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux
ctest --preset linux
