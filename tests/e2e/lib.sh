# Helpers for the end-to-end tests, which drive the real editor in a real X server.

caption='Editor otázek logického kvízu Tarnel'

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Starts the editor in the current folder; sets editor_pid and editor_window.
start_editor() {
    "$1" &
    editor_pid=$!
    editor_window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Editor ot' | head -n 1) ||
        fail "the editor's window did not appear"
    xdotool windowactivate --sync "$editor_window"
}

# Waits for the editor to end; sets editor_status to its exit code.
wait_for_editor() {
    timeout 30 tail --pid="$editor_pid" -f /dev/null || fail "the editor did not end"
    editor_status=0
    wait "$editor_pid" || editor_status=$?
}
