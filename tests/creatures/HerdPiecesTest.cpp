// The small pieces that sit on herd-related objects, in a scene of their own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "creatures/neutralToAlly.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/testkit/GameTest.h"

namespace {

struct LeaveCase {
    // Serves both as the visitor's tag in the scene and as the test name, so it may hold only
    // letters, digits and underscores.
    const char* tag;
    bool hides;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.tag;
}

class NeutralToAllyTest : public engine::testing::GameTest,
                          public ::testing::WithParamInterface<LeaveCase> {
protected:
    // The visitor starts inside the trigger, 1 unit from the centre of a sphere of radius 3. Its
    // kinematic body without gravity stays put until the test moves it.
    void LoadRange(const std::string& visitor_tag) {
        LoadScene(R"({"objects": [
          {"name": "Button"},
          {"name": "Range", "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 3},
            {"type": "neutralToAlly", "btnGetAlly": {"ref": "Button"}}]},
          {"name": "Visitor", "tag": ")" +
                  visitor_tag + R"(", "transform": {"position": [0, 0, 1]}, "components": [
            {"type": "Rigidbody", "useGravity": false, "isKinematic": true},
            {"type": "SphereCollider", "radius": 0.5}]}]})");
    }
};

TEST_P(NeutralToAllyTest, ACharacterLeavingTheRangeHidesTheRecruitButton) {
    LoadRange(GetParam().tag);
    // Lets physics register the visitor as inside first; without that there would be no leaving to
    // report.
    Step(3, 0.02f);
    engine::GameObject* button = Find("Button");
    ASSERT_TRUE(button->activeSelf()) << "entering does nothing";
    // Well clear of the range: the spheres stop touching beyond 3 + 0.5 = 3.5 units.
    Find("Visitor")->transform()->SetPosition({0, 0, 30});
    Step(3, 0.02f);
    EXPECT_EQ(button->activeSelf(), !GetParam().hides);
}

INSTANTIATE_TEST_SUITE_P(Tags, NeutralToAllyTest,
                         ::testing::Values(LeaveCase{"neutral", true}, LeaveCase{"ally", true},
                                           LeaveCase{"misGiver", true},
                                           LeaveCase{"Untagged", false},
                                           LeaveCase{"Player", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// Runs without a parameter although the fixture accepts one, so it must not call GetParam().
TEST_F(NeutralToAllyTest, TheRangeSwitchesItselfBackOn) {
    LoadRange("Untagged");
    auto* sphere = Get<engine::SphereCollider>("Range");
    Step(1);
    sphere->SetEnabled(false);
    Step(1);
    EXPECT_TRUE(sphere->enabled());
}

class AllyBounceTest : public engine::testing::GameTest {
protected:
    // Two herd whales, one swimming into the other along x; how fast they part afterwards.
    float PartingSpeed(bool with_script) {
        // Goes on both whales or on neither, so the two runs differ in nothing else.
        const std::string script = with_script ? R"(, {"type": "allyScript"})" : "";
        LoadScene(R"({"objects": [
          {"name": "A", "tag": "ally", "transform": {"position": [-2, 0, 0]}, "components": [
            {"type": "Rigidbody", "useGravity": false, "mass": 1},
            {"type": "SphereCollider", "radius": 0.5})" +
                  script + R"(]},
          {"name": "B", "tag": "ally", "transform": {"position": [2, 0, 0]}, "components": [
            {"type": "Rigidbody", "useGravity": false, "mass": 1},
            {"type": "SphereCollider", "radius": 0.5})" +
                  script + R"(]}]})");
        Step(1, 0.02f);
        // The centres are 4 apart and the radii add up to 1, leaving a gap of 3. At 10 units per
        // second they meet after about 0.3 seconds, well within the 50 steps that make one second.
        Get<engine::Rigidbody>("A")->velocity = engine::Vector3(10, 0, 0);
        Step(50, 0.02f);
        // Positive when B moves away from A along x, whichever way the pair drifts as a whole.
        return Get<engine::Rigidbody>("B")->velocity.x - Get<engine::Rigidbody>("A")->velocity.x;
    }
};

TEST_F(AllyBounceTest, HerdWhalesThatBumpBounceApartHarderThanTheContactAlone) {
    const float plain = PartingSpeed(false);
    const float pushed = PartingSpeed(true);
    EXPECT_GT(plain, 0.0f) << "the contact alone parts them";
    // Measured against the plain contact, so a push in the wrong direction would lower the speed
    // and fail here.
    EXPECT_GT(pushed, plain + 1e-3f) << "the push sends them further apart, not back together";
}

}  // namespace
