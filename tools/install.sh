#!/usr/bin/env bash
# Lays out the lobby installation in this road's Wine prefix from this road's build
# (tests/peers/lobby/install.py): mefa.ini, the test lobby, Roomdeck.ini, the card
# pictures, the Share folder and the client's folder with fresh keys in dorq.ini.
# The client is this build's dorq.exe. Extra arguments go to install.py, e.g. --allow 127.0.0.1:8080,
# --control 127.0.0.1:PORT --lobby-name NAME, --keep-keys. Build first (tools/test.sh).
set -euo pipefail
source "$(dirname "$0")/env.sh"
ensure_prefix
b=$build_run
exec /usr/bin/python3 "$top/tests/peers/lobby/install.py" --prefix "$WINEPREFIX" \
  --lobby-exe "$b/tests/peers/lobby/Roomdeck.exe" --cardres "$b/platform/cardres/qdcardres.dll" \
  --share "$b/platform/share/pictures" --client "$b/client/dorq.exe" --client-file "$b/tests/peers/lobby/FakeClient.exe" "$@"
