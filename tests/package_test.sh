#!/usr/bin/env bash
# The Debian package: built by cpack from this build, unpacked into a temporary
# root, its command line run from there, its files where a desktop looks.
# Usage: package_test.sh BUILD_DIR
set -eu
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}
deb=$(ls "$work"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libtbb12 libqt6widgets6 qt6-qpa-plugins; do
    grep -q "$library" <<<"$depends" || { echo "FAIL: Depends lacks $library: $depends"; exit 1; }
done
dpkg -x "$deb" "$work/root"
"$work/root/usr/bin/talvor-cli" --version | grep -q '^talvor-cli ' || { echo "FAIL: the installed talvor-cli"; exit 1; }
for file in usr/bin/talvor usr/bin/talvor-studio usr/share/man/man1/talvor-cli.1.gz \
            usr/share/bash-completion/completions/talvor-cli usr/share/applications/talvor-studio.desktop \
            usr/share/applications/talvor.desktop usr/share/icons/hicolor/scalable/apps/talvor.svg; do
    [ -e "$work/root/$file" ] || { echo "FAIL: the package lacks /$file"; exit 1; }
done
echo "package $(basename "$deb") checked"
