#!/usr/bin/env bash
# Compares the CPU time of the program playing a video talk with libvlc alone playing the same
# file into memory through the same callbacks (same chroma, same size, same instance options).
#
# Builds the programs into build-rel/ (or $QUILL_BUILD_DIR) as a Release build (or
# $QUILL_BUILD_TYPE), writes a sample program
# folder into a temporary folder, makes a 30 s H.264 video with ffmpeg and puts it in place of
# every video talk. Then, RUNS times in turn, the program (offscreen) double-clicks its first talk
# and libvlc plays the video with the subtitle file the program shows; each is measured
# from its first frame for SECONDS. Prints every run, the medians, their ratio, and the libvlc
# error lines of a converter chain that could not be made.
#
# Usage: bench/video_cpu.sh [--runs N] [--seconds S] [--cpus LIST] [-- CONFIGURE OPTIONS]
#   --cpus pins both programs to those cores (taskset list, e.g. 2,3).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
seconds=20
cpus=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--runs N] [--seconds S] [--cpus LIST] [-- CONFIGURE OPTIONS]" >&2; exit 2 ;;
    esac
done

build=${QUILL_BUILD_DIR:-build-rel}
QUILL_BUILD_DIR=$build \
    QUILL_TARGETS="quill-sampledata quill-videobench-bare quill-videobench-program" \
    scripts/build -DCMAKE_BUILD_TYPE="${QUILL_BUILD_TYPE:-Release}" -DQUILL_BENCH=ON "$@" >/dev/null
build=$PWD/$build

work=$(mktemp -d "${TMPDIR:-/tmp}/quill-videocpu.XXXXXX")
trap 'rm -rf "$work"' EXIT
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
printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$work/asound.conf"
export ALSA_CONFIG_PATH=$work/asound.conf
pin=()
[[ -z "$cpus" ]] || pin=(taskset -c "$cpus")
# Prints the "cpu" figure of a run; its whole output is kept in the given log.
measure() {
    local log=$1
    shift
    (cd "$work/demo" && "${pin[@]}" "$@") >"$log" 2>&1 || true
    sed -n 's/^cpu \([0-9.]*\) frames \([0-9]*\)$/\1 \2/p' "$log"
}
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

program_cpu=()
bare_cpu=()
converter_errors=0
for ((i = 1; i <= runs; ++i)); do
    read -r cpu frames < <(QT_QPA_PLATFORM=offscreen measure "$work/program.log" \
        "$build/bench/video/quill-videobench-program" "$seconds") || true
    [[ -n "${cpu:-}" ]] || { echo "the program did not play; its output:" >&2; cat "$work/program.log" >&2; exit 1; }
    echo "run $i: program  cpu ${cpu}s  frames $frames"
    program_cpu+=("$cpu")
    converter_errors=$((converter_errors + $(grep -c "Failed to create video converter" "$work/program.log" || true)))

    # The program shows the file with both languages unless told otherwise.
    subtitle=$(ls -t "$work"/demo/AppData/Temp/Script/Both*.ass 2>/dev/null | head -1 || true)
    read -r cpu frames < <(measure "$work/bare.log" "$build/bench/video/quill-videobench-bare" \
        "$work/talk.mp4" "$seconds" ${subtitle:+"$subtitle"}) || true
    [[ -n "${cpu:-}" ]] || { echo "libvlc did not play; its output:" >&2; cat "$work/bare.log" >&2; exit 1; }
    echo "run $i: libvlc   cpu ${cpu}s  frames $frames${subtitle:+  (subtitles $(basename "$subtitle"))}"
    bare_cpu+=("$cpu")
done

program=$(printf '%s\n' "${program_cpu[@]}" | median)
bare=$(printf '%s\n' "${bare_cpu[@]}" | median)
echo "median over ${seconds}s: program ${program}s, libvlc ${bare}s, ratio $(awk -v p="$program" -v b="$bare" 'BEGIN { printf "%.2f", p / b }')"
echo "\"Failed to create video converter\" lines in the program's output: $converter_errors"
