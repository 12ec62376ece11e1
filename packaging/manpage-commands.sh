#!/bin/sh
# Writes help2man's include file for plimora-cli: a COMMANDS section holding the program's own
# help of every command and subcommand, so the manual says exactly what --help says.
# Usage: manpage-commands.sh PLIMORA-CLI OUT
set -eu
cli=$1 out=$2
# Lines of a help text that roff would take as requests (a leading . or ') are escaped.
roff() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }
# The names listed under a "Commands:" or "Subcommands:" heading.
names() { sed -n "/^$1:\$/,/^\$/p" | awk '/^  [a-z]/ { print $1 }'; }
{
  echo "[COMMANDS]"
  for command in $("$cli" --help | names Commands); do
    echo ".SS $command"
    echo ".nf"
    "$cli" help "$command" | roff
    echo ".fi"
    for sub in $("$cli" help "$command" | names Subcommands); do
      echo ".SS $command $sub"
      echo ".nf"
      "$cli" help "$command" "$sub" | roff
      echo ".fi"
    done
  done
  echo "[SEE ALSO]"
  echo "plimora(1). The full reference with examples: /usr/share/doc/plimora/cli.md."
} > "$out"
