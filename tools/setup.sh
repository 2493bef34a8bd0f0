#!/usr/bin/env bash
# Installs what the game needs (only what is missing), builds it, then starts the game or runs
# every test.  Usage: tools/setup.sh run | test | bench
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-run}"
build_dir="${QUORVANE_BUILD_DIR:-build}"

# Real package names only: dpkg never reports a name that is merely provided by another
# package as installed, so such a name would send every run back to apt.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev
          qt6-svg-dev libgl-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-noto-cjk xvfb xauth)
# Sound: Qt's decoder reads WAV and Ogg Vorbis through GStreamer; the tests encode Ogg fixtures.
packages+=(gstreamer1.0-plugins-base gstreamer1.0-plugins-good libvorbis-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build_dir" --parallel "$(nproc)"

case "$mode" in
  run)
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec "$build_dir/src/quorvane"
    else
      exec xvfb-run -a -s "-screen 0 1080x1920x24" "$build_dir/src/quorvane"
    fi
    ;;
  test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
    ;;
  bench)
    # Every benchmark the build made (not the bench_*_autogen folders beside them), drawn
    # offscreen like the figures in the README.
    for b in "$build_dir"/bench/bench_*; do
      if [ -f "$b" ] && [ -x "$b" ]; then QT_QPA_PLATFORM=offscreen "$b"; fi
    done
    ;;
  *)
    echo "usage: tools/setup.sh run | test | bench" >&2
    exit 2
    ;;
esac
