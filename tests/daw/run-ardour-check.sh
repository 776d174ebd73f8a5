#!/usr/bin/env bash
# Runs the built VST3 in a real DAW: Ardour, headless through ardour7-lua with the Dummy backend,
# as a new user with HOME in a temporary folder. Scans the plug-in, records a few notes on a MIDI
# track through it, saves the session plain, with factory program 5 and with an edit on top of the
# program, then checks that each renders audibly, that the edit survives reopening (in the host's
# view and in the sound) and that every render of the edited session is the same, sample for sample.
# A second snapshot plays factory program 38 with the robot timing "Sing early", which reports a
# latency, its first note at the session's first sample; it is exported by several fresh processes
# after different idle times, and every export must be the same, sample for sample.
# Usage: run-ardour-check.sh <QUILLOX.vst3 bundle>
# DAW_CHECK_KEEP=1 keeps the temporary folder (session, exports, logs) for a look afterwards.
set -uo pipefail

bundle="${1:?usage: $0 <QUILLOX.vst3 bundle>}"
here="$(cd "$(dirname "$0")" && pwd)"
ardour_lib="${ARDOUR_LIB:-/usr/lib/ardour7}"
step_seconds="${DAW_CHECK_STEP_SECONDS:-120}"   # each Ardour run takes a few seconds
# Ardour 7.3's export itself now and then corrupts its heap and dies, also with an empty session
# and with none of this plug-in loaded; a run that dies of a signal is made again, and said so.
attempts=5

fail() { echo "test-daw: FAIL: $*" >&2; exit 1; }

[ -d "$bundle" ] || fail "no VST3 bundle at $bundle (build it first)"
for tool in ardour7-lua ardour7-export python3; do
  command -v "$tool" >/dev/null || fail "$tool not found (scripts/install-deps.sh --daw installs it)"
done
[ -x "$ardour_lib/ardour-vst3-scanner" ] || fail "no ardour-vst3-scanner in $ardour_lib"

work="$(mktemp -d -t quillox-daw.XXXXXX)"
if [ "${DAW_CHECK_KEEP:-0}" = 1 ]; then
  trap 'echo "test-daw: files kept in $work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
export HOME="$work/home"
session="$work/session"
exports="$work/export"
logs="$work/logs"
mkdir -p "$HOME/.vst3" "$HOME/.config/ardour7/export" "$exports" "$logs"

# Ardour's scan cache compares file times to the second: a copy with a fresh time can be skipped.
cp -a "$bundle" "$HOME/.vst3/"
cp "$here/float-wav.format" "$here/float-wav.preset" "$HOME/.config/ardour7/export/"

reruns=0

# Runs one step under a time limit; its output goes to a log, its verdict lines to the console.
run_step() {
  local label="$1"; shift
  local log="$logs/$label.log" status attempt
  echo "== $label"
  for attempt in $(seq "$attempts"); do
    timeout --kill-after=10 "$step_seconds" "$@" >"$log" 2>&1
    status=$?
    [ "$status" -gt 128 ] && [ "$status" -ne 137 ] || break
    reruns=$((reruns + 1))
    echo "test-daw: Ardour died of signal $((status - 128)) in $label (attempt $attempt of $attempts); log tail:" >&2
    grep -v "^\[ERROR\]: Ignored format" "$log" | tail -n 4 >&2
  done
  grep -E '^(ok|FAIL|Error|\* Writing)' "$log" | sed 's/^Error: //'
  case $status in
    0) return 0 ;;
    1) ;;  # a failed check, already printed
    124|137) echo "test-daw: $label did not finish within $step_seconds s" >&2 ;;
    *) echo "test-daw: $label ended with status $status; last lines of its log:" >&2
       tail -n 15 "$log" >&2 ;;
  esac
  return 1
}

# Ardour's own session exporter: opens a snapshot in a fresh process and renders its range.
render() {
  local snapshot="$1" name="$2"
  run_step "render-$name" ardour7-export -b float -o "$exports/$name.wav" "$session" "$snapshot"
}

# The scanner Ardour itself runs for a new VST3; it writes the cache the session reads.
run_step scan env LD_LIBRARY_PATH="$ardour_lib" "$ardour_lib/ardour-vst3-scanner" -q \
  "$HOME/.vst3/$(basename "$bundle")" || fail "Ardour's VST3 scanner could not index the plug-in"

run_step record sh -c 'rm -rf "$2" && exec ardour7-lua "$1/record_session.lua" "$1" "$2"' _ "$here" "$session" ||
  fail "recording and editing the session"
run_step sing-early ardour7-lua "$here/sing_early_session.lua" "$here" "$session" ||
  fail "making the \"Sing early\" snapshot"

failures=0
check() {
  python3 "$here/wav_check.py" "$@" || failures=$((failures + 1))
}

cd "$exports"
render default default || fail "rendering the plain session"
render program program || fail "rendering the session with the program"
# How far a fresh process gets before the host restores the session varies from run to run, so
# the edited session is rendered by several.
fresh_renders=6
for run in $(seq "$fresh_renders"); do
  render check "edited-$run" || failures=$((failures + 1))
done
# The "Sing early" snapshot, each export in a fresh process after its own idle time (seconds).
sing_early_idles=(0 0.7 1.6 2.9 4)
for run in "${!sing_early_idles[@]}"; do
  run_step "render-sing-early-$((run + 1))" ardour7-lua "$here/export_after_idle.lua" "$here" "$session" sing-early \
    "$exports" "sing-early-$((run + 1))" "${sing_early_idles[$run]}" || failures=$((failures + 1))
done
run_step hear ardour7-lua "$here/hear_edit.lua" "$here" "$session" "$exports" ||
  fail "rendering the program and the edit before saving"
run_step reopen ardour7-lua "$here/reload_session.lua" "$here" "$session" "$exports" reopened ||
  failures=$((failures + 1))

check audible default.wav
check audible program.wav
check differ default.wav program.wav               # the host's program change took effect
check differ heard-program.wav heard-edited.wav    # and so did the edit on top of it
[ -f edited-1.wav ] && check audible edited-1.wav
# Reopened, the session sounds as the edit did before saving, not as the bare program (a fresh
# process renders its first blocks apart from a running one, so both references come from one).
[ -f reopened-a.wav ] && check nearer reopened-a.wav heard-edited.wav heard-program.wav
# Every render of the reopened session is the same: fresh instances, and twice from one.
for run in $(seq 2 "$fresh_renders"); do
  [ -f edited-1.wav ] && [ -f "edited-$run.wav" ] && check same edited-1.wav "edited-$run.wav"
done
[ -f reopened-a.wav ] && [ -f reopened-b.wav ] && check same reopened-a.wav reopened-b.wav
# The song whose first note sounds at its start, behind the latency, renders the same whatever the idle.
[ -f sing-early-1.wav ] && check audible sing-early-1.wav
for run in $(seq 2 "${#sing_early_idles[@]}"); do
  [ -f sing-early-1.wav ] && [ -f "sing-early-$run.wav" ] && check same sing-early-1.wav "sing-early-$run.wav"
done

[ "$reruns" -eq 0 ] || echo "test-daw: Ardour died $reruns time(s) and was run again"
[ "$failures" -eq 0 ] || fail "$failures check(s) failed"
echo "test-daw: passed"
