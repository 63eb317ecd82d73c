#!/usr/bin/env bash
# Compares the CPU time of the program playing a video talk in a real window with libvlc alone
# playing the same file into memory through the same callbacks (same chroma, planar YUV, same
# instance options, same subtitle file), converted by the same scaler to the size the picture
# has in the program's window: the difference is what the program spends putting frames on the
# screen and running its window.
#
# Builds the programs into build-rel/ (or $QUILL_BUILD_DIR) as a Release build (or
# $QUILL_BUILD_TYPE), writes a sample program folder into a temporary folder, makes a 30 s H.264
# video with ffmpeg and puts it in place of every video talk. The program runs on its own X
# server (Xvfb, 1280 x 800) with a window manager (openbox), so its main window is maximised as
# a learner has it and the player pane has its own size; --offscreen runs it offscreen instead.
# Then, RUNS times in turn, the program double-clicks its first talk and libvlc plays the video
# into a surface of the picture's size in the program's video window, with the subtitle file the
# program shows; each is measured from its first frame for SECONDS. Prints every run (with the
# share of the program's user-interface thread), the medians, the median of the runs' ratios,
# and the libvlc error lines of a converter chain that could not be made.
#
# Usage: bench/video_cpu.sh [--runs N] [--seconds S] [--cpus LIST] [--offscreen]
#                           [-- CONFIGURE OPTIONS]
#   --cpus pins both programs to those cores (taskset list, e.g. 2,3); the X server and the
#   window manager stay on the cores the script runs on.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
seconds=20
cpus=""
platform=xcb
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --offscreen) platform=offscreen; shift ;;
    --) shift; break ;;
    *) echo "usage: $0 [--runs N] [--seconds S] [--cpus LIST] [--offscreen] [-- CONFIGURE OPTIONS]" >&2; exit 2 ;;
    esac
done
if [[ $platform == xcb ]]; then
    for tool in Xvfb openbox xprop; do
        command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps" >&2; exit 1; }
    done
fi

build=${QUILL_BUILD_DIR:-build-rel}
QUILL_BUILD_DIR=$build \
    QUILL_TARGETS="quill-sampledata quill-videobench-bare quill-videobench-program" \
    scripts/build -DCMAKE_BUILD_TYPE="${QUILL_BUILD_TYPE:-Release}" -DQUILL_BENCH=ON "$@" >/dev/null
build=$PWD/$build

work=$(mktemp -d "${TMPDIR:-/tmp}/quill-videocpu.XXXXXX")
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
"$build/tools/quill-sampledata" "$work/demo" >/dev/null
# 848 x 480 is a whole number of 16-pixel blocks each way, so no converter crops.
ffmpeg -nostdin -y -loglevel error -f lavfi -i "testsrc2=s=848x480:r=30" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100" -t 30 -c:v libx264 -preset veryfast \
    -pix_fmt yuv420p -c:a aac -b:a 64k "$work/talk.mp4"
for talk in "$work"/demo/Playlist/*.mp4; do
    cp "$work/talk.mp4" "$talk"
done

# The program folder is the sample one; sound goes to ALSA's null device in both, so neither
# spends its time retrying a missing sound card.
export QUILLMERE_PROGRAM_DIR=$work/demo
export QT_QPA_PLATFORM=$platform
if [[ $platform == xcb ]]; then
    # A display of its own; Xvfb writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    started+=($!)
    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    [[ -s "$work/display" ]] || { echo "Xvfb did not start within 10 s" >&2; exit 1; }
    export DISPLAY=:$(head -1 "$work/display")
    openbox >/dev/null 2>&1 &
    started+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" \
        || { echo "openbox did not manage the display within 10 s" >&2; exit 1; }
fi
printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$work/asound.conf"
export ALSA_CONFIG_PATH=$work/asound.conf
pin=()
[[ -z "$cpus" ]] || pin=(taskset -c "$cpus")
# Runs a program from the program folder, its whole output kept in the given log.
run_in_folder() {
    local log=$1
    shift
    (cd "$work/demo" && "${pin[@]}" "$@") >"$log" 2>&1 || true
}
# The "cpu" figure of a log ("SECONDS FRAMES"), the program's "ui" thread's share of it and its
# "window" size ("WxH").
cpu_of() { sed -n 's/^cpu \([0-9.]*\) frames \([0-9]*\)$/\1 \2/p' "$1"; }
ui_of() { sed -n 's/^ui \([0-9.]*\)$/\1/p' "$1"; }
window_of() { sed -n 's/^window \([0-9]*\) \([0-9]*\)$/\1x\2/p' "$1"; }
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

program_cpu=()
bare_cpu=()
ratios=()
converter_errors=0
for ((i = 1; i <= runs; ++i)); do
    run_in_folder "$work/program.log" "$build/bench/video/quill-videobench-program" "$seconds"
    read -r cpu frames < <(cpu_of "$work/program.log") || true
    window=$(window_of "$work/program.log")
    [[ -n "${cpu:-}" && -n "$window" ]] || { echo "the program did not play; its output:" >&2; cat "$work/program.log" >&2; exit 1; }
    echo "run $i: program  cpu ${cpu}s  frames $frames  (user-interface thread $(ui_of "$work/program.log")s; video window $window, $platform)"
    program_cpu+=("$cpu")
    converter_errors=$((converter_errors + $(grep -c "Failed to create video converter" "$work/program.log" || true)))

    # The program shows the file with both languages unless told otherwise.
    subtitle=$(ls -t "$work"/demo/AppData/Temp/Script/Both*.ass 2>/dev/null | head -1 || true)
    program=$cpu
    run_in_folder "$work/bare.log" "$build/bench/video/quill-videobench-bare" --window "$window" \
        "$work/talk.mp4" "$seconds" ${subtitle:+"$subtitle"}
    read -r cpu frames < <(cpu_of "$work/bare.log") || true
    [[ -n "${cpu:-}" ]] || { echo "libvlc did not play; its output:" >&2; cat "$work/bare.log" >&2; exit 1; }
    echo "run $i: libvlc   cpu ${cpu}s  frames $frames  (picture fitted to $window${subtitle:+, subtitles $(basename "$subtitle")})"
    bare_cpu+=("$cpu")
    ratios+=("$(awk -v p="$program" -v b="$cpu" 'BEGIN { printf "%.4f", p / b }')")
done

program=$(printf '%s\n' "${program_cpu[@]}" | median)
bare=$(printf '%s\n' "${bare_cpu[@]}" | median)
ratio=$(printf '%s\n' "${ratios[@]}" | median)
echo "median over ${seconds}s: program ${program}s, libvlc ${bare}s; median of the runs' ratios $(awk -v r="$ratio" 'BEGIN { printf "%.2f", r }')"
echo "\"Failed to create video converter\" lines in the program's output: $converter_errors"
