// `pelagic --headless --replay FILE`: plays a recorded session back without a window. The data
// folder gets the session's start (its progress store and files), then every recorded frame goes
// through the client's own frame steps with its recorded events and real seconds, the session's
// end saves as the window's close did, and the state dump is the one the session wrote.
#pragma once

#include <string>

#include "engine/platform/Result.h"
#include "engine/runner/Recording.h"

namespace pelagic_app {

struct ReplayOptions {
    std::string file;  // for messages
    std::string dump_state_file;
    bool quiet = false;
};

// Writes the recording's start into the data folder in use, which must hold no game yet.
engine::Result<void> WriteRecordedStart(const engine::RecordingStart& start);
// Plays the recording on a data folder WriteRecordedStart filled. The caller sets the switches
// the recording names (tutorial, ads, development build) before.
engine::Result<void> RunReplay(const engine::Recording& recording, const ReplayOptions& options);

}  // namespace pelagic_app
