# shellcheck shell=bash
# Helpers of the Windows end-to-end checks, sourced by run.sh: results, Wine and path conversion.

passed=0
failed=0
pass() {
    echo "PASS $1"
    passed=$((passed + 1))
}
# fail NAME [DETAIL...]: the details go to stderr, indented, so that stdout keeps one line per check.
fail() {
    echo "FAIL $1"
    failed=$((failed + 1))
    shift
    local line
    for line in "$@"; do printf '%s\n' "$line" | sed 's/^/    /' >&2; done
}
# check NAME COMMAND...: PASS when the command succeeds.
check() {
    local name=$1
    shift
    if "$@"; then pass "$name"; else fail "$name"; fi
}

# Z: is Wine's drive for the Unix root.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# Every Wine call of these checks runs in one throwaway prefix whose user folders lie in a throwaway
# home: Wine links "Documents" and the desktop to $HOME, and nothing may reach the real one.
wine_env() {
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all HOME=$2
    # No Mono or Gecko prompt; no menu entries or file types of the test's Windows on the desktop.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    mkdir -p "$HOME"
}
wine_init() {
    rm -rf "$WINEPREFIX"
    timeout 300 wineboot -i >/dev/null 2>&1 && timeout 60 wineserver -w
}
# Waits until this prefix's programs have ended and its registry is written to user.reg.
wine_settle() { timeout 60 wineserver -w || true; }

# The Windows user's folders inside the prefix.
wine_user_dir() { printf '%s/drive_c/users/%s' "$WINEPREFIX" "$(id -un)"; }

# An X server of our own on a free display; stopped by stop_display.
display_pid=
start_display() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    display_pid=$!
    local number
    if ! read -r -t 30 number <"$fifo"; then
        rm -f "$fifo"
        return 1
    fi
    rm -f "$fifo"
    export DISPLAY=:$number
}
stop_display() {
    if [ -n "$display_pid" ]; then
        kill "$display_pid" 2>/dev/null || true
        wait "$display_pid" 2>/dev/null || true
        display_pid=
    fi
}

# Keys and value names of the prefix's HKCU (user.reg), one per line, for before/after comparisons.
# Wine's own bookkeeping (its settings, the shell's caches of windows and folders) is left out.
registry_snapshot() {
    wine_settle
    awk '
        /^\[/ { key = $0; sub(/^\[/, "", key); sub(/\][^]]*$/, "", key); print key; next }
        /^"/ && key != "" { name = $0; sub(/"=.*/, "\"", name); print key "\t" name }
        /^@=/ && key != "" { print key "\t@" }
    ' "$WINEPREFIX/user.reg" |
        grep -v -E '^(Software\\\\Wine|Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer|Volatile Environment)' |
        sort -u
}
# Files and folders in the prefix's user folders and program folders, one per line.
files_snapshot() {
    wine_settle
    (cd "$WINEPREFIX/drive_c" && find users "Program Files" ProgramData -mindepth 1 2>/dev/null) |
        grep -v -E '/(Temp|INetCache|Local/Microsoft/Windows/Explorer)(/|$)' | sort
}

# reg_value KEY NAME: a value of the prefix's HKCU as written in user.reg (NAME @ is the default value);
# the texts of a multi-string one per line. Status 1 when there is no such value.
reg_value() {
    wine_settle
    KEY=$1 NAME=$2 perl -CO -ne '
        BEGIN { no warnings; $found = 0; ($key = $ENV{KEY}) =~ s/\\/\\\\/g }
        sub text {
            my $s = shift;
            $s =~ s/\\(x[0-9a-fA-F]{1,4}|.)/
                my $e = $1;
                $e =~ m{^x(.+)} ? chr(hex $1) : $e eq "0" ? "\n" : $e eq "n" ? "\n" : $e eq "r" ? "\r" : $e eq "t" ? "\t" : $e
            /ge;
            $s =~ s/([\x{D800}-\x{DBFF}])([\x{DC00}-\x{DFFF}])/chr(0x10000 + ((ord($1) - 0xD800) << 10) + ord($2) - 0xDC00)/ge;
            return $s;
        }
        if (/^\[((?:[^\]\\]|\\.)*)\]/) { $in = lc $1 eq lc $key; next }
        next unless $in;
        my $rest;
        if ($ENV{NAME} eq "@") { next unless /^@=(.*)$/; $rest = $1 }
        else { next unless /^"((?:[^"\\]|\\.)*)"=(.*)$/ && lc text($1) eq lc $ENV{NAME}; $rest = $2 }
        $rest =~ s/^str\([0-9]+\)://;
        if ($rest =~ /^"((?:[^"\\]|\\.)*)"$/) { my $v = text($1); $v =~ s/\n+$//; print "$v\n"; $found = 1 }
        elsif ($rest =~ /^dword:([0-9a-f]+)$/) { print hex($1), "\n"; $found = 1 }
        END { exit($found ? 0 : 1) }
    ' "$WINEPREFIX/user.reg"
}
