#!/usr/bin/env bash
# Installs what building and running the program needs, builds the program alone and starts it.
# The tests and their tools come with ./test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/common.sh"

install_missing_packages "${VELTRIX_RUN_PACKAGES[@]}"
configure_and_build_program "$ROOT/build-run"
exec "$ROOT/build-run/app/veltrix-efficiency" "$@"
