#!/usr/bin/env bash
# The files an installation adds: the manual page without a warning from man,
# the menu entries valid, the completion a bash script that loads.
# Usage: install_files_test.sh DIST_DIR
set -u
dist=$(realpath "$1")
failures=0
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$dist/talvor-cli.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: man page: $warnings"; failures=$((failures + 1)); }
desktop-file-validate "$dist/talvor.desktop" "$dist/talvor-studio.desktop" || failures=$((failures + 1))
bash -c "source '$dist/talvor-cli.bash' && complete -p talvor-cli >/dev/null" || {
    echo "FAIL: the completion does not load"
    failures=$((failures + 1))
}
exit $((failures > 0))
