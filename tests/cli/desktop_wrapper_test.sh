#!/bin/sh
# The desktop entry's wrapper starts the application in the per-user data folder, creating it,
# and passes the document on; a folder it cannot use stops it with a message.
# Usage: desktop_wrapper_test.sh PATH/TO/plimora-desktop
set -u
wrapper=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
cp "$wrapper" "$tmp/bin/plimora-desktop"
# A stand-in application beside the wrapper: it reports where it started and what it was given.
printf '#!/bin/sh\necho "$(pwd)|$*"\n' > "$tmp/bin/plimora"
chmod +x "$tmp/bin/plimora" "$tmp/bin/plimora-desktop"
failures=0
check() {  # what, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

out=$(cd / && XDG_DATA_HOME="$tmp/data" "$tmp/bin/plimora-desktop" "/x/a b.plm")
check "XDG_DATA_HOME" "$tmp/data/plimora|/x/a b.plm" "$out"

mkdir -p "$tmp/home"
out=$(cd / && env -u XDG_DATA_HOME HOME="$tmp/home" "$tmp/bin/plimora-desktop")
check "default data home" "$tmp/home/.local/share/plimora|" "$out"

# An existing folder is used as it is.
touch "$tmp/data/plimora/Numbers3DB.dat"
out=$(cd / && XDG_DATA_HOME="$tmp/data" "$tmp/bin/plimora-desktop")
check "existing folder" "$tmp/data/plimora|" "$out"
check "database kept" "yes" "$([ -f "$tmp/data/plimora/Numbers3DB.dat" ] && echo yes)"

# A folder that cannot be created: an error and no start.
mkdir -p "$tmp/locked" && chmod a-w "$tmp/locked"
if [ "$(id -u)" -ne 0 ]; then
  out=$(cd / && XDG_DATA_HOME="$tmp/locked/x" "$tmp/bin/plimora-desktop" 2>/dev/null)
  check "uncreatable folder exit" "1" "$?"
  check "uncreatable folder output" "" "$out"
fi
printf 'x' > "$tmp/file"
out=$(cd / && XDG_DATA_HOME="$tmp/file" "$tmp/bin/plimora-desktop" 2>/dev/null)
check "data home is a file: exit" "1" "$?"
check "data home is a file: output" "" "$out"

[ "$failures" -eq 0 ] && echo "desktop wrapper: all checks passed"
exit "$failures"
