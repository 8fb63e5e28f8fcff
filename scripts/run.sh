#!/usr/bin/env bash
# Installs what is missing, builds and starts ulk-tool. Arguments go to
# ulk-tool unchanged (e.g. /manufacturing, /MODE:abcde). Without an attached
# cradle, two virtual cradles (ulk-sim) are started beside the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${ULK_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target ulk-tool ulk-sim ulkctl

real_cradle=no
for dev in /sys/class/hidraw/hidraw*/device; do
  [ -e "$dev/uevent" ] || continue
  if grep -qi 'HID_ID=.*:00000483:00005754' "$dev/uevent"; then real_cradle=yes; fi
done
if [ "$real_cradle" = no ] && [ -z "${ULK_VIRTUAL_HID_DIR:-}" ]; then
  ULK_VIRTUAL_HID_DIR=$(mktemp -d -t ulk-sim.XXXXXX)
  export ULK_VIRTUAL_HID_DIR
  "$BUILD/src/sim/ulk-sim" --dir "$ULK_VIRTUAL_HID_DIR" --count 2 &
  sim_pid=$!
  trap 'kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null; rm -rf "$ULK_VIRTUAL_HID_DIR"' EXIT
  echo "No cradle attached: two virtual cradles are served in $ULK_VIRTUAL_HID_DIR"
fi
"$BUILD/src/shell/ulk-tool" "$@"
