#!/usr/bin/env bash
# Builds the Debian package from the Release build, checks its metadata and contents, unpacks it and
# runs the unpacked program. Called by test.sh; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" >/dev/null
# The tests' start probe, a Qt plugin that is no part of the package, ends the window below.
cmake --build "$build" --target markreckon_started_probe >/dev/null
probe=(QT_PLUGIN_PATH="$PWD/$build/testplugins" QT_QPA_GENERIC_PLUGINS=markreckonstarted)
fail() { echo "package check: $*" >&2; exit 1; }

# Installed files validate.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/inst" cmake --install "$build" --prefix /usr >/dev/null
desktop-file-validate "$stage"/inst/usr/share/applications/*.desktop || fail "desktop entry does not validate"
# AppStream: any error or warning fails; infos and pedantic hints are shown.
appstream=$(appstreamcli validate --no-net --pedantic "$stage"/inst/usr/share/metainfo/*.metainfo.xml 2>&1) ||
    fail "AppStream metadata does not validate:"$'\n'"$appstream"
! grep -E '^[EW]: ' <<<"$appstream" || fail "AppStream metadata has errors or warnings"
for f in usr/bin/markreckon usr/share/man/man1/markreckon.1.gz usr/share/man/de/man1/markreckon.1.gz \
         usr/share/doc/markreckon/copyright usr/share/doc/markreckon/changelog.gz \
         usr/share/doc/markreckon/examples/beispiel.mrk usr/share/mime/packages/markreckon.xml \
         usr/share/icons/hicolor/scalable/apps/markreckon.svg usr/share/metainfo/de.nolvex.markreckon.metainfo.xml \
         usr/share/bash-completion/completions/markreckon; do
    [ -e "$stage/inst/$f" ] || fail "install lacks /$f"
done
# The German manual page has as many sections as the English one.
sections() { zcat "$1" | grep -c '^\.SH '; }
[ "$(sections "$stage"/inst/usr/share/man/man1/markreckon.1.gz)" = \
  "$(sections "$stage"/inst/usr/share/man/de/man1/markreckon.1.gz)" ] || fail "the German manual page has other sections"

(cd "$build" && rm -f markreckon_*.deb && cpack -G DEB >/dev/null) || fail "cpack failed"
deb=$(ls "$build"/markreckon_2.5.0.1_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no markreckon_2.5.0.1_<arch>.deb"
[ "$(basename "$deb")" = "markreckon_2.5.0.1_$(dpkg --print-architecture).deb" ] || fail "unexpected name $deb"
info=$(dpkg-deb -I "$deb")
for want in "Package: markreckon" "Version: 2.5.0.1" "Section: education" "qt6-translations-l10n" \
            "fonts-liberation" "libqt6widgets6" "Auswertungsbogen"; do
    grep -qF "$want" <<<"$info" || fail "control lacks '$want'"
done
contents=$(dpkg-deb -c "$deb")
for want in ./usr/bin/markreckon ./usr/share/applications/ ./usr/share/metainfo/ \
            ./usr/share/man/man1/markreckon.1.gz ./usr/share/man/de/man1/markreckon.1.gz \
            ./usr/share/doc/markreckon/copyright ./usr/share/doc/markreckon/changelog.gz \
            ./usr/share/doc/markreckon/examples/beispiel.mrk ./usr/share/mime/packages/markreckon.xml \
            ./usr/share/icons/hicolor/ ./usr/share/bash-completion/completions/markreckon; do
    grep -qF "$want" <<<"$contents" || fail "package lacks $want"
done
# Debian policy as lintian reads it: no error, no warning. Its remaining hints are listed.
command -v lintian >/dev/null || fail "lintian is not installed"
rc=0
tags=$(lintian --info --display-info --pedantic --fail-on error,warning "$deb" 2>/dev/null) || rc=$?
grep -E '^[IPX]: ' <<<"$tags" | sed 's/^/package check: lintian /' || true
if [ "$rc" -ne 0 ] || grep -qE '^[EW]: ' <<<"$tags"; then
    grep -E '^[EW]: ' <<<"$tags" >&2 || true
    fail "lintian reports errors or warnings (status $rc)"
fi
dpkg-deb -x "$deb" "$stage/deb"
# The unpacked program runs with a home of its own: nothing reaches the user's settings or recent files.
export HOME="$stage/home" XDG_CONFIG_HOME="$stage/home/.config" XDG_DATA_HOME="$stage/home/.local/share"
"$stage/deb/usr/bin/markreckon" --version | grep -q "2.5.0.1" || fail "unpacked --version"
QT_QPA_PLATFORM=offscreen "$stage/deb/usr/bin/markreckon" --pdf "$stage/out.pdf" examples/beispiel.mrk ||
    fail "unpacked --pdf"
pdftotext "$stage/out.pdf" - | grep -q "ERGEBNIS:" || fail "the PDF lacks the summary line"
"$stage/deb/usr/bin/markreckon" --score examples/loesungen.htm examples/antworten.txt |
    grep -q "^examples/antworten.txt,108,108," || fail "unpacked --score"
# The window is a module in the package's private library folder, found by the unpacked program.
grep -qE ' \./usr/lib/([^/]+/)?markreckon/markreckon-window\.so$' <<<"$contents" || fail "package lacks the window module"
title=$(env QT_QPA_PLATFORM=offscreen "${probe[@]}" "$stage/deb/usr/bin/markreckon" 2>/dev/null) ||
    fail "unpacked program did not open its window"
[ "$title" = "Unbenannt - MarkReckon" ] || fail "unpacked window says '$title'"
echo "package check: $(basename "$deb") ok"
