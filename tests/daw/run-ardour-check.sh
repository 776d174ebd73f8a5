#!/usr/bin/env bash
# Runs the built VST3 in a real DAW: Ardour, headless through ardour7-lua with the Dummy backend,
# as a new user with HOME in a temporary folder. Scans the plug-in, records a few notes on a MIDI
# track through it and exports them, then saves the session with a factory program edited on top,
# reopens it twice and checks that the edit came back and that every export of it is the same.
# Usage: run-ardour-check.sh <QUILLOX.vst3 bundle>
# DAW_CHECK_KEEP=1 keeps the temporary folder (sessions, exports, logs) for a look afterwards.
set -uo pipefail

bundle="${1:?usage: $0 <QUILLOX.vst3 bundle>}"
here="$(cd "$(dirname "$0")" && pwd)"
ardour_lib="${ARDOUR_LIB:-/usr/lib/ardour7}"
step_seconds="${DAW_CHECK_STEP_SECONDS:-120}"   # each Ardour run takes a few seconds

fail() { echo "test-daw: FAIL: $*" >&2; exit 1; }

[ -d "$bundle" ] || fail "no VST3 bundle at $bundle (build it first)"
command -v ardour7-lua >/dev/null || fail "ardour7-lua not found (install Debian's ardour)"
[ -x "$ardour_lib/ardour-vst3-scanner" ] || fail "no ardour-vst3-scanner in $ardour_lib"

work="$(mktemp -d -t quillox-daw.XXXXXX)"
if [ "${DAW_CHECK_KEEP:-0}" = 1 ]; then
  trap 'echo "test-daw: files kept in $work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
export HOME="$work/home"
sessions="$work/session"
exports="$work/export"
logs="$work/logs"
mkdir -p "$HOME/.vst3" "$HOME/.config/ardour7/export" "$exports" "$logs"

# Ardour's scan cache compares file times to the second: a copy with a fresh time can be skipped.
cp -a "$bundle" "$HOME/.vst3/"
cp "$here/float-wav.format" "$here/float-wav.preset" "$HOME/.config/ardour7/export/"

# Runs one step under a time limit; its output goes to a log, its verdict lines to the console.
run_step() {
  local label="$1"; shift
  local log="$logs/$label.log"
  echo "== $label"
  timeout --kill-after=10 "$step_seconds" "$@" >"$log" 2>&1
  local status=$?
  grep -E '^(ok|FAIL|Error)' "$log" | sed 's/^Error: //'
  case $status in
    0) return 0 ;;
    1) ;;  # a failed check, already printed
    124|137) echo "test-daw: $label did not finish within $step_seconds s" >&2 ;;
    *) echo "test-daw: $label ended with status $status; last lines of its log:" >&2
       tail -n 15 "$log" >&2 ;;
  esac
  return 1
}

lua_step() {
  local label="$1" script="$2"; shift 2
  run_step "$label" ardour7-lua "$here/$script" "$here" "$@"
}

# The scanner Ardour itself runs for a new VST3; it writes the cache the session reads.
run_step scan env LD_LIBRARY_PATH="$ardour_lib" "$ardour_lib/ardour-vst3-scanner" -q \
  "$HOME/.vst3/$(basename "$bundle")" || fail "Ardour's VST3 scanner could not index the plug-in"

lua_step record record_session.lua "$sessions" "$exports" || fail "recording and editing the session"

failures=0
check() {
  python3 "$here/wav_check.py" "$@" || failures=$((failures + 1))
}

cd "$exports"
check audible default.wav
check audible program.wav
check audible edited.wav
check differ default.wav program.wav
check differ program.wav edited.wav

# Two fresh Ardour runs, each reopening the saved session and exporting it twice.
for run in 1 2; do
  lua_step "reload-$run" reload_session.lua "$sessions" "$exports" "reload$run" || failures=$((failures + 1))
done
if [ -f reload1-a.wav ]; then
  check audible reload1-a.wav
  check nearer reload1-a.wav edited.wav program.wav   # the edit on top of the program survived
  for other in reload1-b reload2-a reload2-b; do
    [ -f "$other.wav" ] && check same reload1-a.wav "$other.wav"
  done
fi

[ "$failures" -eq 0 ] || fail "$failures check(s) failed"
echo "test-daw: passed"
