#!/bin/sh
# The daily update script of the systemd timer (packaging/plimora-update), against a stand-in
# plimora-cli that logs its calls and a stand-in notify-send: what runs in which case, in which
# folder, and when the user is told of a win.
# Usage: update_script_test.sh PATH/TO/plimora-update
set -u
script=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
# The stand-in answers `ledger judge --json` with $JUDGED and `db update` with status $UPDATE.
cat > "$tmp/bin/plimora-cli" <<'STUB'
#!/bin/sh
echo "$(pwd)|$*" >> "$LOG"
case "$1 $2" in
  "db update") exit "${UPDATE:-0}" ;;
  "ledger judge") echo "$JUDGED" ;;
esac
STUB
printf '#!/bin/sh\necho "notify|$*" >> "$LOG"\n' > "$tmp/bin/notify-send"
chmod +x "$tmp/bin/plimora-cli" "$tmp/bin/notify-send"
. "$(dirname "$0")/check.sh"
# run CASE DATABASE STORE UPDATE JUDGED: the calls logged, one per line joined by ";".
run() {
  rm -rf "$tmp/data" "$tmp/log" && mkdir -p "$tmp/data/plimora"
  [ "$2" = yes ] && touch "$tmp/data/plimora/Numbers3DB.dat"
  [ "$3" = yes ] && touch "$tmp/data/plimora/plimora.sqlite"
  (cd / && LOG="$tmp/log" UPDATE=$4 JUDGED=$5 PLIMORA_CLI="$tmp/bin/plimora-cli" \
    PATH="$tmp/bin:$PATH" XDG_DATA_HOME="$tmp/data" sh "$script" > /dev/null)
  echo "status $?" >> "$tmp/log"
  tr '\n' ';' < "$tmp/log" | sed "s#$tmp/data/plimora#D#g"
}

none='{"judged":[],"wins":0}'
won='{"judged":[{"id":1,"draw":"7114","winningNumber":"123","won":37800},{"id":2,"draw":"7114","winningNumber":"123","won":0}],"notices":["第7114回 ボックス 321：37,800 円"],"wins":1}'
two='{"judged":[{"id":1,"draw":"7114","winningNumber":"221","won":31400},{"id":3,"draw":"7115","winningNumber":"905","won":900}],"notices":["第7114回 ボックス 221：31,400 円","第7115回 ミニ 05：900 円"],"wins":2}'
# Without the lines (a judge that gives none), the count is told.
bare='{"judged":[{"id":1,"draw":"7114","winningNumber":"123","won":37800}],"wins":1}'
check "no database" "status 0;" "$(run x no no 0 "$none")"
check "no store" "D|db update;status 0;" "$(run x yes no 0 "$none")"
check "nothing won" "D|db update;D|ledger judge --json;status 0;" "$(run x yes yes 0 "$none")"
check "a win" \
  "D|db update;D|ledger judge --json;notify|--app-name=Plimora --icon=plimora Plimora：当選しました 第7114回 ボックス 321：37,800 円;（plimora-cli ledger list で確認できます）;status 0;" \
  "$(run x yes yes 0 "$won")"
check "two wins, one line each" \
  "D|db update;D|ledger judge --json;notify|--app-name=Plimora --icon=plimora Plimora：当選しました 第7114回 ボックス 221：31,400 円;第7115回 ミニ 05：900 円;（plimora-cli ledger list で確認できます）;status 0;" \
  "$(run x yes yes 0 "$two")"
check "a win without its lines" \
  "D|db update;D|ledger judge --json;notify|--app-name=Plimora --icon=plimora Plimora：当選しました 購入記録の 1 件が当選しました。;（plimora-cli ledger list で確認できます）;status 0;" \
  "$(run x yes yes 0 "$bare")"
check "update limit: judged all the same" "D|db update;D|ledger judge --json;status 0;" \
  "$(run x yes yes 1 "$none")"
check "network error" "D|db update;status 3;" "$(run x yes yes 3 "$won")"

[ "$failures" -eq 0 ] && echo "update script: all checks passed"
exit "$failures"
