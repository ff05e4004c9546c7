// The game binary's command line.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/runner/HeadlessRunner.h"

namespace pelagic_app {

struct CommandLine {
    enum class Mode { Play, Headless, Autopilot, CheckContent, SaveDump, SaveWrite, Help };
    Mode mode = Mode::Play;
    engine::HeadlessOptions headless;
    std::string assets_dir;
    bool dev = false;
    bool dev_set = false;
    int window_width = 1280;
    int window_height = 720;
    bool fullscreen = false;
    bool no_ads = false;  // --no-ads: no house ads for this run
    // --tutorial: headless and screenshot runs show the first mission's tutorial too (they play
    // past it otherwise, so scripts start in the sea)
    bool tutorial = false;
    std::string screenshot_file;  // --screenshot: render offscreen after --frames, write a PNG
    bool scene_set = false;
    bool frames_set = false;
    bool seed_set = false;
    bool dt_set = false;
    // --autopilot: the bot plays the campaign headless until the final message (or --last-mission)
    float step_budget = 600.0f;  // --step-budget: game seconds a mission step may take
    int start_mission = -1;      // --start-mission: the menu's level choice; -1 a new game
    int last_mission = -1;       // --last-mission: stop once it is completed; -1 play to the end
    bool side_quests = true;     // --no-side-quests: the autopilot plays the main missions only
    bool trace = false;          // --trace: what the autopilot sees and does, every 10 s
    std::string record_file;     // --record: the whole played session's input into this file
    std::string replay_file;     // --replay: plays a recording headless (its own scene and seed)
    // save-dump FILE / save-write JSON FILE
    std::vector<std::string> save_args;
};

engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace pelagic_app
