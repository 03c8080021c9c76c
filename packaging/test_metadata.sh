#!/bin/sh
# The desktop entry and the AppStream metadata pass their validators without a remark (the
# metadata may have pedantic hints only).
# Usage: test_metadata.sh DESKTOP_FILE_VALIDATE APPSTREAMCLI DESKTOP_FILE METAINFO_FILE
set -eu
desktop_file_validate=$1 appstreamcli=$2 desktop=$3 metainfo=$4

out=$("$desktop_file_validate" "$desktop" 2>&1) || { echo "$out"; exit 1; }
if [ -n "$out" ]; then
    echo "$out"
    exit 1
fi
"$appstreamcli" validate --no-net --strict --pedantic "$metainfo"
