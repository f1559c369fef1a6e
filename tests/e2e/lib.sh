# Helpers for the end-to-end tests, which drive the real editor in a real X server.

caption='Editor otázek logického kvízu Tarnel'

fail() {
    echo "FAILED: $*" >&2
    [ -z "${editor_pid:-}" ] || kill "$editor_pid" 2>/dev/null || true
    exit 1
}

# Starts the editor (with any arguments, for a launcher) in the current folder; sets
# editor_pid and editor_window.
start_editor() {
    "$@" &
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

# Puts each of the given characters on a key of its own before typing starts. xdotool would
# otherwise remap a spare key for each new character while typing, and the first key after such
# a remap can reach the editor before the new keyboard map does, and get lost.
map_characters() {
    local keycode=200 character code expressions=()
    while IFS= read -r -n1 character; do
        [ -n "$character" ] || continue
        code=$(printf '%d' "'$character")
        # The keysym xdotool looks for: Latin-1 as it is, anything else as a Unicode keysym.
        [ "$code" -lt 256 ] || code=$((code | 0x1000000))
        expressions+=(-e "keycode $keycode = $(printf '0x%x' "$code")")
        keycode=$((keycode + 1))
    done <<<"$1"
    xmodmap "${expressions[@]}"
    sleep 0.5
}

# Clicks at a point of the editor's window, in its client coordinates.
click_at() {
    # A move with --sync to where the pointer already is waits for a motion that never comes.
    xdotool mousemove 0 0
    xdotool mousemove --sync --window "$editor_window" "$1" "$2"
    sleep 0.1
    xdotool click 1
    sleep 0.1
}

# The first visible window whose title matches, waited for up to SECONDS. A window that goes
# while xdotool walks the tree (wine makes and drops windows of its own, a menu closes) fails
# that one search, so it is asked again rather than with --sync.
wait_for_window() { # TITLE-PATTERN SECONDS
    local id _
    for _ in $(seq $(($2 * 10))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -z "$id" ] || { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
