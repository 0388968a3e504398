# Shared by run.sh and test.sh: install what a fresh Debian 12 machine lacks, then configure and build.
# shellcheck shell=bash

# What building and running the program needs: ./run.sh installs these and nothing else.
VELTRIX_RUN_PACKAGES=(
    build-essential cmake
    qt6-base-dev qt6-base-dev-tools libgl-dev libcups2-dev
    libqt6sql6-sqlite libsqlite3-dev qt6-svg-dev
    libqt6sql6-psql libpq-dev pkg-config
    fonts-liberation
)

# What the tests, benchmarks and package checks need on top: ./test.sh installs these as well.
# Append new test tools here.
VELTRIX_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core
    xvfb xauth xdotool x11-utils openbox
    cups cups-client poppler-utils
    postgresql-15
    at-spi2-core python3-pyatspi dbus-x11
    imagemagick valgrind bc locales
    file lintian debootstrap
)

# Everything, for the test run.
VELTRIX_PACKAGES=("${VELTRIX_RUN_PACKAGES[@]}" "${VELTRIX_TEST_PACKAGES[@]}")

install_missing_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        local install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
        echo "Missing packages. Install them with:" >&2
        if command -v sudo >/dev/null 2>&1; then
            echo "  sudo sh -c '$install'" >&2
        else
            # A stock Debian has no sudo: the root password opens a root shell for the one command.
            echo "  su -c '$install'" >&2
        fi
        echo "then run $0 again." >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build BUILD_DIR [cmake options...]   everything: program, tests, benchmarks
# The test and CI builds fail on a compiler warning: the code is kept warning-free with this compiler.
configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_WARNINGS_AS_ERRORS=ON "$@"
    cmake --build "$dir" -j "$(nproc)"
}

# configure_and_build_program BUILD_DIR   the program alone, without tests or benchmarks
# Warnings are shown but are not errors here: ./run.sh is the quick start of someone who wants the
# program running, and a warning that another compiler version gives is no reason to stop them.
# ./test.sh and CI are where a warning fails the build.
configure_and_build_program() {
    local dir="$1"
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_BUILD_TESTS=OFF -DVELTRIX_BUILD_BENCH=OFF
    cmake --build "$dir" -j "$(nproc)" --target veltrix-efficiency
}
