// The game binary's command line.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/time/HeadlessRunner.h"

namespace pelagic_app {

struct CommandLine {
    enum class Mode { Play, Headless, CheckContent, Help };
    Mode mode = Mode::Play;
    engine::HeadlessOptions headless;
    std::string assets_dir;
    bool dev = false;
    bool dev_set = false;
    int window_width = 1280;
    int window_height = 720;
    bool fullscreen = false;
    bool scene_set = false;
};

engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace pelagic_app
