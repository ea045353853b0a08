#!/usr/bin/env bash
# Sets everything up, builds, and runs every test. Exit status is non-zero when a test fails.
# Pass ctest options to narrow it down, e.g. scripts/test.sh -L unit
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure --timeout 600 "$@"
