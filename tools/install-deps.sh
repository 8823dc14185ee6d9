#!/usr/bin/env bash
# Makes sure what the build needs is there, installing it where the system has apt.
#   (no option)  building and running the game: compiler, CMake, SDL2, FreeType, libpng, the
#                DejaVu fonts
#   --art        also the free art collection the game's pictures are made from (make run)
#   --tests      also the test tools: GoogleTest, Google Benchmark, clang with its sanitizer
#                and fuzzer runtime, Xvfb (make test)
# Without apt (or dpkg-query) nothing is installed: each need is checked for (a pkg-config
# module, a command or a file) and what is missing is listed by its usual name.
set -eu

art=0
tests=0
for arg in "$@"; do
  case "$arg" in
    --art) art=1 ;;
    --tests) tests=1 ;;
    *) echo "install-deps: unknown option $arg (--art, --tests)" >&2; exit 2 ;;
  esac
done

# The clang release that `clang` is, or would be once installed (its runtime must match it).
clang_major() {
  if command -v clang >/dev/null 2>&1; then
    clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -1
  elif command -v apt-cache >/dev/null 2>&1; then
    apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1
  fi
}

# --- With apt: the Debian packages, their names found from what the release offers ------------
if command -v apt-get >/dev/null 2>&1 && command -v dpkg-query >/dev/null 2>&1; then
  pkgs=(cmake g++ make pkg-config libsdl2-dev libfreetype-dev libpng-dev fonts-dejavu-core fonts-dejavu-extra)
  if [ $tests = 1 ]; then
    pkgs+=(ninja-build libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang python3)
    major=$(clang_major)
    if [ -n "$major" ]; then
      # The runtime has a package of its own from clang 14 on; before, clang's common files held it.
      if apt-cache show "libclang-rt-$major-dev" >/dev/null 2>&1; then
        pkgs+=("libclang-rt-$major-dev")
      else
        pkgs+=("libclang-common-$major-dev")
      fi
    fi
  fi
  if [ $art = 1 ]; then
    # The newest release of the art collection the distribution has.
    artpkg=$(apt-cache search --names-only '^wesnoth-[0-9.]+-data$' 2>/dev/null | cut -d' ' -f1 | sort -V | tail -1)
    [ -z "$artpkg" ] && apt-cache show wesnoth-data >/dev/null 2>&1 && artpkg=wesnoth-data
    if [ -n "$artpkg" ]; then
      pkgs+=("$artpkg")
    else
      echo "install-deps: no art collection package found: the game uses its drawn pictures"
    fi
  fi
  missing=()
  for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && exit 0

  echo "install-deps: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "install-deps: missing ${missing[*]}; run this as root or install sudo" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  exit 0
fi

# --- Without apt: check each need ---------------------------------------------------------------
missing=()
need_command() {  # COMMAND... -- NAME: one of the commands, else NAME is missing
  local name="${*: -1}"
  local c
  for c in "${@:1:$#-2}"; do
    command -v "$c" >/dev/null 2>&1 && return 0
  done
  missing+=("$name")
}
need_module() {  # MODULE NAME
  pkg-config --exists "$1" 2>/dev/null || missing+=("$2")
}
need_font() {  # FILE NAME
  local dir
  for dir in /usr/share/fonts /usr/local/share/fonts "${HOME:-/nonexistent}/.local/share/fonts"; do
    [ -d "$dir" ] && [ -n "$(find "$dir" -name "$1" -print -quit 2>/dev/null)" ] && return 0
  done
  missing+=("$2")
}

need_command cmake -- "CMake (3.25 or newer)"
need_command c++ g++ clang++ -- "a C++17 compiler (g++ or clang++)"
need_command make -- "make"
need_command pkg-config pkgconf -- "pkg-config"
if command -v pkg-config >/dev/null 2>&1; then
  need_module sdl2 "SDL2 (development files)"
  need_module freetype2 "FreeType (development files)"
  need_module libpng "libpng (development files)"
fi
need_font DejaVuSans.ttf "the DejaVu Sans fonts"
need_font DejaVuSansCondensed.ttf "the DejaVu Sans Condensed fonts"
if [ $tests = 1 ]; then
  need_command clang++ -- "clang"
  need_command Xvfb -- "Xvfb (the X virtual frame buffer)"
  need_command xauth -- "xauth"
  need_command python3 -- "Python 3"
  if command -v pkg-config >/dev/null 2>&1; then
    need_module gtest "GoogleTest (development files)"
    need_module gmock "GoogleMock (development files)"
    need_module benchmark "Google Benchmark (development files)"
  fi
  if command -v clang >/dev/null 2>&1; then
    runtime=$(clang -print-runtime-dir 2>/dev/null || true)
    if ! ls "$runtime"/libclang_rt.fuzzer*.a >/dev/null 2>&1 && ! ls "$runtime"/*/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
      missing+=("clang's compiler-rt runtime (sanitizers and libFuzzer) for clang $(clang_major)")
    fi
  fi
fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "install-deps: this system has no apt; install these with its package manager, then run make again:" >&2
  for m in "${missing[@]}"; do echo "  - $m" >&2; done
  exit 1
fi
if [ $art = 1 ]; then
  found=""
  for dir in /usr/share/games/wesnoth /usr/share/wesnoth /usr/local/share/games/wesnoth /usr/local/share/wesnoth; do
    [ -d "$dir" ] && found=$(find "$dir" -maxdepth 4 -path '*/data/core/images' -print -quit 2>/dev/null)
    [ -n "$found" ] && break
  done
  [ -z "$found" ] && echo "install-deps: no art collection found (install it, or point TW_ART_COLLECTION at it): the game uses its drawn pictures"
fi
exit 0
