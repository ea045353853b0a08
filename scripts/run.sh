#!/usr/bin/env bash
# Sets everything up, builds, and starts QEB Contest. Arguments go to the program
# (for example --home DIR for another station directory).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
exec ./build/app/zarozuzovo "$@"
