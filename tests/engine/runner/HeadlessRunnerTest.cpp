/*
 * Plays a small fixture scene through HeadlessRunner and checks the state it dumps and the errors
 * it returns. Each run is described by HeadlessOptions: scene, seed, frame count and a script file
 * of timed actions that the test writes or points to. The scene's Drifter moves at random, so
 * equal dumps prove that a run repeats, and the script reaches its members by their registered
 * names. Bad scripts must make Run return an error that tells the user what to mend.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/math/Random.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/ScopedAssetsRoot.h"

namespace {

// Wanders by the shared random stream, so a run's outcome depends on the seed.
class Drifter final : public engine::Component {
    PEL_COMPONENT(Drifter)
public:
    float speed = 0;
    int kicks = 0;
    void Kick() { ++kicks; }

protected:
    void Update() override {
        // Multiplying by deltaTime ties the distance to game time, so the script's timeScale
        // change affects where the object ends up. At speed 0 the random draw still happens but
        // moves nothing.
        engine::Vector2 step = engine::Random::insideUnitCircle() * speed * engine::Time::deltaTime;
        transform()->localPosition += engine::Vector3(step.x, 0, step.y);
    }
};
PEL_REGISTER_COMPONENT(Drifter)
void Drifter::Reflect(engine::TypeBuilder<Drifter>& r) {
    // Registered names are what a script's set and call actions look up, and registered fields are
    // what appears in the dump. A member left out here could be neither reached nor checked.
    PEL_FIELD(r, speed);
    PEL_FIELD(r, kicks);
    PEL_METHOD(r, Kick);
}

class HeadlessRunnerTest : public engine::testing::GameTest {
protected:
    std::string WriteScript(const std::string& name, const std::string& text) {
        auto path = dataDir() / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Plays 120 frames and returns the dump as text, byte for byte. Successive runs write to the
    // same state.json, so the content has to be read out before the next run replaces it.
    std::string RunAndDump(uint32_t seed, const std::string& script) {
        engine::HeadlessOptions options;
        options.scene = "drift";
        options.seed = seed;
        options.frames = 120;
        options.quiet = true;
        options.script_file = script;
        options.dump_state_file = (dataDir() / "state.json").string();
        auto result = engine::HeadlessRunner(options).Run();
        EXPECT_TRUE(result.ok()) << result.error();
        std::ifstream in(options.dump_state_file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Points the assets root at the test fixtures for the life of the test, so the scene name
    // drift is looked up there.
    engine::testing::ScopedAssetsRoot fixtures_{PELAGIC_TEST_FIXTURES};
};

TEST_F(HeadlessRunnerTest, SameArgumentsPlayTheSameGameAndDumpTheSameBytes) {
    // The actions cover a method call, a field change and a time scale change. The speed of 5 from
    // frame 20 on makes the random walk visible, so the seed has an effect.
    std::string script = WriteScript("s.json", R"([
        {"frame": 10, "call": "World/Drifter:Drifter.Kick"},
        {"frame": 20, "set": "World/Drifter:Drifter.speed", "value": 5},
        {"frame": 60, "timeScale": 0.5}])");
    std::string first = RunAndDump(7, script);
    std::string second = RunAndDump(7, script);
    std::string other_seed = RunAndDump(8, script);
    // Two empty dumps would also be equal, so this has to hold before the comparison means
    // anything.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other_seed);
    auto state = nlohmann::json::parse(first);
    EXPECT_EQ(state["scene"], "drift");
    EXPECT_EQ(state["time"]["frameCount"], 120);
    // Without this flag the loop would pass in silence if the dump had no such object.
    bool found = false;
    for (const auto& object : state["objects"]) {
        if (object["path"] != "World/Drifter")
            continue;
        found = true;
        EXPECT_EQ(object["components"][1]["type"], "Drifter");
        EXPECT_EQ(object["components"][1]["fields"]["kicks"], 1);
        EXPECT_EQ(object["components"][1]["fields"]["speed"], 5.0);
    }
    EXPECT_TRUE(found);
}

TEST_F(HeadlessRunnerTest, ScriptProblemsNameTheAction) {
    struct Case {
        std::string script;
        const char* message;
    };
    // Messages that start with "script action" concern names and values that must be matched
    // against the loaded scene; the others can be judged from the script text. The numbers sit
    // just past a limit: 4294967296 is 2^32 and would wrap to 0 in 32 bits, 1e39 exceeds the
    // largest float, about 3.4e38, and 1e400 the largest double, about 1.8e308.
    const Case cases[] = {
        {R"([{"frame": 1, "jump": true}])", "action 0: unknown key \"jump\""},
        {R"([{"frame": 5, "call": "World/Drifter:Drifter.Kick"}, {"frame": 2, "timeScale": 1}])",
         "action 1: frames must not go backwards"},
        {R"([{"frame": 1, "call": "World/Nobody:Drifter.Kick"}])",
         "script action 0: no object at path \"World/Nobody\""},
        {R"([{"frame": 1, "call": "World/Drifter:Drifter.Fly"}])",
         "script action 0: Drifter has no method \"Fly\""},
        {R"([{"frame": 1, "set": "World/Drifter:Drifter.speed", "value": "fast"}])",
         "script action 0: bad \"value\": expected a number"},
        {R"([{"frame": 1, "set": "World/Drifter:Drifter.colour", "value": 1}])",
         "script action 0: Drifter has no field \"colour\""},
        // Issue 19: a number past a double, past an int, past a sane time scale; an argument
        // for a method that takes none; nesting that would overflow the stack.
        {R"([{"frame": 0, "timeScale": 1e400}])", "bad.json: (document): malformed JSON"},
        {R"([{"frame": 4294967296, "timeScale": 1}])",
         "action 0: needs \"frame\", a frame number from 0 to 2147483647"},
        {R"([{"frame": 1, "timeScale": 1e39}])", "\"timeScale\" must be a number from 0 to 100"},
        {R"([{"frame": 1, "call": "World/Drifter:Drifter.Kick", "arg": 3}])",
         "script action 0: Drifter.Kick takes no \"arg\""},
        {R"([{"frame": 1, "set": "World/Drifter:Drifter.speed", "value": 1e39}])",
         "bad \"value\": number 1e+39 is outside the range of a float"},
        {"[{\"frame\": 1, \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}]",
         "bad.json: (document): nested deeper than 256 levels"},
        // Scenes by name only: no path out of the scenes folder.
        {R"([{"frame": 1, "load": "../prefabs/nest-outer"}])",
         "cannot load scene \"../prefabs/nest-outer\": a scene name is letters, digits"},
    };
    for (const Case& c : cases) {
        // The nesting case is over 200000 characters long, so the trace shows just the start of
        // the script.
        SCOPED_TRACE(c.script.substr(0, 80));
        engine::HeadlessOptions options;
        options.scene = "drift";
        // Ten frames are enough for the actions that fail while playing, which are all set for
        // frame 1.
        options.frames = 10;
        options.quiet = true;
        options.script_file = WriteScript("bad.json", c.script);
        auto result = engine::HeadlessRunner(options).Run();
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
    }
}

// Issue 19, fault 5: a script that is a device, a pipe or too large is refused at once, with
// the file named, instead of blocking or filling the memory.
TEST_F(HeadlessRunnerTest, ScriptsThatAreNoRegularFileOrTooLargeAreRefused) {
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so the
    // kind of file has to be checked first or the test would hang.
    const std::filesystem::path fifo = dataDir() / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path large = dataDir() / "large.json";
    // 9 * 1048576 spaces and two brackets give the 9437186 bytes in the message. Spaces inside an
    // array are valid JSON, so size is the sole ground for refusing it.
    std::ofstream(large) << "[" << std::string(9 * 1024 * 1024, ' ') << "]";
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {fifo.string(), fifo.string() + ": not a regular file"},
        {large.string(), large.string() + ": 9437186 bytes, more than a script may have (8 MiB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::HeadlessOptions options;
        options.scene = "drift";
        options.frames = 1;
        options.quiet = true;
        options.script_file = c.file;
        auto result = engine::HeadlessRunner(options).Run();
        ASSERT_FALSE(result.ok());
        // The whole message is compared, not a fragment, so it must begin with the file name and
        // carry no extra text.
        EXPECT_EQ(result.error(), c.message);
    }
}

}  // namespace
