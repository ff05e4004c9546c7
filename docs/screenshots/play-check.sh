#!/bin/sh
# Plays the game on the deterministic clock once for each thing a player does, and leaves a
# picture of each moment in a folder, to be looked at by eye (nothing is committed):
#   docs/screenshots/play-check.sh <build directory> <output folder>
# The scripts under play/ set the whale down where the thing happens (next to food, a
# character, a resource, the bed) and press the HUD's buttons as a player would.
set -eu
build=${1:?usage: play-check.sh <build directory> <output folder>}
out=${2:?usage: play-check.sh <build directory> <output folder>}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() {  # name frames: the picture after that many frames
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/app/pelagic" --screenshot \
        "$out/$1.png" --frames "$2" --window 960x540 --quiet --data-dir "$data/$1" \
        --script "$here/play/$1.json"
}
shot swim 200        # swimming ahead, then turning
shot dive 240        # down toward the sea floor
shot surface 360     # from the deep back to the surface
shot jump 175        # out of the water at the top of a jump
shot dash 160        # the dash, its button cooling down
shot bite 552        # a shark bitten: its bar and the damage number
shot eat 70          # eaten: the food's gains float up
shot drink 70        # a fresh water pocket drunk
shot take 75         # a resource taken: its name shows, the button goes
shot talk 80         # a character's first line in the dialog window
shot sleep 240       # slept on the bed: the day moved on
shot die 120         # the lose screen
shot resurrect 200   # back in the sea
