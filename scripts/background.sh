# shellcheck shell=bash
# Sourced by the scripts that run a build beside their tests.

# start_background LOG COMMAND...: runs the command at the lowest priority, so that it takes only
# the processor time the foreground's work leaves idle, with its output in LOG. It runs in its own
# session, so that the script's exit, on a failure or an interrupt, ends it whole.
start_background() {
    background_log=$1
    shift
    mkdir -p "$(dirname "$background_log")"
    background_start=$SECONDS
    # Linux shares the processor between sessions first (autogroups), so the new session is
    # lowered as a whole; a priority within it alone would leave it an equal share.
    # shellcheck disable=SC2016
    setsid bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null || true; exec nice -n 19 "$@"' \
        background "$@" >"$background_log" 2>&1 &
    background=$!
    trap 'kill -- -$background 2>/dev/null || true' EXIT
    trap 'exit 1' INT TERM
}

# finish_background WHAT: waits for the command, fails with the end of its log if it failed, and
# says how long it took and how long it was waited for.
finish_background() {
    local start=$SECONDS
    if ! wait "$background"; then
        tail -n 30 "$background_log" >&2
        return 1
    fi
    trap - EXIT
    echo "== $1 took $((SECONDS - background_start)) s, $((SECONDS - start)) s of them waited for"
}
