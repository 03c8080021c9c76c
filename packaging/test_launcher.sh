#!/bin/sh
# Installs the game into a scratch prefix and checks its launcher: the program runs in the
# player's configuration folder, finds its read-me beside itself, gets the arguments unchanged,
# and nothing in the environment changes which program runs or where.
# Usage: test_launcher.sh CMAKE BUILD_DIR WORK_DIR LAUNCHER_DIR PROGRAM_DIR
set -eu
cmake=$1 build=$2 work=$3 launcher_dir=$4 program_dir=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
expect() { # what, got, wanted
    [ "$2" = "$3" ] || fail "$1: got '$2', wanted '$3'"
}

rm -rf -- "$work"
mkdir -p -- "$work"
work=$(cd -- "$work" && pwd -P)
# A blank and a quote in the prefix: the launcher must take the program's path literally.
prefix="$work/it's installed"
"$cmake" --install "$build" --prefix "$prefix" --component game >/dev/null
launcher="$prefix/$launcher_dir/ujo"
program="$prefix/$program_dir/ujo"
[ -x "$launcher" ] || fail "no launcher at $launcher"
[ -x "$program" ] || fail "no program at $program"
[ -f "$prefix/$program_dir/readme.txt" ] || fail "no readme.txt beside the program"
home="$work/home"
mkdir -p -- "$home"

# The real program, started from another folder: the launcher's process becomes the program,
# running in ~/.config/ujo, so the read-me is found beside /proc/PID/exe.
(cd / && exec env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$launcher" \
    >"$work/program.log" 2>&1) &
pid=$!
tries=0
while [ "$(readlink "/proc/$pid/exe" 2>/dev/null || true)" != "$program" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then
        cat "$work/program.log" >&2
        fail "the launcher did not start $program"
    fi
    sleep 0.05
done
cwd=$(readlink "/proc/$pid/cwd")
kill "$pid"
wait "$pid" || true
expect "working folder" "$cwd" "$home/.config/ujo"
expect "folder mode" "$(stat -c %a "$home/.config/ujo")" 700
expect "configuration home mode" "$(stat -c %a "$home/.config")" 700

# From here a stand-in program reports where it runs and what it was given.
cat >"$program" <<'STUB'
#!/bin/sh
pwd -P
umask
for arg in "$@"; do printf '<%s>\n' "$arg"; done
STUB
run() { # environment assignments for env -i, then the launcher runs from /
    # shellcheck disable=SC2016 # the argument is shell syntax the program must get unexpanded
    (cd / && env -i PATH=/usr/bin:/bin "$@" "$launcher" 'two words' '$(false)')
}
# The program gets the player's umask, not the launcher's stricter one for its folders.
args="$(umask)
<two words>
<\$(false)>"

expect "XDG_CONFIG_HOME unset" "$(run HOME="$home")" "$home/.config/ujo
$args"
expect "XDG_CONFIG_HOME empty" "$(run HOME="$home" XDG_CONFIG_HOME=)" "$home/.config/ujo
$args"
expect "relative XDG_CONFIG_HOME" "$(run HOME="$home" XDG_CONFIG_HOME=conf)" "$home/.config/ujo
$args"
odd="$work/conf \$(touch \"$work/ran\") 'x'"
expect "XDG_CONFIG_HOME with shell syntax" "$(run HOME="$home" XDG_CONFIG_HOME="$odd")" "$odd/ujo
$args"
[ ! -e "$work/ran" ] || fail "text from XDG_CONFIG_HOME was run"

# A fake ujo first on the PATH changes nothing.
mkdir -p -- "$work/fake"
printf '#!/bin/sh\necho fake\n' >"$work/fake/ujo"
chmod +x "$work/fake/ujo"
got=$(cd / && env -i PATH="$work/fake:/usr/bin:/bin" HOME="$home" "$launcher")
expect "PATH with another ujo" "$got" "$home/.config/ujo
$(umask)"

# Without HOME or XDG_CONFIG_HOME there is no settings folder: an error, and nothing runs.
if got=$(run 2>"$work/error.log"); then fail "ran without HOME"; fi
expect "output without HOME" "$got" ""
grep -q "HOME" "$work/error.log" || fail "no message without HOME"

# A file where the folder should be: an error, and nothing runs.
touch "$work/blocked"
if got=$(run HOME="$home" XDG_CONFIG_HOME="$work/blocked" 2>/dev/null); then
    fail "ran without its folder"
fi
expect "output without its folder" "$got" ""

rm -rf -- "$work"
echo "launcher: all checks passed"
