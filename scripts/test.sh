#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless
# under Xvfb: unit tests (offscreen), engine tests and end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
# (scripts/run.sh may have configured the same build without the tests.)
scripts/build.sh -DNIMBREL_TESTS=ON -DNIMBREL_BENCH=ON
cd "${BUILD_DIR:-build}"
# The first display number tried can be moved (a Debian 13 root shares this
# machine's abstract X sockets but not its /tmp, where xvfb-run looks for
# displays in use).
xvfb-run -a -n "${NIMBREL_DISPLAY_FROM:-99}" -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure "$@"
cd - >/dev/null

# The whole suite also runs the unit tests built anew with AddressSanitizer
# (use after free, overflows, leaks) as a debug build, so Qt's own checks in
# its headers are on too. NIMBREL_ASAN_UNITS=0 leaves this out.
if [ $# -eq 0 ] && [ "${NIMBREL_ASAN_UNITS:-1}" = 1 ]; then
  asan_dir=${ASAN_BUILD_DIR:-build-asan}
  cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNIMBREL_ASAN=ON -DNIMBREL_BENCH=OFF >/dev/null
  cmake --build "$asan_dir" -j"$(nproc)" --target unit_tests
  cd "$asan_dir"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    xvfb-run -a -n "${NIMBREL_DISPLAY_FROM:-99}" -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -L unit
fi
