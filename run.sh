#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/common.sh"

install_missing_packages "${VELTRIX_PACKAGES[@]}"
configure_and_build "$ROOT/build"
exec "$ROOT/build/app/veltrix-efficiency" "$@"
