# Pelagic: `make play` to play, `make test` to build and run every test.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: play test build bootstrap asan-test bench bench-table check-content format clean kill-test autopilot fuzz clang install deb

play: build
	./$(BUILD_DIR)/app/pelagic $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

build: bootstrap
	cmake --preset $(PRESET) > /dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)
	ln -sf $(BUILD_DIR)/compile_commands.json compile_commands.json

bootstrap:
	tools/bootstrap.sh

asan-test:
	$(MAKE) test PRESET=asan

# The game killed at random points while it saves, many times over (a few rounds run in `test`).
kill-test: build
	PELAGIC_KILL_ROUNDS=300 ./$(BUILD_DIR)/tests/core/test_core --gtest_filter='SaveCrashTest.*'

# The whole game built with clang, and the libFuzzer targets with it.
clang: bootstrap
	cmake --preset clang > /dev/null
	cmake --build --preset clang -j $(JOBS)

# Each fuzz target a minute (FUZZ_SECONDS to change it); not part of `test`.
fuzz: clang
	tools/run-fuzzers.sh

bench: build
	tools/run-benchmarks.sh $(BUILD_DIR)

# Crowds of creatures: Pelagic's frame, its bare twin and the Godot 3 peer, three rounds.
bench-table: build
	python3 tools/bench_table.py $(BUILD_DIR)

# The autopilot plays the whole campaign from a new game to the final message, on two seeds, each
# on a fresh data folder; it fails naming the mission and step where it got stuck (a step may take
# up to AUTOPILOT_STEP_BUDGET seconds of game time: the trench's fights can take ten minutes).
AUTOPILOT_SEEDS ?= 1 2
AUTOPILOT_STEP_BUDGET ?= 1200
autopilot: build
	@for seed in $(AUTOPILOT_SEEDS); do \
	  dir=$$(mktemp -d) && \
	  ./$(BUILD_DIR)/app/pelagic --headless --autopilot --seed $$seed --data-dir $$dir \
	    --step-budget $(AUTOPILOT_STEP_BUDGET) --dump-state $$dir/state.json || exit 1; \
	  rm -rf $$dir; \
	done

check-content: build
	./$(BUILD_DIR)/app/pelagic check-content

# PREFIX=/some/where make install; the installed binary finds its assets beside itself.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

deb: build
	cd $(BUILD_DIR) && cpack -G DEB

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build compile_commands.json
