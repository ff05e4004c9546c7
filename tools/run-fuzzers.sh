#!/usr/bin/env bash
# Runs each libFuzzer target of the clang build for a while (60 s by default) from a seed corpus
# kept under build/clang/fuzz-corpus, and prints each one's last status line (execs, coverage).
# Fails when a target finds a crash, a hang or an oversized allocation.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/clang
seconds="${FUZZ_SECONDS:-60}"
declare -A seeds=(
  [fuzz_nrbf_reader]="tests/fixtures/reference/nrbf"
  [fuzz_save_json]="tests/fixtures/save-json"
  [fuzz_scene_loader]="assets/scenes tests/fixtures/scenes"
  [fuzz_script_parser]="tests/fixtures/scripts"
  [fuzz_recording]="tests/fixtures/recordings"
)
status=0
for target in fuzz_nrbf_reader fuzz_save_json fuzz_scene_loader fuzz_script_parser fuzz_recording; do
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus" "$build/fuzz-findings"
  for seed in ${seeds[$target]}; do
    find "$seed" -maxdepth 1 -type f -exec cp -n {} "$corpus/" \; 2>/dev/null || true
  done
  echo "== $target, ${seconds} s"
  if ! (cd "$build/fuzz-findings" && "../fuzz/$target" -max_total_time="$seconds" -timeout=10 \
          -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 "../fuzz-corpus/$target" \
          > "$target.log" 2>&1); then
    status=1
    echo "$target FOUND A PROBLEM (see $build/fuzz-findings/$target.log)"
  fi
  grep -E "^#[0-9]+.*(DONE|pulse)|stat::number_of_executed_units|cov:" "$build/fuzz-findings/$target.log" | tail -2
done
exit $status
