#!/usr/bin/env bash
# Builds the Debian package build-package/marvolantica_<version>_<arch>.deb (installed in /usr)
# and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DMARVOLANTICA_TESTS=OFF -DMARVOLANTICA_BENCH=OFF >/dev/null
cmake --build build-package -j"$(nproc)" >/dev/null
rm -f build-package/marvolantica_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls "$PWD"/build-package/marvolantica_*.deb
