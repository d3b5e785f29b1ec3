#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; skips what is there.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config
    qt6-base-dev libqt6sql6-sqlite libsqlite3-dev
    libjpeg62-turbo-dev libzip-dev zlib1g-dev libpugixml-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev libeigen3-dev
    qt6-translations-l10n fonts-liberation fonts-dejavu-core xvfb xauth locales xdg-utils
    desktop-file-utils poppler-utils python3-openpyxl zbar-tools
    libjpeg-turbo-progs librsvg2-bin python3-ezdxf adwaita-icon-theme)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages and not root: run this script as root." >&2
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# the number tests run under a locale whose decimal separator is a comma
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    if [ "$(id -u)" -eq 0 ]; then
        localedef -i de_DE -f UTF-8 de_DE.UTF-8
    else
        echo "The locale de_DE.UTF-8 is missing: run this script as root." >&2
        exit 1
    fi
fi
