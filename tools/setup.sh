#!/usr/bin/env bash
# Installs what the game needs (only what is missing), builds it, then starts the game or runs
# every test.  Usage: tools/setup.sh run | test | bench | sanitize
#   sanitize: a clang build with AddressSanitizer and UndefinedBehaviorSanitizer (no recovery)
#             in its own build dir ($QUORVANE_SANITIZE_BUILD_DIR, default build-sanitize), then
#             every test under it.
# QUORVANE_JOBS caps the build's and the tests' parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-run}"
build_dir="${QUORVANE_BUILD_DIR:-build}"
[ "$mode" = sanitize ] && build_dir="${QUORVANE_SANITIZE_BUILD_DIR:-build-sanitize}"
jobs="${QUORVANE_JOBS:-$(nproc)}"

# Real package names only: dpkg never reports a name that is merely provided by another
# package as installed, so such a name would send every run back to apt.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev
          qt6-svg-dev libgl-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-noto-cjk xvfb xauth)
# Sound: Qt's decoder reads WAV and Ogg Vorbis through GStreamer; the tests encode Ogg fixtures.
packages+=(gstreamer1.0-plugins-base gstreamer1.0-plugins-good libvorbis-dev)
# The font tool (tools/font) cuts the game's font out of the DejaVu and Noto CJK packages with
# fontTools; the game itself reads only the kept subset.
packages+=(python3-fonttools fonts-dejavu-core)
# The sanitizer build: clang and its sanitizer runtimes.
[ "$mode" = sanitize ] && packages+=(clang-14 libclang-rt-14-dev)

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

if [ "$mode" = sanitize ]; then
  # The benchmarks measure nothing worth knowing under the sanitizers.
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++-14 -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCH=OFF > /dev/null
else
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build "$build_dir" --parallel "$jobs"

case "$mode" in
  run)
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec "$build_dir/src/quorvane"
    else
      exec xvfb-run -a -s "-screen 0 1080x1920x24" "$build_dir/src/quorvane"
    fi
    ;;
  test)
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
    ;;
  bench)
    # Every benchmark the build made (not the bench_*_autogen folders beside them), drawn
    # offscreen like the figures in the README.
    for b in "$build_dir"/bench/bench_*; do
      if [ -f "$b" ] && [ -x "$b" ]; then QT_QPA_PLATFORM=offscreen "$b"; fi
    done
    ;;
  sanitize)
    # Leaks: only Qt's and the system libraries' own are suppressed, each with its reason.
    supp="$PWD/tools/sanitize"
    export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
    ;;
  *)
    echo "usage: tools/setup.sh run | test | bench | sanitize" >&2
    exit 2
    ;;
esac
