#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Plimora desktop application.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
exec "$here/build/src/gui/plimora" "$@"
