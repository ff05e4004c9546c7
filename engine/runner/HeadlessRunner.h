// Runs the game without a window on the deterministic clock: a fixed frame time, a seeded random
// stream and a script of timed actions, so two runs with the same arguments play the same game
// and dump the same bytes. Used for debugging, scripted play, end-to-end tests and benchmarks.
//
// A script is a JSON array of actions, each with the frame it runs at (before that frame):
//   {"frame": 10, "axes": {"Horizontal": 1, "Vertical": 0}}
//   {"frame": 12, "press": "Canvas/Jump"}   {"frame": 13, "release": "Canvas/Jump"}
//   {"frame": 20, "call": "World/Player:PlayerController.Jump"}   (optional "arg")
//   {"frame": 30, "set": "World/Player:PlayerController.base_speed", "value": 3}
//   {"frame": 40, "timeScale": 0}   {"frame": 50, "load": "menu"}
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

struct HeadlessOptions {
    std::string scene = "game";
    uint32_t seed = 1;
    float dt = 1.0f / 60.0f;
    int frames = 600;
    std::string script_file;
    std::string dump_state_file;
    std::string data_dir;
    bool quiet = false;  // no per-action lines
    // Save the progress after the last frame, as a player's session would when the game ends.
    // Off by default so scripted runs leave the same files behind as they always did; a stop by
    // SIGINT or SIGTERM saves either way.
    bool save_on_exit = false;
};

class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options) : options_(std::move(options)) {}

    // Runs the whole session. Fails on a scene or script problem, or when a routine threw.
    Result<void> Run();

    // True while a headless session that reports what it does is running (not --quiet): game
    // components may then print their own progress lines.
    static bool Reporting() { return reporting_; }

    // Every live object with its path, activation, transform and reflected fields, plus the
    // clocks and the progress store.
    static nlohmann::json DumpState();

    // Parses a script; errors name the action's index.
    static Result<nlohmann::json> ParseScript(const std::string& text, const std::string& file);
    // Runs one action now.
    static Result<void> RunAction(const nlohmann::json& action, size_t index);

private:
    static inline bool reporting_ = false;
    HeadlessOptions options_;
};

}  // namespace engine
