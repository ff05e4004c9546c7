#include <gtest/gtest.h>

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
        engine::Vector2 step = engine::Random::insideUnitCircle() * speed * engine::Time::deltaTime;
        transform()->localPosition += engine::Vector3(step.x, 0, step.y);
    }
};
PEL_REGISTER_COMPONENT(Drifter)
void Drifter::Reflect(engine::TypeBuilder<Drifter>& r) {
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
    engine::testing::ScopedAssetsRoot fixtures_{PELAGIC_TEST_FIXTURES};
};

TEST_F(HeadlessRunnerTest, SameArgumentsPlayTheSameGameAndDumpTheSameBytes) {
    std::string script = WriteScript("s.json", R"([
        {"frame": 10, "call": "World/Drifter:Drifter.Kick"},
        {"frame": 20, "set": "World/Drifter:Drifter.speed", "value": 5},
        {"frame": 60, "timeScale": 0.5}])");
    std::string first = RunAndDump(7, script);
    std::string second = RunAndDump(7, script);
    std::string other_seed = RunAndDump(8, script);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other_seed);
    auto state = nlohmann::json::parse(first);
    EXPECT_EQ(state["scene"], "drift");
    EXPECT_EQ(state["time"]["frameCount"], 120);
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
        const char* script;
        const char* message;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine::HeadlessOptions options;
        options.scene = "drift";
        options.frames = 10;
        options.quiet = true;
        options.script_file = WriteScript("bad.json", c.script);
        auto result = engine::HeadlessRunner(options).Run();
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
    }
}

}  // namespace
