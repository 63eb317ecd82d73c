#!/usr/bin/env bash
# Whether the program's memory stays flat over a long study session. Plays a learner's session in
# a shorter scripted form on the program under Xvfb with a window manager: talk starts, round
# trips "词汇管理" <-> "主页" with a video talk loaded, look-ups in the reading view and word-pane
# opens, cycle after cycle. After every cycle the program reports its resident memory, open
# descriptors and threads; the growth after the warm-up cycles is fitted by least squares and
# printed per cycle and per hour. One "session" cycle holds what the learner did in three minutes of
# a recorded half-hour session (two talk starts, two round trips, 18 look-ups, two pane opens), so
# 20 cycles are an hour at the learner's pace. The floor, libvlc alone starting the same video
# talks in turn through the same callbacks (with the C library's allocator as it comes, untuned),
# runs in the same call for as many talk starts.
#
# Builds the programs into build-rel/ (or $QUILL_BUILD_DIR) as a Release build (or
# $QUILL_BUILD_TYPE), writes a sample program folder into a temporary folder and puts a 60 s H.264
# video in place of every video talk.
#
# Usage: bench/memory_soak.sh [--activity session|views|starts|lookups] [--cycles N] [--warmup N]
#                             [--cpus LIST] [-- CONFIGURE OPTIONS]
#   --activity runs one activity alone (one round trip, one talk start, or 18 look-ups and two pane
#   opens a cycle); --cpus pins the programs to those cores (taskset list, e.g. 0-5).
# $QUILL_SOAK_WRAPPER, when set, is a command the program runs under (e.g. "heaptrack -o FILE"),
# and $QUILL_SOAK_KEEP a folder that keeps the program's output.
set -euo pipefail
cd "$(dirname "$0")/.."

activity=session
cycles=30
warmup=5
cpus=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --activity) activity=$2; shift 2 ;;
    --cycles) cycles=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--activity A] [--cycles N] [--warmup N] [--cpus LIST] [-- CONFIGURE OPTIONS]" >&2
       exit 2 ;;
    esac
done
((cycles > warmup + 2)) || { echo "--cycles must exceed --warmup by three or more" >&2; exit 2; }
for tool in Xvfb openbox ffmpeg; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

build=${QUILL_BUILD_DIR:-build-rel}
QUILL_BUILD_DIR=$build \
    QUILL_TARGETS="quill-sampledata quill-soakbench-program quill-soakbench-bare" \
    scripts/build -DCMAKE_BUILD_TYPE="${QUILL_BUILD_TYPE:-Release}" -DQUILL_BENCH=ON "$@" >/dev/null
build=$PWD/$build

work=$(mktemp -d "${TMPDIR:-/tmp}/quill-soak.XXXXXX")
xvfb="" wm=""
cleanup() {
    [[ -z "$wm" ]] || kill "$wm" 2>/dev/null || true
    [[ -z "$xvfb" ]] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
"$build/tools/quill-sampledata" "$work/demo" >/dev/null
# 848 x 480 is a whole number of 16-pixel blocks each way, so no converter crops.
ffmpeg -nostdin -y -loglevel error -f lavfi -i "testsrc2=s=848x480:r=30" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100" -t 60 -c:v libx264 -preset veryfast \
    -pix_fmt yuv420p -c:a aac -b:a 64k "$work/talk.mp4"
videos=()
for talk in "$work"/demo/Playlist/*.mp4; do
    cp "$work/talk.mp4" "$talk"
    [[ ! -f "${talk%.mp4}.script" && ! -f "${talk%-480p.mp4}.script" ]] || videos+=("$talk")
done

export QUILLMERE_PROGRAM_DIR=$work/demo
# Sound goes to ALSA's null device, so nothing waits for a missing sound card.
printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$work/asound.conf"
export ALSA_CONFIG_PATH=$work/asound.conf

# A display of our own, with a window manager, as on a desktop.
for ((n = 90; n < 190; ++n)); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break
done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:$n QT_QPA_PLATFORM=xcb
for ((i = 0; i < 50; ++i)); do
    [[ -e /tmp/.X11-unix/X$n ]] && break
    sleep 0.1
done
openbox >/dev/null 2>&1 &
wm=$!

pin=()
[[ -z "$cpus" ]] || pin=(taskset -c "$cpus")

# Fits "sample CYCLE SECONDS RSS_KB FDS THREADS" lines after the warm-up: prints the growth per
# cycle and per hour of the run, and the ranges of descriptors and threads.
fit() {
    awk -v warmup="$warmup" -v perhour="$1" '
        $1 == "sample" && $2 > warmup {
            n++; x = $2; y = $4 / 1024; t = $3
            sx += x; sy += y; sxx += x * x; sxy += x * y
            if (n == 1) { x0 = x; t0 = t; y0 = y }
            x1 = x; t1 = t; y1 = y
            fmin = (n == 1 || $5 < fmin) ? $5 : fmin; fmax = ($5 > fmax) ? $5 : fmax
            tmin = (n == 1 || $6 < tmin) ? $6 : tmin; tmax = ($6 > tmax) ? $6 : tmax
        }
        END {
            if (n < 3) { print "too few samples after the warm-up"; exit 1 }
            slope = (n * sxy - sx * sy) / (n * sxx - sx * sx)
            printf "resident %.1f MB after the warm-up, %.1f MB at the end; growth %.3f MB a cycle",
                y0, y1, slope
            if (perhour > 0)
                printf ", %.1f MB an hour at the learner'"'"'s pace", slope * perhour
            printf " (%.1f MB an hour of this run)\n", slope * (x1 - x0) / ((t1 - t0) / 3600)
            printf "descriptors %d-%d, threads %d-%d\n", fmin, fmax, tmin, tmax
        }'
}

echo "program: $activity, $cycles cycles, the first $warmup a warm-up"
status=0
wrapper=()
[[ -z "${QUILL_SOAK_WRAPPER:-}" ]] || read -r -a wrapper <<<"$QUILL_SOAK_WRAPPER"
(cd "$work/demo" && "${pin[@]}" "${wrapper[@]}" "$build/bench/soak/quill-soakbench-program" \
    "$activity:$cycles") >"$work/program.log" 2>"$work/program.err" || status=$?
[[ -z "${QUILL_SOAK_KEEP:-}" ]] || cp "$work"/program.* "$QUILL_SOAK_KEEP/"
grep -E '^(sample|timeout)' "$work/program.log" || true
if [[ $status -ne 0 ]] || ! grep -q '^done' "$work/program.log"; then
    echo "the program did not finish its session (exit code $status); its errors:" >&2
    tail -20 "$work/program.err" >&2
    exit 1
fi
perhour=0
[[ "$activity" != session ]] || perhour=20
fit "$perhour" <"$work/program.log"

starts=$cycles
[[ "$activity" != session ]] || starts=$((cycles * 2))
echo "floor: libvlc alone, $starts talk starts"
(cd "$work/demo" && "${pin[@]}" "$build/bench/soak/quill-soakbench-bare" "$starts" "${videos[@]}") \
    >"$work/bare.log" 2>"$work/bare.err" || { tail -20 "$work/bare.err" >&2; exit 1; }
[[ "$activity" != session ]] || warmup=$((warmup * 2))
fit 0 <"$work/bare.log"
