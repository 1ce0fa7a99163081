#!/usr/bin/env bash
# Installs the build into a scratch folder and checks that exactly the program, its desktop
# entry and its three theme icons arrive, each where the desktop looks for it.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
actual=$(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
expected=$(printf '%s\n' \
  usr/bin/chromoring \
  usr/share/applications/chromoring.desktop \
  usr/share/icons/hicolor/16x16/apps/chromoring.png \
  usr/share/icons/hicolor/32x32/apps/chromoring.png \
  usr/share/icons/hicolor/48x48/apps/chromoring.png | sort)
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
echo "install_test: ok"
