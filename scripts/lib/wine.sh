# Private Wine prefixes and displays.
#
# Focus, cursor, clipboard, atoms, printers and HKLM are shared within a prefix, so programs run side by side in
# "lanes": a prefix and an Xvfb each. A lane's prefix is a linked copy of one template and is gone after the run.

export WINEARCH=win64
# Wine takes its own shaping library even when a program names another file of that name, unless told to prefer a
# native one: the drawing port's tests load a recording stand-in from a folder of their choice.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d;usp10=n,b"
export WINEDEBUG=${WINEDEBUG:--all}

template_prefix=$cache/prefix-$(sha256sum <"${BASH_SOURCE[0]}" | cut -c1-12)

# start_display FOLDER: starts an Xvfb, leaving its name and process id in the folder.
start_display() {
    local number
    mkfifo "$1/ready"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$1/ready" >"$1/xvfb.log" 2>&1 &
    echo $! >"$1/xvfb.pid"
    read -r number <"$1/ready" || fail "Xvfb did not start: $(tail -n 1 "$1/xvfb.log")"
    echo ":$number" >"$1/display"
}

# stop_lane FOLDER: ends the lane's Wine processes and its display.
stop_lane() {
    [ ! -d "$1/prefix" ] || WINEPREFIX=$1/prefix wineserver -k 2>/dev/null || true
    [ ! -f "$1/xvfb.pid" ] || kill "$(<"$1/xvfb.pid")" 2>/dev/null || true
}

make_template_prefix() {
    [ ! -d "$template_prefix" ] || return 0
    say "Making a Wine prefix (once)"
    local work status=0
    work=$(mktemp -d "$cache/new-prefix.XXXXXX")
    start_display "$work"
    # Without the theme, controls look alike in every prefix and GetSysColor tells their colours. There is no window
    # manager, so Wine draws the windows' frames itself, as Windows would.
    DISPLAY=$(<"$work/display") WINEPREFIX=$work/prefix bash -c 'wine wineboot --init &&
        wine reg add "HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager" /v ThemeActive /d 0 /f &&
        wine reg add "HKCU\Software\Wine\X11 Driver" /v Decorated /d N /f &&
        wineserver -w' >"$cache/prefix.log" 2>&1 || status=$?
    # The frames' buttons are glyphs of a font that this Wine does not find by itself.
    ((status != 0)) || cp /usr/share/wine/fonts/*.ttf "$work/prefix/drive_c/windows/Fonts/" || status=$?
    stop_lane "$work"
    ((status != 0)) || mv "$work/prefix" "$template_prefix"
    rm -rf "$work"
    ((status == 0)) || fail "Wine could not make a prefix; see $cache/prefix.log"
}

# start_lane FOLDER [DISPLAY]
start_lane() {
    local lane=$1
    mkdir "$lane"
    cp -al "$template_prefix" "$lane/prefix"
    # Only the programs may be shared with the template: Wine writes its other files in place.
    (cd "$template_prefix" && find . -maxdepth 3 -type f ! -name '*.exe' ! -name '*.dll' -print0 |
        xargs -0 cp -p --remove-destination --parents -t "$lane/prefix")
    if [ -n "${2:-}" ]; then echo "$2" >"$lane/display"; else start_display "$lane"; fi

    # An idle command interpreter keeps the server and the desktop up between programs.
    mkfifo "$lane/idle"
    DISPLAY=$(<"$lane/display") WINEPREFIX=$lane/prefix wine cmd <>"$lane/idle" >"$lane/wine.log" 2>&1 &
    DISPLAY=$(<"$lane/display") WINEPREFIX=$lane/prefix wine cmd /c exit </dev/null >>"$lane/wine.log" 2>&1 ||
        fail "Wine did not start: $(tail -n 1 "$lane/wine.log")"
}

# stop_lanes [FOLDER]: stops the lanes of this shell, or those in the folder.
stop_lanes() {
    local lanes=${1:-$KX_LANES} lane
    for lane in "$lanes"/*; do [ ! -d "$lane" ] || stop_lane "$lane" & done
    wait
    rm -rf "$lanes"
}

# Lanes whose script was killed outright are stopped by the next script that starts some. A folder without an owner is
# left alone: it may be one that another script is just making.
stop_orphaned_lanes() {
    local lanes owner
    for lanes in "$cache"/lanes.*; do
        owner=$(cat "$lanes/owner" 2>/dev/null) || continue
        ! kill -0 "$owner" 2>/dev/null || continue
        say "Stopping the lanes of a script that is gone"
        stop_lanes "$lanes"
    done
}

# start_lanes COUNT [DISPLAY]: starts lanes for scripts/lib/run-in-lane; they stop when this shell ends.
start_lanes() {
    local index starters=()
    stop_orphaned_lanes
    KX_LANES=$(mktemp -d "$cache/lanes.XXXXXX")
    echo $$ >"$KX_LANES/owner"
    export KX_LANES
    trap stop_lanes EXIT
    trap 'exit 130' INT TERM HUP
    for ((index = 0; index < $1; ++index)); do
        start_lane "$KX_LANES/$index" "${2:-}" &
        starters+=($!)
    done
    for index in "${starters[@]}"; do wait "$index"; done
}
