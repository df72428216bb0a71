#!/bin/sh
# Fails when the player given holds a symbol of the debug commands; 77 (skipped) without one.
player="$1"
if [ ! -f "$player" ]; then
    echo "no release player at $player"
    exit 77
fi
# The installers stay (empty); every command, the service and the panel must be gone.
found=$(nm -C "$player" | grep -Eo 'Cobbleton::Cheats::[A-Za-z]*Command[A-Za-z]*' | sort -u)
if [ -n "$found" ]; then
    echo "the release player holds debug code:"
    echo "$found"
    exit 1
fi
