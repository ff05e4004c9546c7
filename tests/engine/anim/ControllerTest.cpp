/*
 * Feeds the controller loader bad content and checks that the error says where the mistake is. The
 * first test parses texts held in a table, one mistake a row, and matches the file name, the
 * pointer and part of the message. The second goes through scene loading with paths under the
 * fixtures folder and checks that a bad controller fails the whole scene. Both work only on the
 * error of a failed result, so a change to a message or pointer in the loader has to be made here
 * too.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Asset.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/ScopedAssetsRoot.h"

namespace {

// One broken controller text with the place and wording its error must have. Keep a text to a
// single mistake: a row matches one pointer only, so another mistake reported first would fail it.
struct BadFile {
    const char* name;
    const char* text;
    // Slash-separated path into the JSON with array indexes from 0, so /states/1/name is the
    // second state's name. "(document)" stands for the file as a whole.
    const char* pointer;
    const char* message;  // part of what follows the pointer
};

// A single valid state, for cases about other parts of the file.
#define IDLE R"({"name": "Idle", "length": 1})"

// The pointer names the offending key or value where there is one and the enclosing object where
// something is absent: a state without a length gives /states/0, a length of 0 gives
// /states/0/length. A missing key at the top level gives (document). For duplicates and surplus
// arguments the later one is blamed, hence /states/1/name for the second Idle and the float that
// follows the int.
TEST(AnimatorControllerFile, BadContentNamesFileAndPointer) {
    // Rows with IDLE rely on adjacent string literals being joined: the raw literal is closed
    // before the macro and a new one opened after it, because a macro name inside a literal is not
    // expanded. The rows about behaviour fields need RecordSMB registered in the same test binary
    // with its reflected field label; otherwise they would get the unknown type error instead.
    const BadFile cases[] = {
        {"malformed JSON", R"({"states": [)", "(document)", "malformed JSON at line 1"},
        {"no states", R"({"states": []})", "/states", "at least one state"},
        {"missing states", R"({"defaultState": "Idle"})", "(document)", "missing \"states\""},
        {"unknown top-level key", R"({"states": [)" IDLE R"(], "layers": []})", "/layers",
         "unknown key \"layers\""},
        {"unknown state key", R"({"states": [{"name": "Idle", "length": 1, "lenght": 2}]})",
         "/states/0/lenght", "unknown key \"lenght\""},
        {"missing length", R"({"states": [{"name": "Idle"}]})", "/states/0", "missing \"length\""},
        {"zero length", R"({"states": [{"name": "Idle", "length": 0}]})", "/states/0/length",
         "above 0 seconds, found 0"},
        {"length of the wrong type", R"({"states": [{"name": "Idle", "length": "long"}]})",
         "/states/0/length", "expected a number, found string \"long\""},
        {"second state of a name", R"({"states": [)" IDLE "," IDLE "]}", "/states/1/name",
         "a second state named \"Idle\""},
        {"state named Any", R"({"states": [{"name": "Any", "length": 1}]})", "/states/0/name",
         "\"Any\" names every state"},
        {"unknown default state", R"({"defaultState": "Run", "states": [)" IDLE "]}",
         "/defaultState", "unknown state \"Run\" (states: Idle)"},
        {"parameter type",
         R"({"parameters": [{"name": "A", "type": "double"}], "states": [)" IDLE "]}",
         "/parameters/0/type", "expected one of \"float\", \"int\", \"bool\", \"trigger\""},
        {"trigger with a default",
         R"({"parameters": [{"name": "A", "type": "trigger", "default": true}], "states": [)" IDLE
         "]}",
         "/parameters/0/default", "a trigger has no default"},
        {"int parameter with a fraction",
         R"({"parameters": [{"name": "A", "type": "int", "default": 1.5}], "states": [)" IDLE "]}",
         "/parameters/0/default", "expected an integer, found number 1.5"},
        {"speed parameter of the wrong type",
         R"({"parameters": [{"name": "A", "type": "bool"}],
             "states": [{"name": "Idle", "length": 1, "speedParameter": "A"}]})",
         "/states/0/speedParameter", "\"A\" is not a float parameter"},
        {"event past the clip end",
         R"({"states": [{"name": "Idle", "length": 1, "events": [{"time": 1.5, "function": "F"}]}]})",
         "/states/0/events/0/time", "from 0 to the state's length of 1.0 seconds, found 1.5"},
        {"event without a function",
         R"({"states": [{"name": "Idle", "length": 1, "events": [{"time": 0}]}]})",
         "/states/0/events/0", "missing \"function\""},
        {"event with two arguments",
         R"({"states": [{"name": "Idle", "length": 1,
             "events": [{"time": 0, "function": "F", "int": 1, "float": 2}]}]})",
         "/states/0/events/0/float", "at most one argument"},
        {"event int argument with a fraction",
         R"({"states": [{"name": "Idle", "length": 1,
             "events": [{"time": 0, "function": "F", "int": 1.5}]}]})",
         "/states/0/events/0/int", "expected an integer"},
        {"unknown behaviour",
         R"({"states": [{"name": "Idle", "length": 1, "behaviours": [{"type": "NopeSMB"}]}]})",
         "/states/0/behaviours/0/type", "unknown state behaviour type \"NopeSMB\""},
        {"unknown behaviour field",
         R"({"states": [{"name": "Idle", "length": 1,
             "behaviours": [{"type": "RecordSMB", "colour": 1}]}]})",
         "/states/0/behaviours/0/colour", "unknown field \"colour\" of RecordSMB"},
        {"behaviour field of the wrong type",
         R"({"states": [{"name": "Idle", "length": 1,
             "behaviours": [{"type": "RecordSMB", "label": 3}]}]})",
         "/states/0/behaviours/0/label", "expected a string, found number 3"},
        {"transition to an unknown state",
         R"({"states": [)" IDLE
         R"(], "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})",
         "/transitions/0/to", "unknown state \"Run\""},
        {"transition without from",
         R"({"states": [)" IDLE R"(], "transitions": [{"to": "Idle", "exitTime": 1}]})",
         "/transitions/0", "missing \"from\""},
        {"transition that is always taken",
         R"({"states": [)" IDLE R"(], "transitions": [{"from": "Idle", "to": "Idle"}]})",
         "/transitions/0", "needs conditions or an exit time"},
        {"self transition flag on a state's transition",
         R"({"states": [)" IDLE R"(], "transitions": [
             {"from": "Idle", "to": "Idle", "exitTime": 1, "canTransitionToSelf": false}]})",
         "/transitions/0/canTransitionToSelf", "only transitions from \"Any\""},
        {"offset past the end", R"({"states": [)" IDLE R"(], "transitions": [
             {"from": "Idle", "to": "Idle", "exitTime": 1, "offset": 2}]})",
         "/transitions/0/offset", "from 0 to 1, found 2"},
        {"condition on an unknown parameter",
         R"({"states": [)" IDLE R"(], "transitions": [{"from": "Any", "to": "Idle",
             "conditions": [{"parameter": "Jump", "mode": "if"}]}]})",
         "/transitions/0/conditions/0/parameter", "unknown parameter \"Jump\""},
        {"float condition with a bool mode",
         R"({"parameters": [{"name": "S", "type": "float"}], "states": [)" IDLE R"(],
             "transitions": [{"from": "Any", "to": "Idle",
             "conditions": [{"parameter": "S", "mode": "if"}]}]})",
         "/transitions/0/conditions/0/mode",
         "parameter \"S\" takes a mode of \"greater\", \"less\", found \"if\""},
        {"trigger tested for being unset",
         R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [)" IDLE R"(],
             "transitions": [{"from": "Any", "to": "Idle",
             "conditions": [{"parameter": "T", "mode": "ifNot"}]}]})",
         "/transitions/0/conditions/0/mode", "takes a mode of \"if\", found \"ifNot\""},
        {"float condition without a threshold",
         R"({"parameters": [{"name": "S", "type": "float"}], "states": [)" IDLE R"(],
             "transitions": [{"from": "Any", "to": "Idle",
             "conditions": [{"parameter": "S", "mode": "greater"}]}]})",
         "/transitions/0/conditions/0", "missing \"threshold\""},
        {"bool condition with a threshold",
         R"({"parameters": [{"name": "B", "type": "bool"}], "states": [)" IDLE R"(],
             "transitions": [{"from": "Any", "to": "Idle",
             "conditions": [{"parameter": "B", "mode": "if", "threshold": 1}]}]})",
         "/transitions/0/conditions/0/threshold", "takes no threshold"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // The text comes from the table; the path is passed along to lead the error, as in
        // animators/ctl.json: /states/0: missing "length".
        auto loaded = engine::AnimatorController::FromText(c.text, "animators/ctl.json");
        // Ends the whole test and not just the row, because there is no error to compare once a
        // bad text has loaded.
        ASSERT_FALSE(loaded.ok());
        const std::string prefix = std::string("animators/ctl.json: ") + c.pointer + ": ";
        // rfind with position 0 can match only at the very start, so this is a starts-with test.
        // The message is then searched for anywhere, which lets a row give just its telling part.
        EXPECT_EQ(loaded.error().rfind(prefix, 0), 0u) << loaded.error();
        EXPECT_NE(loaded.error().find(c.message), std::string::npos) << loaded.error();
    }
}

class AnimatorControllerScene : public engine::testing::GameTest {
protected:
    // A member, so the fixtures folder is the assets root from before SetUp until after TearDown.
    engine::testing::ScopedAssetsRoot fixtures_{PELAGIC_TEST_FIXTURES};
};

TEST_F(AnimatorControllerScene, SceneNamingABadControllerDoesNotLoad) {
    // Locations nest: the scene's file and pointer come first, then those of the controller file,
    // so the last row leads from test.json through the component's controller field to the length
    // inside anim/broken.json. A path that climbs out with .. is reported as missing, in the same
    // words as a file that is not there.
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"anim/missing.json",
         "test.json: /objects/0/components/0/controller: missing animator "
         "controller \"anim/missing.json\""},
        {"../anim/creature.json", "missing animator controller \"../anim/creature.json\""},
        {"anim/broken.json",
         "test.json: /objects/0/components/0/controller: anim/broken.json: "
         "/states/0/length: expected a number, found string \"long\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The path is pasted between two raw literals as it stands, so it must not contain
        // characters that JSON would need escaped.
        auto result = TryLoadScene(std::string(R"({"objects": [{"name": "Shark", "components": [
            {"type": "Animator", "controller": ")") +
                                   c.path + R"("}]}]})");
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
        // A failed load must leave nothing half-built behind, not even the object that owns the
        // bad component.
        EXPECT_EQ(Find("Shark"), nullptr);
    }
}

}  // namespace
