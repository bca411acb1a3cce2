#!/usr/bin/env bash
# Installs what Zestra needs on Debian 12, then configures and builds it in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_packages g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
    libedit-dev qt6-base-dev xvfb xauth fonts-wqy-microhei libzip-dev libexpat1-dev nettle-dev

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# JOBS caps the parallel build (every core by default).
cmake --build build -j"${JOBS:-$(nproc)}"
