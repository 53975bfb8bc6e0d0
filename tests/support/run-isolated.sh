#!/usr/bin/env bash
# Runs a test program with private home, configuration, data and runtime
# folders and the offscreen Qt platform, removing the folders afterwards.
set -uo pipefail
scratch="$(mktemp -d "${TMPDIR:-/tmp}/corvale-test.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM="${CORVALE_TEST_QPA:-offscreen}"
export CORVALE_TEST_SCRATCH="$scratch"
cd "$scratch"
"$@"
