// Replays for bug reports: a session played in the window client (its input pushed through SDL's
// own event queue, on the wall clock) and recorded is played back headless by the game binary,
// which ends on the same state dump, byte for byte; the rolling recording of the data folder is
// there after the session and bounded; bad recordings are refused naming the file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Client.h"
#include "engine/input/Screen.h"
#include "engine/platform/DataFolder.h"
#include "engine/runner/Recording.h"
#include "engine/runner/SessionRecorder.h"
#include "engine/scene/Scene.h"
#include "monetisation/LocalAdService.h"
#include "quests/TutorialController.h"
#include "tests/app/GlDriverPin.h"
#include "tests/gamekit/GameInProgress.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic_app {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the game binary with `arguments`; returns its exit status and what it printed.
int RunGame(const std::string& arguments, std::string* output) {
    const std::string command = std::string("\"") + PELAGIC_BINARY + "\" " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output->append(buffer, got);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The first line where two dumps part, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t line = 1, at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        if (a[at] == '\n')
            ++line;
        ++at;
    }
    auto around = [&](const std::string& s) {
        const size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t start = from == std::string::npos ? 0 : from + 1;
        return s.substr(start, s.find('\n', at) - start);
    };
    return "line " + std::to_string(line) + ": \"" + around(a) + "\" vs \"" + around(b) + "\"";
}

void Push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// A player's few seconds in the sea: swims ahead and to the right, drags on the screen, jumps,
// pauses and resumes with Escape, leaves the window and comes back, and closes it.
void PlayerInput(int frame) {
    switch (frame) {
        case 3:
            Push(Key(SDL_SCANCODE_W, true));
            break;
        case 10:
            Push(Key(SDL_SCANCODE_D, true));
            break;
        case 30:
            Push(Key(SDL_SCANCODE_D, false));
            break;
        case 35:
            Push(Mouse(SDL_MOUSEBUTTONDOWN, 60, 140));
            break;
        case 38:
            Push(Mouse(SDL_MOUSEMOTION, 80, 120));
            break;
        case 50:
            Push(Mouse(SDL_MOUSEBUTTONUP, 80, 120));
            Push(Key(SDL_SCANCODE_SPACE, true));
            break;
        case 52:
            Push(Key(SDL_SCANCODE_SPACE, false));
            break;
        case 70:
            Push(Key(SDL_SCANCODE_ESCAPE, true));
            Push(Key(SDL_SCANCODE_ESCAPE, false));
            break;
        case 80:
            Push(Key(SDL_SCANCODE_ESCAPE, true));
            Push(Key(SDL_SCANCODE_ESCAPE, false));
            break;
        case 100:
            Push(Key(SDL_SCANCODE_W, false));
            break;
        case 110:
            Push(Focus(false));
            break;
        case 115:
            Push(Focus(true));
            break;
        case 120: {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
            break;
        }
        default:
            break;
    }
}

class RecordedSession : public engine::testing::GameTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GameTest::SetUp();
        // Both the session and its replay play from the first frame and without house ads; the
        // recording carries the switches to the replay.
        pelagic::TutorialController::shownOnFirstMission = false;
        pelagic::LocalAdService::switchedOff = true;
        WindowOptions wo;
        wo.width = 320;
        wo.height = 180;
        wo.hidden = true;
        wo.vsync = false;
        auto opened = Client::Open(wo);
        if (!opened)
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << opened.error();
        client_ = std::move(opened.value());
        testing::PinGlDriver();
    }
    void TearDown() override {
        engine::Scene::Get().Clear();
        client_.reset();
        pelagic::TutorialController::shownOnFirstMission = true;
        pelagic::LocalAdService::switchedOff = false;
        engine::Screen::Reset();
        GameTest::TearDown();
    }

    // Plays a session from `scene` on a game in progress in a data folder of its own, with
    // `input` pushing the player's events before each frame.
    void PlayRecordedSession(const char* scene, const FrameHook& input) {
        options_.scene = scene;
        options_.seed = 7;
        options_.data_dir = (dataDir() / "session").string();
        options_.record_file = (dataDir() / "session.rec").string();
        options_.dump_state_file = (dataDir() / "session.json").string();
        options_.no_ads = true;
        engine::DataFolder::Override(options_.data_dir);
        ASSERT_NO_FATAL_FAILURE(pelagic::testing::StoreGameInProgress(500));
        // Frames paced to a display's 60 a second: an unpaced hidden window draws a frame in a
        // millisecond or two, and a session of a hundred frames would last a tenth of a second.
        Uint64 last = 0;
        auto paced = [&](int frame) {
            const Uint64 tick = SDL_GetTicks64();
            if (last != 0 && tick - last < kFrameMs)
                SDL_Delay(static_cast<Uint32>(kFrameMs - (tick - last)));
            last = SDL_GetTicks64();
            input(frame);
        };
        auto played = PlaySession(*client_, options_, paced);
        ASSERT_TRUE(played.ok()) << played.error();
    }
    // The game binary's replay of the session ends on the session's own dump.
    void ExpectTheReplayEndsOnTheSessionsDump() {
        const std::string session = ReadAll(options_.dump_state_file);
        ASSERT_GT(session.size(), 1000u);
        std::string output;
        const fs::path replayed = dataDir() / "replayed.json";
        ASSERT_EQ(RunGame("--headless --quiet --replay \"" + options_.record_file +
                              "\" --dump-state \"" + replayed.string() + "\" --data-dir \"" +
                              (dataDir() / "replay").string() + "\"",
                          &output),
                  0)
            << output;
        const std::string replay = ReadAll(replayed);
        EXPECT_TRUE(session == replay)
            << "the replay parts from the session at " << FirstDifference(session, replay);
    }
    // Plays the sea session of PlayerInput and checks the keys moved the whale.
    void PlaySeaSession() {
        engine::Vector3 start;
        ASSERT_NO_FATAL_FAILURE(PlayRecordedSession("game", [&](int frame) {
            if (frame == 0)
                start = engine::Scene::Get().FindPath("Player")->transform()->position();
            // The player drags the window larger, and clicks the pause button where the UI
            // laid it out anew.
            if (frame == 60)
                SDL_SetWindowSize(client_->window().sdl(), 400, 240);
            if (frame == 62 || frame == 64) {
                const engine::Vector2 at = engine::testing::ScreenCenter("HUD/PauseButton");
                Push(Mouse(frame == 62 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                           static_cast<int>(at.x),
                           engine::Screen::height - static_cast<int>(at.y)));
            }
            PlayerInput(frame);
        }));
        const engine::Vector3 end =
            engine::Scene::Get().FindPath("Player")->transform()->position();
        ASSERT_GT((end - start).magnitude(), 1.0f) << "the keys did not reach the whale";
        ASSERT_EQ(engine::Screen::width, 400) << "the window did not grow";
    }

    static constexpr Uint64 kFrameMs = 16;
    std::unique_ptr<Client> client_;
    ClientOptions options_;
};

