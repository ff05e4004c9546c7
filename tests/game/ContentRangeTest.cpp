// Numbers in content that cannot be: a negative count, a size of 0 or less. Each stops the load
// with a message naming the file and the field, wherever the field sits (on a component, inside
// a record of a list), instead of a creature pool of -1 or a day that lasts no time at all.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/testkit/CaseNames.h"
#include "tests/testkit/GameTest.h"

namespace pelagic {
namespace {

struct BadNumber {
    const char* what;
    const char* components;  // of one object named "A"
    const char* pointer;
    const char* message;
};
// A failing row is shown by what it tries, not by its bytes.
void PrintTo(const BadNumber& c, std::ostream* os) {
    *os << c.what;
}

const BadNumber kBadNumbers[] = {
    {"negative pool count", R"([{"type": "SpawnZone", "max_objects": -1}])",
     "/objects/0/components/0/max_objects", "must be at least 0, found -1"},
    {"negative uses of a resource node",
     R"([{"type": "Res", "amountMin": 1, "amountMax": 2, "useCountMax": -3}])",
     "/objects/0/components/0/useCountMax", "must be at least 0, found -3"},
    {"creature without health", R"([{"type": "NPCBehaviour", "max_hp": 0}])",
     "/objects/0/components/0/max_hp", "must be at least 1, found 0"},
    {"negative count a mission step asks for",
     R"([{"type": "TaskController", "tasks": [{"subtasks": [{"action_req": "Eat",
          "task_keys_values": [{"task_key": "fish", "value": 3}, {"task_key": "eel", "value": -2}]}]}]}])",
     "/objects/0/components/0/tasks/0/subtasks/0/task_keys_values/1/value",
     "must be at least 0, found -2"},
    {"day of no length", R"([{"type": "DayNightController", "dayCycleLength": 0}])",
     "/objects/0/components/0/dayCycleLength", "must be more than 0, found 0"},
    {"collider of negative radius", R"([{"type": "SphereCollider", "radius": -0.5}])",
     "/objects/0/components/0/radius", "must be more than 0, found -0.5"},
    {"camera clipping at 0", R"([{"type": "Camera", "nearClipPlane": 0.0}])",
     "/objects/0/components/0/nearClipPlane", "must be more than 0, found 0.0"},
    {"sound channels below 0", R"([{"type": "Sounder", "SourcesCount": -1}])",
     "/objects/0/components/0/SourcesCount", "must be at least 0, found -1"},
};

class ContentRange : public engine::testing::GameTest,
                     public ::testing::WithParamInterface<BadNumber> {};

TEST_P(ContentRange, StopsTheLoadNamingFileAndField) {
    const BadNumber& bad = GetParam();
    const std::string scene =
        std::string(R"({"objects": [{"name": "A", "components": )") + bad.components + "}]}";
    auto result = TryLoadScene(scene, "bad.json");
    ASSERT_FALSE(result.ok()) << bad.what;
    EXPECT_EQ(result.error().rfind(std::string("bad.json: ") + bad.pointer + ": ", 0), 0u)
        << result.error();
    EXPECT_NE(result.error().find(bad.message), std::string::npos) << result.error();
    EXPECT_TRUE(engine::Scene::Get().roots().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ContentRange, ::testing::ValuesIn(kBadNumbers),
                         engine::testing::NameFromWhat());

// The limits let through what the game's content holds at their edges.
using ContentLimits = engine::testing::GameTest;
TEST_F(ContentLimits, NumbersAtTheirEdgesLoad) {
    LoadScene(R"({"objects": [{"name": "A", "components": [
        {"type": "SpawnZone", "max_objects": 0, "spawn_radius": 0},
        {"type": "TaskController", "tasks": [{"subtasks": [{"action_req": "Eat", "radius": 0,
            "task_keys_values": [{"task_key": "fish", "value": 0}], "reward": 0}]}]},
        {"type": "SphereCollider", "radius": 0.01}]}]})");
    EXPECT_NE(Find("A"), nullptr);
}

}  // namespace
}  // namespace pelagic
