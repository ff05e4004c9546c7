#include "autopilot/AutopilotRun.h"

#include <cmath>
#include <set>

#include "autopilot/Hands.h"
#include "autopilot/Pilot.h"
#include "autopilot/Senses.h"
#include "core/Sea.h"
#include "core/StaticData.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Shutdown.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "quests/SideTasksController.h"
#include "quests/Task.h"

namespace pelagic {

namespace {

// The last mission of the campaign; past it the final message shows at the game's next start.
constexpr int32_t kLastMission = 36;
// Frames a step may spend paused (game time standing still) before the run counts as stuck:
// two minutes of real time at the frame rate.
constexpr double kPausedSeconds = 120.0;

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

void Autopilot::BeforeFrame(float game_time) {
    hands_.BeforeFrame();
    // The things around are looked at ten times a second; the HUD every frame.
    senses_.Look(sight_, frame_++ % 6 == 0);
    pilot_.Decide(sight_, hands_, game_time, engine::Time::unscaledTime);
}

engine::Result<void> AutopilotRun::Run() {
    if (!options_.data_dir.empty())
        engine::DataFolder::Override(options_.data_dir);
    engine::FrameLoop::Reset();
    engine::Random::InitState(options_.seed);
    engine::Input::ClearAxisOverrides();
    auto say = [&](const std::string& line) {
        if (!options_.quiet)
            engine::Log::Info("{}", line);
    };
    // Starting the game: a fresh process's clock runs (a pause of the scene before, the tutorial's
    // say, does not carry over into a new start).
    auto load = [&]() -> engine::Result<void> {
        engine::Time::timeScale = 1.0f;
        return engine::Scene::Get().LoadSceneNow("game");
    };
    if (auto r = load(); !r)
        return engine::Error{r.error()};
    if (options_.start_mission >= 0 && StaticData::MissionLevel != options_.start_mission) {
        // The menu's level choice: the mission goes into the store and the game starts again.
        engine::KeyValueStore::Default().SetInt("MissionLevel", options_.start_mission);
        if (auto f = engine::KeyValueStore::Default().Flush(); !f.ok())
            return engine::Error{"cannot store the chosen mission: " + f.error()};
        if (auto r = load(); !r)
            return engine::Error{r.error()};
    }
    const int first = StaticData::MissionLevel;
    const int last = options_.last_mission >= 0 ? options_.last_mission : kLastMission;
    say("autopilot: seed " + std::to_string(options_.seed) + ", from mission " +
        std::to_string(first) + " to " +
        (options_.last_mission >= 0 ? "mission " + std::to_string(last)
                                    : std::string("the final message")));

    Autopilot bot;
    if (!options_.side_quests)
        bot.pilot().IgnoreSideQuests();
    const Sight& sight = bot.sight();
    const int failures_before = engine::RoutineScheduler::Get().failures();
    int mission = StaticData::MissionLevel;
    int step = 0;
    std::string line;
    bool line_seen = false;  // the current mission's first line has been read
    double step_started = 0;
    double paused_for = 0;
    bool restarted_for_final = false;
    engine::Result<void> outcome = engine::Ok();

    auto finish = [&](engine::Result<void> r) {
        outcome = std::move(r);
        return true;
    };
    double next_trace = 0;
    int side_quest = -1;      // the side quest running at the last frame, -1 none
    std::set<int> side_done;  // the side quests played to their end
    int side_total = 0;
    bool side_at_last = false;
    std::string side_name;
    for (;;) {
        if (engine::Shutdown::StopRequested()) {
            finish(engine::Error{"autopilot: stopped by signal " +
                                 std::to_string(engine::Shutdown::StopSignal())});
            break;
        }
        if (engine::RoutineScheduler::Get().failures() != failures_before) {
            finish(engine::Error{"autopilot: a routine of the game threw on mission " +
                                 std::to_string(mission) + " (see the log)"});
            break;
        }
        // Missions done.
        if (StaticData::MissionLevel != mission) {
            if (StaticData::MissionLevel == mission + 1) {
                ++missions_done_;
                say("autopilot: mission " + std::to_string(mission) + " completed at " +
                    Fixed(game_seconds_) + " s of game time, level " +
                    std::to_string(StaticData::PlayerLevel));
            }
            mission = StaticData::MissionLevel;
            step = 0;
            line_seen = false;
            step_started = game_seconds_;
            if (options_.last_mission >= 0 && mission > last && finish(engine::Ok()))
                break;
        }
        if (StaticData::gameFinished && sight.final_message) {
            say("autopilot: the final message shows at " + Fixed(game_seconds_) +
                " s of game time, level " + std::to_string(StaticData::PlayerLevel));
            // A whole campaign with its side quests plays every one of them on the way.
            std::string missed;
            if (options_.side_quests && options_.last_mission < 0 && side_total > 0) {
                for (int k = 0; k < side_total; ++k) {
                    if (side_done.count(k) == 0)
                        missed += (missed.empty() ? "" : ", ") + std::to_string(k);
                }
            }
            if (!missed.empty()) {
                finish(engine::Error{"autopilot: the final message showed, but side quests " +
                                     missed + " were never played to their end"});
            } else {
                finish(engine::Ok());
            }
            break;
        }
        if (mission > kLastMission && !sight.final_message && !restarted_for_final &&
            !sight.dialog && !sight.level_up) {
            // The final message waits for the game's next start, as it does for a player.
            restarted_for_final = true;
            say("autopilot: the last mission is done; starting the game again");
            bot.LetGo();
            if (auto r = load(); !r && finish(engine::Error{r.error()}))
                break;
            bot = Autopilot();
            if (!options_.side_quests)
                bot.pilot().IgnoreSideQuests();
            // A side quest the new start ends unfinished was not played to its end.
            side_quest = -1;
        }
        // Side quests done: the running one ends after its last step.
        if (const SideTasksController* side = Sea::sideTasks_controller.get()) {
            side_total = static_cast<int>(side->tasks.size());
            const MultiTask* quest = side->current_multitask();
            if (side->Current_task() != nullptr && quest != nullptr) {
                side_quest = side->multiTask;
                side_at_last = side->CurrentID() + 1 == static_cast<int>(quest->subtasks.size());
                side_name = quest->subtasks.empty() ? "" : quest->subtasks[0].shortDescription;
            } else if (side_quest >= 0) {
                if (side_at_last) {
                    ++side_quests_done_;
                    side_done.insert(side_quest);
                    say("autopilot: side quest " + std::to_string(side_quest) + " \"" + side_name +
                        "\" completed at " + Fixed(game_seconds_) + " s of game time, level " +
                        std::to_string(StaticData::PlayerLevel));
                }
                side_quest = -1;
            }
        }
        // A new step: the mission line changed.
        if (!line_seen || sight.mission != line) {
            if (line_seen)
                ++step;
            line_seen = true;
            line = sight.mission;
            step_started = game_seconds_;
            paused_for = 0;
        }
        if (game_seconds_ - step_started > options_.step_budget || paused_for > kPausedSeconds) {
            finish(engine::Error{
                "autopilot: stuck on mission " + std::to_string(mission) + ", step " +
                std::to_string(step) + " \"" + line + "\" after " +
                Fixed(game_seconds_ - step_started) + " s of game time (" +
                (paused_for > kPausedSeconds ? "the game stayed paused, " : std::string()) +
                "last: " + bot.pilot().doing() + ")"});
            break;
        }
        bot.BeforeFrame(static_cast<float>(game_seconds_));
        if (options_.trace && game_seconds_ >= next_trace) {
            next_trace = game_seconds_ + 10.0;
            const engine::Vector3 at = sight.position;
            say("autopilot: " + Fixed(game_seconds_) + " s mission " + std::to_string(mission) +
                " \"" + line + "\" " + sight.progress + " at (" + Fixed(at.x) + ", " + Fixed(at.y) +
                ", " + Fixed(at.z) + ") health " + Fixed(sight.health) + " energy " +
                Fixed(sight.energy) + " hunger " + Fixed(sight.hunger) + " water " +
                Fixed(sight.water) + ": " + bot.pilot().doing());
        }
        engine::FrameLoop::Step(options_.dt, options_.dt);
        game_seconds_ += engine::Time::deltaTime;
        paused_for = engine::Time::deltaTime > 0 ? 0 : paused_for + options_.dt;
    }
    bot.LetGo();
    if (!options_.dump_state_file.empty()) {
        std::string text = engine::HeadlessRunner::DumpState().dump(2) + "\n";
        if (auto w = engine::WriteFileAtomically(options_.dump_state_file, text); !w)
            return engine::Error{"cannot write the state dump: " + w.error()};
    }
    return outcome;
}

}  // namespace pelagic
