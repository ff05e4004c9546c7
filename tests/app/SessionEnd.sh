#!/usr/bin/env bash
# The game binary as a player's session ends it: a SIGTERM or SIGINT saves the progress (play time
# since the last gold gain included), --save-on-exit saves after the last frame and a plain
# headless run does not, and a second game on the same data folder is refused while the first
# one runs. Usage: SessionEnd.sh PELAGIC
set -euo pipefail
pelagic="$1"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The stored play time of a data folder, as the next start reads it.
stored_seconds() {
  "$pelagic" --headless --quiet --scene menu --frames 0 --data-dir "$1" --dump-state "$1.json"
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["store"].get("secondsInGame","none"))' "$1.json"
}

# Starts a long headless game in the background; returns once it has played 20 s of game time.
start_long_game() {
  local data="$1" log="$2"
  "$pelagic" --headless --scene game --frames 100000000 --dt 0.05 --data-dir "$data" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 200); do
    if grep -q "game time 20" "$log"; then return 0; fi
    sleep 0.05
  done
  fail "the headless game did not get going: $(cat "$log")"
}

for signal in TERM INT; do
  data="$work/signal-$signal"
  start_long_game "$data" "$work/$signal.log"
  game=${pids[-1]}

  # A second game on the same folder is refused, naming the folder and the owner.
  if second=$("$pelagic" --headless --quiet --frames 1 --data-dir "$data" 2>&1); then
    fail "a second game on $data was allowed"
  fi
  [[ "$second" == *"$data"* && "$second" == *"pid $game"* ]] ||
    fail "the refusal does not name the folder and the owner: $second"

  kill -"$signal" "$game"
  status=0
  wait "$game" || status=$?
  [[ $status -ne 0 ]] || fail "a game stopped by SIG$signal reported success"
  seconds=$(stored_seconds "$data")
  [[ "$seconds" =~ ^[0-9]+$ && "$seconds" -ge 20 ]] ||
    fail "SIG$signal: the store holds $seconds s of play time, not the 20 s or more played"
done

# --save-on-exit keeps the session's play time; without it the store holds what the start saved.
"$pelagic" --headless --quiet --scene game --frames 300 --dt 0.05 --data-dir "$work/plain"
"$pelagic" --headless --quiet --scene game --frames 300 --dt 0.05 --data-dir "$work/saved" --save-on-exit
[[ "$(stored_seconds "$work/plain")" == 0 ]] || fail "a plain headless run saved at its end"
[[ "$(stored_seconds "$work/saved")" == 15 ]] || fail "--save-on-exit did not save 15 s of play time"
echo "session end: ok"
