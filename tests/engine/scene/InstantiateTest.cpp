/*
 * Copies objects from a template in the scene or a prefab file and checks where the references in
 * the copies point, which fields they carry and when they wake. Each test loads a small scene from
 * JSON, makes the copy and inspects its Linker and Probe components, with the call log of the
 * probes showing any waking.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/Probes.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/ScopedAssetsRoot.h"

namespace {

class InstantiateTest : public engine::testing::GameTest {};

// The Linker refers to its own subtree through inner, probe and the first list entry, and outside
// it through outer and the second entry, so single fields, component references and lists are each
// tried.
constexpr const char* kScene = R"({"objects": [
  {"name": "Template", "active": true, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
   "components": [{"type": "Linker", "count": 7,
                   "inner": {"ref": "Template/Fin"}, "outer": {"ref": "Other"},
                   "probe": {"ref": "Template/Fin", "component": "Probe"},
                   "list": [{"ref": "Template"}, {"ref": "Other"}]}],
   "children": [{"name": "Fin", "transform": {"position": [0, 0, 1]},
                 "components": [{"type": "Probe", "label": "fin"}]}]},
  {"name": "Other"}
]})";

TEST_F(InstantiateTest, CopiesFieldsAndRemapsReferencesInsideTheCopy) {
    LoadScene(kScene);
    engine::GameObject* original = Find("Template");
    engine::GameObject* copy = engine::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    auto* linker = copy->GetComponent<probes::Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->count, 7);

    // Searched from the copy's own transform, because the path Template/Fin leads to the
    // original's child.
    engine::GameObject* copy_fin = copy->transform()->Find("Fin")->gameObject();
    EXPECT_EQ(linker->inner.get(), copy_fin) << "inner reference points into the copy";
    EXPECT_EQ(linker->probe.get(), copy_fin->GetComponent<probes::Probe>());
    EXPECT_EQ(linker->outer.get(), Find("Other")) << "outside reference keeps its target";
    ASSERT_EQ(linker->list.size(), 2u);
    // The root counts as inside the copy too: a reference to Template becomes one to the copied
    // root.
    EXPECT_EQ(linker->list[0].get(), copy);
    EXPECT_EQ(linker->list[1].get(), Find("Other"));
    EXPECT_EQ(copy_fin->GetComponent<probes::Probe>()->label, "fin");

    // The original is untouched and the copy sits where the original is.
    EXPECT_EQ(original->GetComponent<probes::Linker>()->inner.get(), Find("Template/Fin"));
    EXPECT_EQ(copy->transform()->position(), engine::Vector3(1, 2, 3));
    // The template is moved and turned, so equal positions of the children also show that the
    // parent's rotation was copied.
    EXPECT_EQ(copy_fin->transform()->position(), Find("Template/Fin")->transform()->position());
}

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateStaysAsleepUntilSwitchedOn) {
    LoadScene(R"({"objects": [{"name": "T", "active": false,
        "components": [{"type": "Probe", "label": "t"}]}]})");
    // Cleared after loading, so the check that follows sees only what Instantiate caused.
    probes::Calls().clear();
    engine::GameObject* copy = engine::Instantiate(*Find("T"));
    EXPECT_TRUE(probes::Calls().empty());
    copy->SetActive(true);
    EXPECT_EQ(probes::Calls(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

TEST_F(InstantiateTest, PlacedPrefabGetsOverridesAndRelativeReferences) {
    // Prefabs are read from the assets folder; point it at the test fixtures for this test.
    const auto result = [&] {
        // The changed root lasts until the lambda returns, so only this load reads from the
        // fixtures folder.
        const engine::testing::ScopedAssetsRoot fixtures(PELAGIC_TEST_FIXTURES);
        return TryLoadScene(R"({"objects": [
            {"prefab": "prefabs/finned.json", "name": "Shark", "transform": {"position": [5, 0, 0]},
             "components": [{"type": "Linker", "count": 3}]}]})");
    }();
    ASSERT_TRUE(result.ok()) << result.error();
    auto* linker = Get<probes::Linker>("Shark");
    ASSERT_NE(linker, nullptr);
    // The count comes from the scene's text, while inner and outer are not given there and so come
    // from the prefab. They must lead to the placed object under its new name, Shark.
    EXPECT_EQ(linker->count, 3);
    EXPECT_EQ(linker->inner.get(), Find("Shark/Fin"));
    EXPECT_EQ(linker->outer.get(), Find("Shark"));
    EXPECT_EQ(Find("Shark")->transform()->position(), engine::Vector3(5, 0, 0));
}

}  // namespace
