// A hurt creature's floating health bar as the player sees it: the game's HealthIndicator with
// the bar sprites of the game's creature templates, drawn by the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "tests/app/RenderFixture.h"
#include "ui/HealthIndicator.h"

namespace pelagic_app {
namespace {

using testing::ClientRenderTest;
using testing::Count;
using testing::kHeight;
using testing::kWidth;

constexpr std::array<int, 3> kFillRed{230, 38, 25};
// The bar's 80 % dark back over the blue background.
constexpr std::array<int, 3> kBackOverBlue{20, 20, 71};

class CreatureBarTest : public ClientRenderTest {
protected:
    // A camera 2 units up looking along +z at a creature 6 units ahead, turned by `yaw` and
    // sized by `scale`, whose bar floats at the camera's height. The bar is built as in the
    // game's creature templates: its own scale undoes the creature's.
    void LoadCreature(float yaw, engine::Vector3 scale = {2, 2, 2}) {
        auto num = [](float v) { return std::to_string(v); };
        LoadScene(R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 2, 0]},
           "components": [{"type": "Camera", "fieldOfView": 60, "clearFlags": "SolidColor",
                           "backgroundColor": [0, 0, 1, 1]}]},
          {"name": "Creature", "transform": {"position": [0, 0.2, 6], "rotation": [0, )" +
                  num(yaw) + R"(, 0], "scale": [)" + num(scale.x) + ", " + num(scale.y) + ", " +
                  num(scale.z) + R"(]}, "children": [
            {"name": "Bar", "transform": {"position": [0, )" +
                  num(1.8f / scale.y) + R"(, 0], "scale": [)" + num(1 / scale.x) + ", " +
                  num(1 / scale.y) + ", " + num(0.4f / scale.z) + R"(]},
             "components": [{"type": "HealthIndicator", "anim_time": 0.3,
               "sr_fill": {"ref": "Creature/Bar/Fill", "component": "SpriteRenderer"},
               "sr_back": {"ref": "Creature/Bar/Back", "component": "SpriteRenderer"}}],
             "children": [
              {"name": "Fill", "transform": {"scale": [2, 1, 1]},
               "components": [{"type": "SpriteRenderer", "sprite": "sprites/bars/health_fill.png",
                               "offset": [1, 0], "sortingOrder": 1}]},
              {"name": "Back", "transform": {"scale": [2.1, 0.35, 1]},
               "components": [{"type": "SpriteRenderer",
                               "sprite": "sprites/bars/health_back.png"}]}]}]}
        ]})");
        bar_ = Get<pelagic::HealthIndicator>("Creature/Bar");
        // What a creature does when it is set up: full health, bar shown (so faded in).
        bar_->Init();
        bar_->value(1.0f);
        bar_->Show();
    }

    // Columns of the middle row that show the fill and the back, from the left.
    struct Row {
        int fill_left = -1, fill_right = -1, back_left = -1, back_right = -1;
    };
    static Row Scan(const Picture& p) {
        Row r;
        for (int x = 0; x < kWidth; ++x) {
            if (Count(p, x, kHeight / 2, x + 1, kHeight / 2 + 1, kFillRed, 12) == 1) {
                r.fill_left = r.fill_left < 0 ? x : r.fill_left;
                r.fill_right = x;
            }
            if (Count(p, x, kHeight / 2, x + 1, kHeight / 2 + 1, kBackOverBlue, 12) == 1) {
                r.back_left = r.back_left < 0 ? x : r.back_left;
                r.back_right = x;
            }
        }
        return r;
    }

    pelagic::HealthIndicator* bar_ = nullptr;
};

TEST_F(CreatureBarTest, HiddenAtFullHealthAndFillsFromTheLeftWhenHurt) {
    // Whichever way the creature faces, the bar turns to the camera and reads the same; long
    // or flat creatures (an uneven scale) included.
    const struct {
        float yaw;
        engine::Vector3 scale;
    } cases[] = {
        {0, {2, 2, 2}}, {90, {2, 2, 2}}, {200, {2, 2, 2}}, {60, {2, 2, 5}}, {120, {4, 1, 3.5f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("creature yaw " + std::to_string(c.yaw) + " scale z " +
                     std::to_string(c.scale.z));
        LoadCreature(c.yaw, c.scale);
        const Picture full = Render(30);
        EXPECT_EQ(Count(full, 0, 0, kWidth, kHeight, kFillRed, 12), 0) << "no bar at full health";
        EXPECT_EQ(Count(full, 0, 0, kWidth, kHeight, kBackOverBlue, 12), 0);

        bar_->value(1.0f - 1e-4f);
        const Row whole = Scan(Render(2));
        ASSERT_GE(whole.fill_left, 0) << "a hurt creature shows its bar";
        // The fill spans the bar, about 2 of the back's 2.1 units, centred over the creature.
        EXPECT_NEAR(whole.fill_left + whole.fill_right, kWidth, 4);
        EXPECT_GT(whole.fill_right - whole.fill_left, 40);

        bar_->value(0.5f);
        const Row half = Scan(Render(2));
        ASSERT_GE(half.fill_left, 0);
        EXPECT_NEAR(half.fill_left, whole.fill_left, 2) << "the left end stays";
        EXPECT_NEAR(half.fill_right - half.fill_left, (whole.fill_right - whole.fill_left) / 2, 3);
        EXPECT_GT(half.back_right, half.fill_right + 20) << "the back shows where health is lost";
    }
}

TEST_F(CreatureBarTest, ACameraAboveSeesTheBarUprightNotTippedTowardIt) {
    LoadCreature(30.0f);
    bar_->value(0.5f);
    Render(30);
    // The fill, 1 unit by 0.25, seen face on and then from 45 degrees above, close enough to
    // measure, from the same distance.
    auto measure = [&](const Picture& p) {
        int left = kWidth, right = -1, top = kHeight, bottom = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (Count(p, x, y, x + 1, y + 1, kFillRed, 12) == 1) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        }
        return std::pair{right - left + 1, bottom - top + 1};
    };
    const engine::Vector3 bar = bar_->transform()->position();
    auto* cam = Find("Cam")->transform();
    cam->localPosition = bar + engine::Vector3(0, 0, -3);
    cam->LookAt(bar);
    const auto [face_w, face_h] = measure(Render(2));
    cam->localPosition = bar + engine::Vector3(0, 2.12f, -2.12f);
    cam->LookAt(bar);
    const auto [above_w, above_h] = measure(Render(2));
    ASSERT_GT(face_w, 30);
    ASSERT_GT(above_w, 30);
    EXPECT_NEAR(above_w, face_w, 3) << "the width is seen whole either way";
    // Upright, its height shows foreshortened by cos 45 degrees; tipped it would not.
    EXPECT_NEAR(static_cast<float>(above_h) / static_cast<float>(face_h), 0.707f, 0.12f)
        << face_h << " pixels tall face on, " << above_h << " from above";
}

}  // namespace
}  // namespace pelagic_app
