#!/usr/bin/env bash
# The C libraries of the web build, compiled with Emscripten from Debian's source packages.
#   libraries.sh fetch    downloads the pinned source packages (./dev setup does this)
#   libraries.sh build    builds them once into a prefix keyed by their versions; prints it
# Both live in a cache outside the checkout ($SQUADRUN_CACHE, or ~/.cache/squadrun), so every
# clone on the machine shares one build; a lock keeps two clones from building it at once.
# Emscripten's own ports would be downloaded on first use, which this project never does.
set -euo pipefail
cd "$(dirname "$0")/.."

# Source package = version. Only what the game links: SDL2_image decodes and saves PNG with
# its bundled stb_image and miniz, FreeType needs no zlib or libpng for plain TrueType fonts.
SOURCES=(
  libsdl2=2.26.5+dfsg-1
  bullet=3.24+dfsg-2
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
)
DEPS="${SQUADRUN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/squadrun}/web-deps"
DOWNLOADS="$DEPS/sources"
KEY=$( (printf '%s\n' "${SOURCES[@]}"; emcc --version | head -1; sed -n '/^build_one()/,$p' "$0") | sha1sum | cut -c1-12)
PREFIX="$DEPS/prefix-$KEY"

fetched() { local s; for s in "${SOURCES[@]}"; do ls "$DOWNLOADS/${s%%=*}_"*.dsc >/dev/null 2>&1 || return 1; done; }

cmd_fetch() {
  fetched && return
  mkdir -p "$DOWNLOADS"
  exec 8>"$DEPS/.lock"
  flock 8
  fetched && return
  (cd "$DOWNLOADS" && apt-get source -qq --download-only "${SOURCES[@]}")
}

build_one() { # name source-dir [cmake args]
  local name=$1 src=$2; shift 2
  local out="$DEPS/work/$name"
  rm -rf "$out" && mkdir -p "$out"
  dpkg-source -x --no-check -q "$DOWNLOADS/${src}_"*.dsc "$out/src" >/dev/null
  emcmake cmake -S "$out/src" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$out/log" 2>&1
  cmake --build "$out/build" >>"$out/log" 2>&1
  cmake --install "$out/build" >>"$out/log" 2>&1
  echo "web libraries: $name built" >&2
}

build_sdl2() { build_one SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF; }
build_bullet() {
  build_one Bullet bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON
}
build_freetype() {
  build_one FreeType freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_ttf() { build_one SDL2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF; }
build_image() {
  local off=()
  local f
  for f in AVIF BMP GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV JPG; do off+=("-DSDL2IMAGE_$f=OFF"); done
  build_one SDL2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_SAMPLES=OFF "${off[@]}"
}
build_mixer() {
  build_one SDL2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_WAVE=ON
}

cmd_build() {
  if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    return
  fi
  mkdir -p "$DEPS"
  exec 8>"$DEPS/.lock"
  flock 8
  if [ -f "$PREFIX/.complete" ]; then # another clone built it while this one waited
    echo "$PREFIX"
    return
  fi
  fetched || { echo "web libraries: sources missing; run ./dev setup" >&2; exit 1; }
  echo "web libraries: building once into $PREFIX (a few minutes)" >&2
  rm -rf "$PREFIX" "$DEPS/work"
  # The node that emcc runs does not search Debian's module folder on its own.
  export NODE_PATH=/usr/share/nodejs
  # SDL2, Bullet and FreeType need nothing of each other; the SDL2 add-ons need SDL2.
  local pids=() failed=0 p
  build_sdl2 & pids+=($!)
  build_bullet & pids+=($!)
  build_freetype & pids+=($!)
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  if [ $failed -eq 0 ]; then
    pids=()
    build_ttf & pids+=($!)
    build_image & pids+=($!)
    build_mixer & pids+=($!)
    for p in "${pids[@]}"; do wait "$p" || failed=1; done
  fi
  if [ $failed -ne 0 ]; then
    echo "web libraries: a build failed; see the logs in $DEPS/work/*/log" >&2
    exit 1
  fi
  rm -rf "$DEPS/work"
  touch "$PREFIX/.complete"
  echo "$PREFIX"
}

case "${1:-}" in
  fetch) cmd_fetch ;;
  build) cmd_build ;;
  fetched) fetched ;;
  *) echo "usage: web/libraries.sh fetch|build|fetched" >&2; exit 2 ;;
esac
