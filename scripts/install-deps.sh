#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, package and run.
# Skips what is already installed; refreshes the package lists only when it must install.
# With --check it installs nothing and only says, through its exit status, whether all are there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev jq
  xvfb xauth xdotool x11-utils libx11-dev libxdamage-dev valgrind
  desktop-file-utils dpkg-dev file
  fonts-dejavu-core fonts-liberation
  locales-all
  qt6-base-private-dev  # the accessibility tests switch Qt's accessibility on without a bus
  at-spi2-core dbus  # the accessibility bus that the end-to-end screen-reader test starts
  python3-pyatspi  # the screen-reader client of that test
  # lintian checks the package; man-db shows the manual page; bash-completion's helpers run the completion
  lintian man-db bash-completion
  # lrelease builds the Romanian texts of Qt's own dialogs and menus
  qt6-tools-dev qt6-l10n-tools
  # the sync's password: QtKeychain, and libsecret that it loads for the Secret Service
  qtkeychain-qt6-dev libsecret-1-0
  # a private session bus and a real Secret Service for the password's keychain test
  dbus-daemon gnome-keyring
  # the sync's benchmark: vdirsyncer as the yardstick
  vdirsyncer
  radicale xandikos  # the CardDAV servers the sync tests start on loopback
  openssl  # the certificate of the https server in the sync tests
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${1:-}" = "--check" ]; then
  [ ${#missing[@]} -eq 0 ]
  exit
fi
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: missing packages (${missing[*]}); run this as root, or install sudo first" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

echo "Installing ${#missing[@]} packages, which takes a few minutes: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "Installed ${#missing[@]} packages"
