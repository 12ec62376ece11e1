#!/bin/bash
# The bash completion of plimora-cli, sourced as bash-completion does, against the built
# program: commands, subcommands, options, an option's choices and the files a command takes.
# Usage: completion_test.sh COMPLETION PLIMORA-CLI
set -u
completion=$1 cli=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/work/sub"
ln -s "$cli" "$tmp/bin/plimora-cli"
PATH="$tmp/bin:$PATH"
cd "$tmp/work" || exit 1
touch a.plm b.csv c.txt
# shellcheck source=/dev/null
source "$completion"
failures=0
check() {  # expected completions, then the words typed (the last one being completed)
  local expected=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _plimora_cli
  local actual=""
  [ "${#COMPREPLY[@]}" -gt 0 ] && actual=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [ "$actual" != "$expected" ]; then
    echo "FAIL [$*]: expected '$expected', got '$actual'"
    failures=$((failures + 1))
  fi
}

check "ledger " plimora-cli le
check "judge " plimora-cli ledger j
check "import " plimora-cli --db x.dat db im
check "update " plimora-cli help db u
check "--payouts " plimora-cli ledger judge --json --pay
check "--json " plimora-cli ledger judge --j
check "straight " plimora-cli generate --bet st
check "month year " plimora-cli ledger summary --by ""
check "" plimora-cli db list --last ""
check "a.plm b.csv sub " plimora-cli show ""
check "a.plm b.csv c.txt sub " plimora-cli ledger judge --payouts ""
check "a.plm " plimora-cli ledger add a

[ "$failures" -eq 0 ] && echo "bash completion: all checks passed"
exit "$failures"
