#!/bin/sh
# Redraws the pictures in this folder with the game's screenshot mode:
#   docs/screenshots/make.sh <build directory>
# Each picture comes from a small script under scripts/ run on the deterministic clock.
# fight: the whale over the deep trench with hunters spawning close by; it bites the shark that
# came for it and the shot is taken while the damage number floats over the shark's bar.
set -eu
build=${1:?usage: make.sh <build directory>}
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Pictures are 1280x720 unless `window` says otherwise; `script` names the script when it is not
# the picture's own (the same moment at another window size).
shot() {  # name frames [extra flags]
    name=$1; frames=$2; shift 2
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/app/pelagic" --screenshot \
        "$here/$name.png" --frames "$frames" --window "${window:-1280x720}" --quiet \
        --data-dir "$data/$name" --script "$here/scripts/${script:-$name}.json" "$@"
}
scene() {  # name scene frames: a scene without a script
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/app/pelagic" --screenshot \
        "$here/$1.png" --frames "$3" --window "${window:-1280x720}" --quiet --data-dir "$data/$1" \
        --scene "$2"
}
shot above-water 240
shot under-water 240
shot night 240
shot inventory 80
shot fight 772
shot dev-overlay 120 --dev
window=640x480 script=above-water shot small-window-640x480 240
window=1080x1920 script=under-water shot phone-portrait-1080x1920 240
# menu: the first screen of a player's window. intro-fade: 1.5 s into the change to slide 2.
scene menu menu 10
shot intro-fade 95 --scene intro
# tutorial-arrow: the tutorial's third step, its arrow at the jump button (the tutorial is on for
# this run only). menu-*: the main-menu window on each tab. radar: hunters, grazers and harmless
# fish around the whale, in red, yellow and green.
shot tutorial-arrow 80 --tutorial
shot menu-statistics 40
shot menu-map 40
shot menu-upgrades 40
shot menu-inventory 40
shot radar 400
# story-*: three moments of the story. dialog: a new game, Old Turtle's first words with his
# portrait. zone: mission 10 (reached through the missions before it), the arrow toward the Kelp
# Forest. final: past the last mission, the final message at the next start of the game.
shot story-dialog 20 --no-ads
shot story-zone 600 --no-ads
shot story-final 110 --no-ads
# settings: the settings screen from the menu, the radar's shapes switched on.
shot settings 12 --scene menu
# level-up: 150 gold from the developer panel's own call at level 1. lose-screen: a scripted
# death, the paid and the free (video) resurrection side by side.
shot level-up 40 --no-ads
shot lose-screen 40 --no-ads
# quest-*: the quest lines. quest-mission-box: mission 1's talk done (its count stays on the
# progress line) and mission 2 begun, the arrow pointing to the Surface Light. quest-offer:
# Nettie's side quest offered in the choice window. quest-completed and quest-level-up: mission
# 1 played to its end (the old vase knocked); the second over a saved game 5 experience short of
# level 2, so the knock's score brings the level-up panel.
store() {  # name key=value...: a saved game in the picture's data folder
    name=$1; shift
    python3 - "$data/$name" "$@" <<'PY'
import os, sqlite3, sys
os.makedirs(sys.argv[1], exist_ok=True)
db = sqlite3.connect(os.path.join(sys.argv[1], "progress.sqlite"))
db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
for pair in sys.argv[2:]:
    key, value = pair.split("=")
    db.execute("INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", (key, int(value)))
db.commit()
PY
}
saved="GoldCurrent=200 PlayerLevel=1 MissionLevel=1 HigestLevel=1 TutorialCompleted=1"
saved="$saved HealthLevel=1 EnergyLevel=1 HungerLevel=1 WaterLevel=1"
shot quest-mission-box 60
script=quest-side shot quest-offer 40
store quest-completed $saved GoldTotal=0
script=quest-mission-1 shot quest-completed 60
store quest-level-up $saved GoldTotal=95
script=quest-mission-1 shot quest-level-up 60
