#!/usr/bin/env bash
# Shared installation step: installs the Debian packages the build needs when run as
# root; otherwise prints the one apt-get line that is missing and stops.
HG_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libbullet-dev librecast-dev nlohmann-json3-dev libspdlog-dev
  libfmt-dev libglm-dev libcli11-dev libsdl2-dev libimgui-dev libstb-dev libglew-dev
  xvfb libosmesa6-dev libepoxy-dev xauth fonts-dejavu-core)

hg_missing_packages() {
  local missing=()
  for p in "${HG_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

hg_install_deps() {
  local missing
  missing=$(hg_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086
    apt-get install -y --no-install-recommends $missing >/dev/null \
      || { apt-get update >/dev/null && apt-get install -y --no-install-recommends $missing >/dev/null; } \
      || { echo "apt-get install failed" >&2; return 1; }
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y $missing" >&2
    return 1
  fi
}

hg_build() {
  local preset=$1; shift
  cmake --preset "$preset" >/dev/null || return 1
  cmake --build --preset "$preset" "$@"
}
