#!/usr/bin/env bash
# Installs the build into a scratch folder and checks that exactly the program, its desktop
# entry, its three theme icons, its AppStream metainfo and its manual page arrive, each where the
# desktop, a software centre or man looks for it: install_test.sh BUILD APP_ID
set -euo pipefail
source "$(dirname "$0")/../packaging/installed_files.sh"
build=$1
app_id=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
actual=$(files_under "$stage")
expected=$(installed_files "$app_id")
if [ "$actual" != "$expected" ]; then
  echo "install_test: the installed files differ from what belongs in place" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
[ -x "$stage/usr/bin/chromoring" ] || { echo "install_test: bin/chromoring is not executable" >&2; exit 1; }
for size in 16 32 48; do
  geometry=$(identify -format '%wx%h' "$stage/usr/share/icons/hicolor/${size}x${size}/apps/chromoring.png")
  [ "$geometry" = "${size}x${size}" ] || { echo "install_test: the ${size}px icon is $geometry" >&2; exit 1; }
done
desktop-file-validate "$stage/usr/share/applications/chromoring.desktop"
man -l "$stage/usr/share/man/man1/chromoring.1.gz" | grep -q '/ih' ||
  { echo "install_test: the manual page does not read or does not tell of /ih" >&2; exit 1; }
echo "install_test: ok"
