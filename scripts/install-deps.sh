#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# With --daw, also what the real-host check needs: the DAW it drives (Ardour and its Lua session
# tool) and Python for its WAV checker.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  juce-modules-source
  libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  zlib1g-dev libgtest-dev libbenchmark-dev libclang-rt-19-dev clang-19
  # Faces the editor borrows characters from that its display fonts lack (symbols, CJK).
  fonts-dejavu-core fonts-droid-fallback
)
if [ "${1:-}" = "--daw" ]; then packages+=(ardour python3); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
