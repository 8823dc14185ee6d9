#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, only when something is missing.
# With --art also the free art collection the game's pictures are made from (make run); the tests
# never need it.
set -eu

pkgs=(cmake g++ make pkg-config ninja-build libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
      libfreetype-dev libpng-dev fonts-dejavu-core fonts-dejavu-extra xvfb xauth clang libclang-rt-14-dev)
pkgs+=(python3)  # make bench and make docs
for arg in "$@"; do
  case "$arg" in
    --art) pkgs+=(wesnoth-1.16-data) ;;
    *) echo "install-deps: unknown option $arg (--art)" >&2; exit 2 ;;
  esac
done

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
