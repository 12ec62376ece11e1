#!/bin/sh
# Builds the Debian package as `cpack -G DEB` does, unpacks it into a temporary root (dpkg -x),
# then checks what it holds and runs the installed plimora-cli from outside the build: its
# version, and an import of the installed history into a fresh database.
# Usage: package_install_test.sh CPACK BUILD_DIR VERSION
set -u
cpack=$1 build=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/check.sh"

if ! "$cpack" -G DEB -B "$tmp/pkg" --config "$build/CPackConfig.cmake" > "$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  echo "FAIL cpack -G DEB"
  exit 1
fi
deb=$(ls "$tmp/pkg"/plimora_*.deb)
dpkg-deb -x "$deb" "$tmp/root" || exit 1
# dpkg-shlibdeps found the libraries the programs link.
check "Depends on Qt Widgets" "yes" \
  "$(dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' && echo yes)"
check "package version" "$version-1" "$(dpkg-deb -f "$deb" Version)"
usr="$tmp/root/usr"

for f in bin/plimora bin/plimora-cli bin/plimora-desktop \
         share/applications/plimora.desktop share/mime/packages/plimora.xml \
         share/icons/hicolor/scalable/apps/plimora.svg \
         share/icons/hicolor/16x16/apps/plimora.png share/icons/hicolor/256x256/apps/plimora.png \
         share/plimora/numbers3-history.csv share/plimora/numbers3-payouts.csv \
         share/doc/plimora/cli.md share/doc/plimora/copyright \
         share/doc/plimora/changelog.Debian.gz share/metainfo/example.plimora.Plimora.metainfo.xml \
         share/man/man1/plimora-cli.1.gz share/man/man1/plimora.1.gz \
         share/man/man1/plimora-desktop.1.gz share/bash-completion/completions/plimora-cli \
         libexec/plimora/plimora-update lib/systemd/user/plimora-update.timer \
         lib/systemd/user/plimora-update.service; do
  check "installed $f" "yes" "$([ -s "$usr/$f" ] && echo yes)"
done

# The desktop entry and the software centre's entry as the desktops read them.
if ! desktop-file-validate "$usr/share/applications/plimora.desktop"; then
  echo "FAIL desktop-file-validate"
  failures=$((failures + 1))
fi
if ! appstreamcli validate --no-net "$usr/share/metainfo/example.plimora.Plimora.metainfo.xml"; then
  echo "FAIL appstreamcli validate"
  failures=$((failures + 1))
fi

# The timer's service runs the update script where the package puts it.
check "service ExecStart" "ExecStart=/usr/libexec/plimora/plimora-update" \
  "$(grep '^ExecStart=' "$usr/lib/systemd/user/plimora-update.service")"

# The manual holds the help of every command and subcommand, as the program prints it.
manual=$(gzip -dc "$usr/share/man/man1/plimora-cli.1.gz")
for command in "ledger judge" "db import" "generate"; do
  line=$("$usr/bin/plimora-cli" help $command | head -n 1)
  check "manual holds 'help $command'" "yes" \
    "$(printf '%s\n' "$manual" | grep -qxF -e "$line" && echo yes)"
done

# Nothing under the build folder may be needed: run from an empty folder, the build moved aside
# from the program's view by a clean environment.
mkdir "$tmp/work"
cd "$tmp/work" || exit 1
cli="$usr/bin/plimora-cli"
check "--version" "plimora-cli $version" "$(env -i PATH=/usr/bin:/bin HOME="$tmp/work" "$cli" --version)"
out=$(env -i PATH=/usr/bin:/bin HOME="$tmp/work" \
  "$cli" db import "$usr/share/plimora/numbers3-history.csv" --json)
check "db import status" "0" "$?"
check "db import" '"added":7113' "$(printf '%s' "$out" | grep -o '"added":[0-9]*')"
check "last draw" "7113 " "$(env -i PATH=/usr/bin:/bin HOME="$tmp/work" "$cli" db list --last 1 | cut -c1-5)"
check "database created" "yes" "$([ -f "$tmp/work/Numbers3DB.dat" ] && echo yes)"

[ "$failures" -eq 0 ] && echo "package install: all checks passed"
exit "$failures"
