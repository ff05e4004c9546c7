/*
 * Loads scenes written as inline JSON and checks what reaches the fields of a component, or what
 * the error says when the content is wrong. The asset type, enum, record and component declared
 * first stand in as loadable content, and the tests below name them in their JSON. Good scenes go
 * through LoadScene; failing ones go through TryLoadScene, whose result holds the error text. That
 * text is expected to begin with the file and a JSON pointer, followed by the message, and a
 * failed load must leave nothing of its own behind.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/Layers.h"
#include "engine/scene/Reflection.h"
#include "tests/engine/scene/Probes.h"
#include "tests/testkit/CaseNames.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/ScopedAssetsRoot.h"

namespace {

// An asset kind that only checks the file exists, to test missing assets.
struct TestClip {};
}  // namespace

// Gives AssetRef<TestClip> in Kinds something to load with. A failure comes back as an Error
// value, and its text ends up behind the file and pointer that the loader puts in front.
template <>
struct engine::AssetTraits<TestClip> {
    static constexpr const char* kKind = "test clip";
    static engine::Result<const TestClip*> Load(const std::string& path) {
        // One static clip answers for any path that exists, so the returned pointer stays valid
        // until the program ends and nobody frees it.
        static TestClip clip;
        if (!engine::Assets::Exists(path))
            return engine::Error{"missing asset \"" + path + "\""};
        return &clip;
    }
};

namespace probes {
// Angry is 3 and not 1, so a reader that took a member's place in the list for its value would
// fail ReadsEveryFieldKind.
enum class Mood { Calm = 0, Angry = 3 };
PEL_ENUM(Mood, Calm, Angry)

struct Step {
    PEL_RECORD(Step)
    std::string key;
    int amount = 0;
};
PEL_REGISTER_RECORD(Step)
void Step::Reflect(engine::TypeBuilder<Step>& r) {
    // The member's name doubles as its JSON key: the tests write "key" and "amount", and an error
    // in the first element is reported at steps/0/key.
    PEL_FIELD(r, key);
    PEL_FIELD(r, amount);
}

// Holds one field for each kind of value the tests load. The numbers, flag and mood start at
// values other than those ReadsEveryFieldKind loads, so a field the loader skipped fails its
// check.
class Kinds final : public engine::Component {
    PEL_COMPONENT(Kinds)
public:
    float speed = 0;
    int level = 0;
    bool flag = false;
    Mood mood = Mood::Calm;
    engine::Vector3 offset;
    engine::Color tint;
    engine::AnimationCurve curve;
    std::vector<Step> steps;
    engine::AssetRef<TestClip> clip;
};
// Reflect below does not call AllowMultiple, and the last row of kBadContent depends on that to
// have a second Kinds refused.
PEL_REGISTER_COMPONENT(Kinds)
void Kinds::Reflect(engine::TypeBuilder<Kinds>& r) {
    PEL_FIELD(r, speed);
    PEL_FIELD(r, level);
    PEL_FIELD(r, flag);
    PEL_FIELD(r, mood);
    PEL_FIELD(r, offset);
    PEL_FIELD(r, tint);
    PEL_FIELD(r, curve);
    PEL_FIELD(r, steps);
    PEL_FIELD(r, clip);
}
}  // namespace probes

namespace {

class Loader : public engine::testing::GameTest {};

TEST_F(Loader, ReadsEveryFieldKind) {
    // A null clip is accepted and needs no file, which lets this test run without any fixture
    // assets.
    LoadScene(R"({"objects": [{"name": "K", "tag": "Player", "layer": "Water", "components": [
        {"type": "Kinds", "speed": 2.5, "level": -3, "flag": true, "mood": "Angry",
         "offset": [1, 2, 3], "tint": "#FF000080", "curve": [[0, 0, 1, 1], [1, 1, 1, 1]],
         "steps": [{"key": "kill", "amount": 2}], "clip": null}]}]})");
    auto* k = Get<probes::Kinds>("K");
    // Get yields null when the object or component is not there, so the test must stop here before
    // k is dereferenced.
    ASSERT_NE(k, nullptr);
    EXPECT_FLOAT_EQ(k->speed, 2.5f);
    EXPECT_EQ(k->level, -3);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->mood, probes::Mood::Angry);
    EXPECT_EQ(k->offset, engine::Vector3(1, 2, 3));
    // The last pair of hex digits is the alpha: 80 is 128, so a is 128/255, about 0.502.
    EXPECT_NEAR(k->tint.a, 128.0f / 255.0f, 1e-3);
    // Keys at (0, 0) and (1, 1) with slopes of 1 make the straight line y = x, so half way gives
    // 0.5.
    EXPECT_NEAR(k->curve.Evaluate(0.5f), 0.5f, 1e-5);
    // A wrong size ends the test here, because the next line indexes the first element.
    ASSERT_EQ(k->steps.size(), 1u);
    EXPECT_EQ(k->steps[0].key, "kill");
    EXPECT_EQ(Find("K")->tag, "Player");
    // The layer is compared through NameToLayer, so the test does not depend on which number
    // "Water" has.
    EXPECT_EQ(Find("K")->layer, engine::Layers::NameToLayer("Water"));
}

struct BadContent {
    const char* what;
    const char* scene;
    // The JSON pointer the error must carry. An empty string means the error concerns the whole
    // text, and the test then expects "(document)" in its place.
    const char* pointer;
    // A part of the message is enough; the test searches for it anywhere in the error.
    const char* message;
};
// A failing row is shown by what it tries, not by its bytes.
void PrintTo(const BadContent& c, std::ostream* os) {
    *os << c.what;
}

// Pointers count from 0, so components/1/fontSize is the second component. 1e400 does not fit a
// double and fails while the text is parsed, hence its empty pointer; -1e39 fits a double but lies
// beyond a float's limit of about 3.4e38, so it is refused at its own field. In the last row both
// Probes pass, since Probe allows several, and the error falls on index 3, the second Kinds.
const BadContent kBadContent[] = {
    {"malformed JSON", R"({"objects": [ {"name": "A",, }]})", "", "malformed JSON at line 1"},
    {"unknown top-level key", R"({"objects": [], "object": []})", "/object",
     "unknown key \"object\""},
    {"unknown node key", R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
     "unknown key \"colour\""},
    {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type", "unknown component type \"Nope\""},
    {"unknown field", R"({"objects": [{"components": [{"type": "Kinds", "sped": 1}]}]})",
     "/objects/0/components/0/sped", "unknown field \"sped\" of Kinds"},
    {"mistyped number", R"({"objects": [{"components": [{"type": "Kinds", "speed": "fast"}]}]})",
     "/objects/0/components/0/speed", "expected a number, found string \"fast\""},
    {"fraction for an integer",
     R"({"objects": [{"components": [{"type": "Kinds", "level": 1.5}]}]})",
     "/objects/0/components/0/level", "expected an integer"},
    {"unknown enum member", R"({"objects": [{"components": [{"type": "Kinds", "mood": "Sad"}]}]})",
     "/objects/0/components/0/mood", "expected one of \"Calm\", \"Angry\""},
    {"short vector", R"({"objects": [{"components": [{"type": "Kinds", "offset": [1, 2]}]}]})",
     "/objects/0/components/0/offset", "expected an array of 3 numbers"},
    {"record field", R"({"objects": [{"components": [{"type": "Kinds", "steps": [{"key": 3}]}]}]})",
     "/objects/0/components/0/steps/0/key", "expected a string"},
    {"dangling reference",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "inner": {"ref": "A/Nope"}}]}]})",
     "/objects/0/components/0/inner", "no object at path \"A/Nope\""},
    {"reference to a missing component",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "probe": {"ref": "A"}}]}]})",
     "/objects/0/components/0/probe", "object \"A\" has no Probe"},
    {"missing asset",
     R"({"objects": [{"components": [{"type": "Kinds", "clip": "sound/none.wav"}]}]})",
     "/objects/0/components/0/clip", "missing asset \"sound/none.wav\""},
    {"unknown tag", R"({"objects": [{"tag": "Shark"}]})", "/objects/0/tag",
     "unknown tag \"Shark\""},
    {"unknown layer", R"({"objects": [{"layer": "Lava"}]})", "/objects/0/layer",
     "unknown layer \"Lava\""},
    {"transform as a component", R"({"objects": [{"components": [{"type": "Transform"}]}]})",
     "/objects/0/components/0/type", "the transform is set with the node's \"transform\" key"},
    {"missing prefab", R"({"objects": [{"prefab": "prefabs/none.json"}]})", "/objects/0/prefab",
     "missing prefab"},
    // Issue 19: a number past a double stops the load with a message, not the process; one
    // past a float is refused rather than read as infinity.
    {"number past a double",
     R"({"objects": [{"components": [{"type": "Kinds", "speed": 1e400}]}]})", "", "malformed JSON"},
    {"number past a float", R"({"objects": [{"components": [{"type": "Kinds", "speed": -1e39}]}]})",
     "/objects/0/components/0/speed", "number -1e+39 is outside the range of a float"},
    {"a negative size",
     R"({"objects": [{"components": [{"type": "RectTransform"}, {"type": "Text", "fontSize": -1000}]}]})",
     "/objects/0/components/1/fontSize", "must be at least 1, found -1000"},
    {"a second component of a kind",
     R"({"objects": [{"components": [{"type": "Kinds"}, {"type": "Probe"}, {"type": "Probe"}, {"type": "Kinds"}]}]})",
     "/objects/0/components/3/type", "a second Kinds on one object"},
};

class LoaderErrors : public Loader, public ::testing::WithParamInterface<BadContent> {};

TEST_P(LoaderErrors, StopTheLoadNamingFilePointerAndExpectation) {
    const BadContent& bad = GetParam();
    // A good scene is loaded first so that there is something a failed load could wrongly throw
    // away.
    LoadScene(R"({"objects": [{"name": "Keep"}]})", "good.json");
    auto result = TryLoadScene(bad.scene, "bad.json");
    ASSERT_FALSE(result.ok());
    // With the pointer /objects/0/tag this gives "bad.json: /objects/0/tag: ", and with an empty
    // one "bad.json: (document): ".
    std::string expected_prefix =
        std::string("bad.json: ") + (*bad.pointer != '\0' ? bad.pointer : "(document)") + ": ";
    // rfind with a start of 0 can match at the very beginning and nowhere else, so this means
    // "starts with".
    EXPECT_EQ(result.error().rfind(expected_prefix, 0), 0u) << result.error();
    EXPECT_NE(result.error().find(bad.message), std::string::npos) << result.error();
    // Nothing of the bad scene is left and the running scene is kept.
    EXPECT_NE(Find("Keep"), nullptr);
    // One root means Keep alone; an object left over from the bad scene would make it two.
    EXPECT_EQ(engine::Scene::Get().roots().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, LoaderErrors, ::testing::ValuesIn(kBadContent),
                         engine::testing::NameFromWhat());

TEST_F(Loader, ErrorInsideAPrefabNamesThePrefabFileAndWhereItWasPlaced) {
    // The lambda keeps the fixtures root in force for the load alone. It is put back before the
    // checks run, and the result is returned by value, so the error text outlives it.
    const auto result = [&] {
        const engine::testing::ScopedAssetsRoot fixtures(PELAGIC_TEST_FIXTURES);
        return TryLoadScene(R"({"objects": [{"name": "A"}, {"prefab": "prefabs/broken.json"}]})",
                            "scene.json");
    }();
    ASSERT_FALSE(result.ok());
    // Inside a prefab the pointer starts at the prefab file's own root, so it begins with
    // /components and not with /objects.
    EXPECT_NE(result.error().find("prefabs/broken.json: /components/0/count: expected an integer"),
              std::string::npos)
        << result.error();
    // The prefab is the second object on purpose: a place that was always reported as 0 would be
    // noticed.
    EXPECT_NE(result.error().find("placed at scene.json: /objects/1"), std::string::npos)
        << result.error();
    // The object "A" has nothing wrong with it, yet it must go as well: a load succeeds whole or
    // leaves nothing.
    EXPECT_TRUE(engine::Scene::Get().roots().empty());
}

// Issue 19, fault 10: errors after placed prefabs (three deep) point where they are, not at
// a pointer grown by the tokens of the prefab files read on the way.
TEST_F(Loader, ErrorsAfterPlacedPrefabsPointWhereTheyAre) {
    // Must live until the last load below, because the prefab paths are looked up under this root.
    const engine::testing::ScopedAssetsRoot fixtures(PELAGIC_TEST_FIXTURES);
    struct Case {
        const char* scene;
        const char* where;
    };
    // The three cases put the error after prefabs at the top level, after a prefab among the
    // children of a plain object, and in a child that the scene adds to a placed prefab. In the
    // last one the index is that of the scene's own "children" list, so F is 0.
    const Case cases[] = {
        {R"({"objects": [{"prefab": "prefabs/nest-outer.json"}, {"prefab": "prefabs/nest-outer.json"},
             {"name": "C", "components": [{"type": "Nope"}]}]})",
         "scene.json: /objects/2/components/0/type: unknown component type"},
        {R"({"objects": [{"name": "A"}, {"name": "D", "children": [
             {"prefab": "prefabs/nest-outer.json"}, {"name": "E", "tag": "Shark"}]}]})",
         "scene.json: /objects/1/children/1/tag: unknown tag"},
        {R"({"objects": [{"name": "D", "children": [{"prefab": "prefabs/nest-outer.json",
             "children": [{"name": "F", "layer": "Lava"}]}]}]})",
         "scene.json: /objects/0/children/0/children/0/layer: unknown layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto result = TryLoadScene(c.scene, "scene.json");
        // An ASSERT leaves the whole test, so the cases after a failing one are not tried.
        ASSERT_FALSE(result.ok());
        // The text must start with scene.json, so an error that named one of the prefab files
        // first would fail here.
        EXPECT_EQ(result.error().rfind(c.where, 0), 0u) << result.error();
    }
}

TEST_F(Loader, AnErrorThreePrefabsDeepNamesItsFileAndEveryPlacement) {
    const engine::testing::ScopedAssetsRoot fixtures(PELAGIC_TEST_FIXTURES);
    // A sound nested prefab comes first, so the outermost placement has to be /objects/1 and must
    // not be shifted by what was read before it.
    auto result = TryLoadScene(
        R"({"objects": [{"prefab": "prefabs/nest-outer.json"}, {"prefab": "prefabs/nest-bad-outer.json"}]})",
        "scene.json");
    ASSERT_FALSE(result.ok());
    // Refers into result, which therefore has to stay alive until the loop is done.
    const std::string& error = result.error();
    // Prefab files are named by their full path under the assets root, while the scene keeps the
    // plain name passed to TryLoadScene.
    const std::string fixtures_dir = std::string(PELAGIC_TEST_FIXTURES) + "/prefabs/";
    // The closing parenthesis pins the end of a pointer, so /children/1) cannot match
    // /children/10. The parts are searched for separately, so their order in the message is not
    // checked. The last one is wrapped in std::string because a braced list in a range-for needs a
    // single element type.
    for (const std::string& part :
         {fixtures_dir + "nest-bad-inner.json: /children/0/components/0/type: unknown component",
          "placed at " + fixtures_dir + "nest-bad-middle.json: /children/1)",
          "placed at " + fixtures_dir + "nest-bad-outer.json: /children/1)",
          std::string("placed at scene.json: /objects/1)")}) {
        EXPECT_NE(error.find(part), std::string::npos) << "no \"" << part << "\" in " << error;
    }
}

}  // namespace
