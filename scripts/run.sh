#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game. Arguments go to it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target ragdoll-puzzle
exec ./build/release/app/ragdoll-puzzle "$@"