TEST_F(RecordedSession, ReplayedHeadlessEndsOnTheSessionsOwnDumpByteForByte) {
    ASSERT_NO_FATAL_FAILURE(PlaySeaSession());
    ExpectTheReplayEndsOnTheSessionsDump();

    // The rolling recording holds the same short session, and replays the same too.
    const fs::path rolling = engine::SessionRecorder::RollingFile(dataDir() / "session");
    auto whole = engine::ReadRecording(options_.record_file);
    auto last = engine::ReadRecording(rolling);
    ASSERT_TRUE(whole.ok()) << whole.error();
    ASSERT_TRUE(last.ok()) << last.error();
    EXPECT_EQ(last->frames.size(), whole->frames.size());
    EXPECT_EQ(last->start.firstFrame, 0u);
    EXPECT_EQ(ReadAll(rolling), ReadAll(options_.record_file));
}

// From the menu: the mouse clicks Continue at the button's place on the screen, the saved game
// opens and the whale swims; the replay changes scene at the same frame.
TEST_F(RecordedSession, FromTheMenuThroughAClickTheReplayEndsOnTheSameDump) {
    ASSERT_NO_FATAL_FAILURE(PlayRecordedSession("menu", [](int frame) {
        if (frame == 5 || frame == 7) {
            const engine::Vector2 at = engine::testing::ScreenCenter("Canvas/ContinueButton");
            // Window coordinates grow downward from the top-left corner.
            Push(Mouse(frame == 5 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, static_cast<int>(at.x),
                       engine::Screen::height - static_cast<int>(at.y)));
        }
        if (frame == 20)
            Push(Key(SDL_SCANCODE_W, true));
        if (frame == 90) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
        }
    }));
    ASSERT_EQ(engine::Scene::Get().name(), "game") << "the click did not reach Continue";
    ExpectTheReplayEndsOnTheSessionsDump();
}

TEST_F(RecordedSession, BadRecordingsAreRefusedNamingTheFileAndTheProblem) {
    ASSERT_NO_FATAL_FAILURE(PlaySeaSession());
    const std::string good = ReadAll(options_.record_file);
    std::string wrong_version = good;
    wrong_version[8] = 9;
    const fs::path fifo = dataDir() / "fifo.rec";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string bytes;  // empty: the file is already there
        const char* problem;
    } cases[] = {
        {"truncated.rec", good.substr(0, good.size() - 3), "cut short"},
        {"version.rec", wrong_version, "a recording of version 9; this game plays version 1"},
        {"garbage.rec", std::string(4000, 'x'), "not a Pelagic recording"},
        {"empty.rec", std::string(), "not a Pelagic recording"},
        {"fifo.rec", std::string(), "not a regular file"},
    };
    for (const Case& c : cases) {
        const fs::path file = dataDir() / c.name;
        if (!fs::exists(file))
            std::ofstream(file, std::ios::binary) << c.bytes;
        std::string output;
        const int status = RunGame("--headless --quiet --replay \"" + file.string() +
                                       "\" --data-dir \"" + (dataDir() / "bad").string() + "\"",
                                   &output);
        EXPECT_EQ(status, 1) << c.name << ": " << output;
        EXPECT_NE(output.find(file.string() + ": "), std::string::npos) << c.name << ": " << output;
        EXPECT_NE(output.find(c.problem), std::string::npos) << c.name << ": " << output;
    }

    // A replay writes the recorded start into its data folder: never over a player's saves.
    std::string output;
    EXPECT_EQ(RunGame("--headless --quiet --replay \"" + options_.record_file + "\" --data-dir \"" +
                          options_.data_dir + "\"",
                      &output),
              1);
    EXPECT_NE(output.find("the replay needs a data folder of its own"), std::string::npos)
        << output;
}

}  // namespace
}  // namespace pelagic_app
