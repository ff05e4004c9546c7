// A whole game played by the autopilot, headless on the deterministic clock: a new game from the
// first mission (or from a chosen one, as the menu's level choice gives) until the final message
// has shown. It prints a line per mission completed with the game time and the whale's level, and
// fails naming the mission and step where it got stuck when a step takes longer than its budget
// of game time.
#pragma once

#include <cstdint>
#include <string>

#include "autopilot/Hands.h"
#include "autopilot/Pilot.h"
#include "autopilot/Senses.h"
#include "engine/platform/Result.h"

namespace pelagic {

// The bot at the controls: it looks at the screen and moves its hands, once before every frame.
class Autopilot {
public:
    // `game_time` is the game seconds played so far (the clock a player reads off the sun).
    void BeforeFrame(float game_time);
    // Lets go of the stick, the slider and any tap.
    void LetGo() { hands_.Release(); }

    const Sight& sight() const { return sight_; }
    Pilot& pilot() { return pilot_; }

private:
    Senses senses_;
    Hands hands_;
    Pilot pilot_;
    Sight sight_;
    int64_t frame_ = 0;
};

struct AutopilotOptions {
    uint32_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::string data_dir;         // empty: the current data folder
    std::string dump_state_file;  // written at the end, stuck or not
    // Seconds of game time one mission step may take before the run counts as stuck.
    float step_budget = 600.0f;
    // -1: a new game (mission 1). Otherwise the mission the menu's level choice starts.
    int start_mission = -1;
    // The run succeeds once this mission is completed; -1: play to the final message.
    int last_mission = -1;
    bool side_quests = true;  // false: only the main missions
    bool quiet = false;
    bool trace = false;  // a line of what it sees and does every 10 s of game time
};

class AutopilotRun {
public:
    explicit AutopilotRun(AutopilotOptions options) : options_(std::move(options)) {}

    // Plays. Ok once the goal is reached; an error naming the mission and step otherwise.
    engine::Result<void> Run();

    // Missions completed in the run, and the game time it took.
    int missionsDone() const { return missions_done_; }
    int sideQuestsDone() const { return side_quests_done_; }
    double gameSeconds() const { return game_seconds_; }

private:
    AutopilotOptions options_;
    int missions_done_ = 0;
    int side_quests_done_ = 0;
    double game_seconds_ = 0;
};

}  // namespace pelagic
