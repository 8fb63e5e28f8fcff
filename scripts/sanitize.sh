#!/usr/bin/env bash
# Sanitizer builds of everything below the widgets: AddressSanitizer with
# UndefinedBehaviorSanitizer for all core tests, ThreadSanitizer for the tests
# of code that runs on more than one thread: the link, HID and discovery core,
# the datalog download, the programming sequence, and the ulkctl end-to-end
# tests (download, sensors polling, settings, program --all), which run ulkctl
# and ulk-sim built with ThreadSanitizer too. Each test carries its
# executable's name as a CTest label.
set -euo pipefail
cd "$(dirname "$0")/.."
common=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DULK_BUILD_GUI=OFF -DULK_BUILD_BENCH=OFF)
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"

cmake -S . -B build-asan "${common[@]}" -DULK_SANITIZE=address,undefined >/dev/null
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 600

cmake -S . -B build-tsan "${common[@]}" -DULK_SANITIZE=thread >/dev/null
tsan_tests='test_(link|hid|discovery_core|datalog_download|datalog_cli_download|diagnostics_core|diagnostics_cli|presets_core|cli_)'
tsan_targets=$(cmake --build build-tsan --target help | grep -oE "^${tsan_tests}[A-Za-z0-9_]*" | sort -u || true)
if [ -n "$tsan_targets" ]; then
  # shellcheck disable=SC2086
  cmake --build build-tsan -j"$(nproc)" --target $tsan_targets
  # One test at a time: the end-to-end downloads wait at most 3 s for the first
  # block, which the simulator builds its 8 MiB ring for; two of them at once
  # under ThreadSanitizer can miss that.
  ctest --test-dir build-tsan --output-on-failure -j1 --timeout 600 -L "^${tsan_tests}"
fi
