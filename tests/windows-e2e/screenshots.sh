#!/usr/bin/env bash
# Pictures of the Windows program under Wine for the documentation: the main window with the sample
# sheet (windows-main.png) and "Lösungen importieren" after importing the sample HTML key
# (windows-import.png). Wine draws the window frames itself in a virtual desktop on Xvfb.
# Usage: screenshots.sh WINDOWS_BUILD_DIR OUT_DIR   (after packaging/windows/package.sh)
# Not a test: look at the pictures. The clicks are placed for the dialog as it opens centred on the
# main window at the top left of a 1024x768 desktop.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
[ $# -eq 2 ] || {
    echo "usage: screenshots.sh WINDOWS_BUILD_DIR OUT_DIR" >&2
    exit 2
}
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
# Without recommends: ImageMagick's recommended fonts would change the faces the Linux tests find.
for tool in wine Xvfb import convert xdotool; do
    command -v "$tool" >/dev/null || {
        echo "screenshots: $tool is not installed (apt-get install --no-install-recommends imagemagick xdotool)" >&2
        exit 1
    }
done
package=$(find "$build/packages" -mindepth 1 -maxdepth 1 -type d -name 'MarkReckon-*' -print -quit 2>/dev/null)
[ -n "$package" ] && [ -f "$package/markreckon.exe" ] || {
    echo "screenshots: no packaged program in $build/packages (run packaging/windows/package.sh first)" >&2
    exit 1
}
examples=$(cd "$here/../../examples" && pwd)
work=$build/windows-screenshots
rm -rf "$work"
mkdir -p "$work"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
wine_env "$work/wine" "$work/home"
trap 'timeout 30 wineserver -k 2>/dev/null; stop_display' EXIT
start_display || {
    echo "screenshots: cannot start Xvfb" >&2
    exit 1
}
wine_init
docs=$(wine_user_dir)/Documents
mkdir -p "$docs"
cp "$examples/beispiel.mrk" "$examples/loesungen.htm" "$docs/"
docs_win='C:\users\'"$(id -un)"'\Documents'

desktop=1024x768
# Waits until the screen shows something and has stopped changing.
capture_settled() { # FILE
    local previous=$work/previous.png tries=0
    import -window root -crop "$desktop+0+0" +repage "$previous"
    while [ $tries -lt 60 ]; do
        sleep 1
        import -window root -crop "$desktop+0+0" +repage "$1"
        if [ "$(compare -metric AE "$previous" "$1" null: 2>&1)" = 0 ] &&
            [ "$(convert "$1" -format '%k' info:)" -gt 2 ]; then
            return 0
        fi
        cp "$1" "$previous"
        tries=$((tries + 1))
    done
    echo "screenshots: the screen did not settle" >&2
    return 1
}
# The windows without the empty desktop around them (its colour taken from the bottom right corner).
crop_to_windows() { # IN OUT
    local background
    background=$(convert "$1" -format "%[pixel:p{$((${desktop%x*} - 1)),$((${desktop#*x} - 1))}]" info:)
    convert "$1" -bordercolor "$background" -border 1 -trim +repage "$2"
}

wine explorer /desktop=MarkReckon,$desktop "$package/markreckon.exe" "$docs_win\\beispiel.mrk" \
    >/dev/null 2>&1 &
capture_settled "$work/main.png"
crop_to_windows "$work/main.png" "$out/windows-main.png"

xdotool key F4
capture_settled "$work/dialog.png"
xdotool type --delay 20 "$docs_win\\loesungen.htm"
xdotool mousemove 457 448 click 1
capture_settled "$work/import.png"
crop_to_windows "$work/import.png" "$out/windows-import.png"
echo "$out/windows-main.png"
echo "$out/windows-import.png"
