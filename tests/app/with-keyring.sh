#!/bin/sh
# Runs a command on a private D-Bus session bus with an unlocked GNOME Keyring as its Secret
# Service, in a home folder of its own that is removed afterwards.
set -eu
home=$(mktemp -d)
mkdir -p "$home/data" "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
status=0
HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
XDG_RUNTIME_DIR="$home/runtime" dbus-run-session -- sh -c '
    # --unlock creates the login keyring with this password and unlocks it.
    printf "%s" brannoc-test-keyring |
        gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    keyring=$!
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
            grep -q "boolean true"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "with-keyring.sh: the keyring did not start" >&2
            kill "$keyring" 2>/dev/null || true
            exit 1
        fi
        sleep 0.1
    done
    status=0
    "$@" || status=$?
    kill "$keyring" 2>/dev/null || true
    wait "$keyring" 2>/dev/null || true
    exit $status' sh "$@" || status=$?
rm -rf "$home"
exit $status
