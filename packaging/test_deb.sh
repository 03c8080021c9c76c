#!/bin/sh
# Builds the Debian packages with cpack and runs lintian on them: no error or warning may remain
# (information tags are printed; see the README for those that stay).
# Usage: test_deb.sh CPACK CPACK_CONFIG WORK_DIR LINTIAN
set -eu
cpack=$1 config=$2 work=$3 lintian=$4

rm -rf -- "$work"
mkdir -p -- "$work"
"$cpack" -G DEB --config "$config" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}
set -- "$work"/*.deb
[ "$#" -eq 2 ] || { echo "expected two packages, got: $*"; exit 1; }
for deb in "$@"; do
    dpkg-deb --field "$deb" Package Version Depends
    # The package's version is the latest changelog entry's.
    package=$(dpkg-deb --field "$deb" Package)
    version=$(dpkg-deb --field "$deb" Version)
    entry=$(dpkg-deb --fsys-tarfile "$deb" |
        tar -xO "./usr/share/doc/$package/changelog.Debian.gz" | gzip -dc | head -n 1)
    case $entry in
    "ujo ($version) "*) ;;
    *)
        echo "FAIL: $package $version, but its changelog starts: $entry"
        exit 1
        ;;
    esac
done
rc=0
out=$("$lintian" --display-info --pedantic --tag-display-limit 0 "$@" 2>&1) || rc=$?
echo "$out"
if [ "$rc" -ne 0 ] || echo "$out" | grep -q '^[EW]: '; then
    echo "FAIL: lintian reports errors or warnings (status $rc)"
    exit 1
fi
