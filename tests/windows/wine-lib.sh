# Sourced by the Windows end-to-end tests, which run inside scripts/in-x-session: the helpers of
# tests/e2e/lib.sh, and a fresh wine prefix of the test's own under $work, with one wine server
# started first (a program started while the last one's server is ending would find it gone) and
# ended with the test. wine takes the user's regional settings from the locale the prefix is
# made in: a test that wants others sets LC_ALL before it sources this.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

export PATH=$PATH:/usr/lib/wine
command -v wine64 >/dev/null || { echo "SKIPPED: wine64 is missing (scripts/windows-deps)"; exit 77; }

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
wine64 wineboot -i >/dev/null 2>&1

registry_value() { # KEY [VALUE]: the value's data, or the default's
    local which=(/ve)
    [ -z "${2:-}" ] || which=(/v "$2")
    wine64 reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' |
        LC_ALL=C sed -n 's/^ *[^ ].*REG_[A-Z_]* *//p' | head -n 1
}

# Fails unless FOLDER holds each FILE and the Start menu both entries; WHAT names the package.
expect_installed() { # WHAT FOLDER FILE...
    local what=$1 folder=$2 file entry
    shift 2
    for file in "$@"; do
        [ -e "$folder/$file" ] || fail "$what did not install $file"
    done
    for entry in "Editor otázek Tarnel" "Sada otázek Tarnel"; do
        find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name "$entry.lnk" | grep -q . ||
            fail "no Start-menu entry \"$entry\""
    done
}

# The red pixels in a rectangle of a window, as the screen shows it.
red_pixels() { # WINDOW X Y WIDTH HEIGHT
    import -window "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 -compress none ppm:- \
        2>/dev/null | python3 -c '
import sys
values = [int(token) for token in sys.stdin.read().split()[4:]]
pixels = zip(values[0::3], values[1::3], values[2::3])
print(sum(1 for r, g, b in pixels if r > 160 and g < 110 and b < 110))'
}

# Types a typo into the editor's question field and fails unless the shipped Czech dictionary
# underlines it in red, then empties the field. The dictionary opens while the window shows.
expect_typo_underlined() { # EDITOR-WINDOW
    local red=0 _
    click_at 360 116
    xdotool key ctrl+a BackSpace
    xdotool type --delay 40 'pavuk'
    for _ in $(seq 50); do
        red=$(red_pixels "$1" 210 102 301 24)
        [ "$red" -lt 5 ] || break
        sleep 0.2
    done
    [ "$red" -ge 5 ] || fail "the typo \"pavuk\" is not underlined (the dictionary not found?)"
    xdotool key ctrl+a BackSpace
    sleep 0.3
    red=$(red_pixels "$1" 210 102 301 24)
    [ "$red" -lt 5 ] || fail "the underline stayed in the emptied field"
}
