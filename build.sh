#!/usr/bin/env bash
# One entry point for people and CI:
#   ./build.sh run     set up, build and start the client under Wine
#   ./build.sh test    set up, build and run every test under Wine
#   ./build.sh bench   set up, build and run the benchmarks
# Extra arguments after "test" go to ctest (e.g. ./build.sh test -R data).
# MRV_BUILD_ROOT chooses the build folder (default: ./build).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD_ROOT=${MRV_BUILD_ROOT:-$ROOT/build}
CMD=${1:-}
shift || true

PACKAGES=(
  cmake ninja-build ccache python3 python3-cryptography googletest libgnutls30 libgnutls30:i386
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
  libz-mingw-w64-dev libgcrypt-mingw-w64-dev
  wine wine64 wine32:i386 libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
  libgl1 libglx-mesa0 libgl1-mesa-dri
  xvfb xauth x11-utils x11-apps locales fonts-nanum
  ffmpeg gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav
  tesseract-ocr imagemagick
)

log() { echo "build.sh: $*" >&2; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

setup_packages() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    as_root apt-get update -q
  fi
  local missing=()
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  # The client's texts are code page 949: Wine takes its ANSI code page from the locale.
  if ! locale -a 2>/dev/null | grep -qi '^ko_KR\.utf-\?8$'; then
    as_root sed -i 's/^# *ko_KR.UTF-8 UTF-8/ko_KR.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ko_KR.UTF-8 UTF-8' /etc/locale.gen || echo 'ko_KR.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  fi
}

# The shipped client is 32-bit. Some machines (virtual machines without a
# 32-bit user mode) cannot execute 32-bit code at all; there the tests and the
# run use the 64-bit build of the same sources.
runnable_arch() {
  if [ -n "${MRV_ARCH:-}" ]; then echo "$MRV_ARCH"; return; fi
  if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then echo 32; else echo 64; fi
}

export CCACHE_BASEDIR=$ROOT
export CCACHE_NOHASHDIR=true
export CCACHE_COMPILERCHECK=content
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}

build_tree() { # arch tests(ON/OFF) [targets...]
  local arch=$1 tests=$2; shift 2
  local dir=$BUILD_ROOT/win$arch
  if [ ! -f "$dir/build.ninja" ] || [ "$ROOT/CMakeLists.txt" -nt "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw$arch.cmake" \
      -DMRV_BUILD_TESTS="$tests" >/dev/null
  fi
  cmake --build "$dir" ${MRV_JOBS:+-j "$MRV_JOBS"} -- "$@"
}

XVFB_PID=
start_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return; fi
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local n
  read -r n <"$fifo"
  rm -f "$fifo"
  export DISPLAY=:$n
  log "no display: running under Xvfb on $DISPLAY"
}

stop_all() {
  if [ -n "${WINE_DIR:-}" ]; then
    "$WINE_DIR/wine-run.sh" --wineserver -k >/dev/null 2>&1 || true
  fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap stop_all EXIT

start_wineserver() { # build dir
  WINE_DIR=$1
  # Creates the prefix on first use, then keeps one server for the whole run.
  "$WINE_DIR/wine-run.sh" --wineserver -p
  # Wine's own service processes start with the first program and live as long
  # as the server: start them here with no output, so that they never hold a
  # test runner's output pipe open.
  "$WINE_DIR/wine-run.sh" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
}

case "$CMD" in
  setup)
    setup_packages
    ;;
  test)
    setup_packages
    arch=$(runnable_arch)
    if [ "$arch" != 32 ]; then
      log "this machine cannot execute 32-bit code: tests run on the 64-bit build; the 32-bit client is built too"
      build_tree 32 OFF
    fi
    build_tree "$arch" ON
    start_display
    start_wineserver "$BUILD_ROOT/win$arch"
    cd "$BUILD_ROOT/win$arch"
    # A row of the end-to-end label sometimes sees the client end with status
    # 0 before its first window: the prefix's wineserver crashed as the client
    # started ("wineserver crashed" in tests/e2e/home/wineserver.log), a fault
    # of Wine's server, not of the client. A failed entry gets up to two more
    # runs.
    ctest --output-on-failure --repeat until-pass:3 "$@"
    ;;
  bench)
    setup_packages
    arch=$(runnable_arch)
    build_tree "$arch" ON all bench_files
    start_display
    start_wineserver "$BUILD_ROOT/win$arch"
    for b in $(find "$BUILD_ROOT/win$arch/bench" -name 'bench_*.exe' 2>/dev/null | sort); do
      log "running $(basename "$b")"
      (cd "$(dirname "$b")" && "$BUILD_ROOT/win$arch/wine-run.sh" "$b" "$@")
    done
    # Benchmarks of the Python tools run on this machine.
    for p in "$ROOT"/bench/*/bench_*.py; do
      [ -f "$p" ] || continue
      log "running $(basename "$p")"
      /usr/bin/python3 "$p"
    done
    ;;
  run)
    setup_packages
    arch=$(runnable_arch)
    # The program folder beside the build: the client, its three libraries,
    # the generator's login tree and its sealed "Marivel.id"; the test peer on
    # the client's built-in ports; the generator's registry profile and the
    # peer's CA A go into the run prefix ($BUILD_ROOT/run), never into the
    # user's own Wine prefix.
    [ "$arch" = 32 ] || build_tree 32 OFF marivel MrvNetRs Vidizizuvu Daverezevo
    build_tree "$arch" ON marivel MrvNetRs Vidizizuvu Daverezevo wincert
    start_display
    log "starting the peer and the client (${arch}-bit build) in $BUILD_ROOT/boot"
    /usr/bin/python3 -B "$ROOT/tests/e2e/e2e.py" --config "$BUILD_ROOT/win$arch/tests/e2e/e2e.json" \
      --run "$BUILD_ROOT" "$@"
    ;;
  *)
    echo "usage: $0 run|test|bench|setup [args]" >&2
    exit 2
    ;;
esac
