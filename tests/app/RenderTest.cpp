// The client's picture, drawn offscreen and probed at known places: the sky, the sea, a box in
// front of the camera, a UI bar and text, and the view from under the surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "app/Client.h"
#include "app/Renderer.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MotionBlur.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenBlur.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "tests/app/RenderFixture.h"
#include "tests/testkit/GameTest.h"

namespace pelagic_app {
namespace {

using testing::ClientRenderTest;
using testing::Count;
using testing::kHeight;
using testing::kWidth;
using testing::PixelNear;

// Unlit-looking colours: white ambient light at intensity 1 and no sun show every colour as
// authored. The sky is one colour from top to horizon, tinted by half.
constexpr const char* kSky = R"({"shader": "skybox", "colors": {"_SkyTop": [0.8, 0.2, 0.2],
    "_SkyHorizon": [0.8, 0.2, 0.2], "_Ground": [0.8, 0.2, 0.2], "_Tint": [0.5, 0.5, 0.5, 1]}})";
constexpr const char* kWater = R"({"shader": "water", "colors": {"_Shallow": [0.1, 0.7, 0.2, 1],
    "_Deep": [0.1, 0.7, 0.2, 1], "_Underside": [0.9, 0.9, 0.2, 1], "_FogColor": [0.2, 0.1, 0.6]},
    "floats": {"_FogDensity": 0.05}})";

class ClientRenderSceneTest : public ClientRenderTest {
protected:
    void SetUp() override {
        ClientRenderTest::SetUp();
        if (IsSkipped())
            return;
        old_root_ = engine::Assets::Root();
        const auto root = dataDir() / "assets";
        std::filesystem::create_directories(root / "materials");
        std::filesystem::copy_file(old_root_ / "layers.json", root / "layers.json");
        std::ofstream(root / "materials/test_sky.json") << kSky;
        std::ofstream(root / "materials/test_water.json") << kWater;
        engine::Assets::SetRoot(root);
    }
    void TearDown() override {
        if (!old_root_.empty())
            engine::Assets::SetRoot(old_root_);
        ClientRenderTest::TearDown();
    }

    // A camera 2 units over the sea looking along +z, a box 6 ahead, a bar and a label on the UI.
    void LoadTestScene(float camera_y, const std::string& extra_objects = "") {
        LoadScene(R"({"objects": [
          {"name": "Look", "components": [{"type": "SceneRenderSettings", "ambientLight": [1, 1, 1],
             "ambientIntensity": 1, "skybox": "materials/test_sky.json"}]},
          {"name": "Water", "tag": "water", "components": [{"type": "MeshRenderer", "mesh": "Plane",
             "material": "materials/test_water.json"}]},
          {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, )" +
                  std::to_string(camera_y) + R"(, 0]},
           "components": [{"type": "Camera", "fieldOfView": 60}]},
          {"name": "Box", "transform": {"position": [0, )" +
                  std::to_string(camera_y) + R"(, 6]},
           "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [0.2, 0.3, 0.9]}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [320, 180]}],
           "children": [
            {"name": "Bar", "components": [
              {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
               "anchoredPosition": [10, -10], "sizeDelta": [100, 12]},
              {"type": "Image", "color": [1, 1, 0, 1]}]},
            {"name": "Label", "components": [
              {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
               "anchoredPosition": [-10, 10], "sizeDelta": [120, 30]},
              {"type": "Text", "text": "Gold 125", "fontSize": 24, "color": [1, 1, 1, 1]}]}
          ]})" + extra_objects +
                  "]}");
    }

private:
    std::filesystem::path old_root_;
};

TEST_F(ClientRenderSceneTest, SkySeaBoxAndUiShowWhereTheyAre) {
    LoadTestScene(2.0f);
    const Picture p = Render();
    ASSERT_EQ(p.width, kWidth);
    EXPECT_TRUE(PixelNear(p, kWidth / 2, 60, {102, 26, 26})) << "sky: colour times tint";
    EXPECT_TRUE(PixelNear(p, 20, kHeight - 5, {26, 179, 51})) << "sea below the horizon";
    EXPECT_TRUE(PixelNear(p, kWidth / 2, kHeight / 2, {51, 77, 230})) << "box ahead";
    EXPECT_TRUE(PixelNear(p, 40, 15, {255, 255, 0})) << "UI bar";
    EXPECT_TRUE(PixelNear(p, 140, 15, {102, 26, 26})) << "sky right of the bar";
    // The label draws white glyph pixels inside its rectangle.
    EXPECT_GT(Count(p, 190, 140, 310, 170, {255, 255, 255}, 30), 40);
}

TEST_F(ClientRenderSceneTest, DevOverlayDarkensTheTopLeftCornerUnderItsLines) {
    LoadTestScene(2.0f);
    client_->renderer().SetOverlay({"frame 16.7 ms", "creatures 12"});
    const Picture p = Render();
    client_->renderer().SetOverlay({});
    EXPECT_EQ(Count(p, 10, 10, 100, 22, {255, 255, 0}, 12), 0) << "the panel covers the UI bar";
    EXPECT_GT(Count(p, 10, 10, 100, 22, {77, 77, 0}, 12), 200) << "which shows dimmed through it";
    EXPECT_GT(Count(p, 4, 4, 120, 48, {255, 255, 255}, 40), 30) << "light glyphs on the panel";
    EXPECT_TRUE(PixelNear(p, 200, 15, {102, 26, 26})) << "the sky beyond the panel";
    EXPECT_TRUE(PixelNear(Render(), 100, 15, {255, 255, 0})) << "gone once the lines are";
}

TEST_F(ClientRenderSceneTest, FilledBarShowsItsShare) {
    LoadTestScene(2.0f);
    auto* bar = Find("Canvas/Bar")->GetComponent<engine::Image>();
    bar->imageType = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    const Picture p = Render();
    EXPECT_TRUE(PixelNear(p, 20, 15, {255, 255, 0})) << "filled quarter";
    EXPECT_TRUE(PixelNear(p, 80, 15, {102, 26, 26})) << "empty rest shows the sky";
}

TEST_F(ClientRenderSceneTest, UnderTheSurfaceTheFogAndTheUndersideShow) {
    LoadTestScene(-3.0f);
    const Picture p = Render();
    // Looking down into open water: only the underwater fog colour.
    EXPECT_TRUE(PixelNear(p, 5, kHeight - 2, {51, 26, 153})) << "underwater fog";
    // Looking up at the surface from below: the underside's colour, fogged a little.
    const uint8_t* up = p.At(5, 25);
    EXPECT_GT(up[0], 100) << "underside is yellow: red channel";
    EXPECT_GT(up[1], 100) << "underside is yellow: green channel";
    // The box 6 units off is still blue through the fog.
    const uint8_t* box = p.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(box[2], box[0] + 60);
}

TEST_F(ClientRenderSceneTest, SolidColourCameraAndHiddenObjectsDrawNothingOfThem) {
    LoadTestScene(2.0f);
    auto* cam = Find("Cam")->GetComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(0, 0, 0, 1);
    Find("Box")->SetActive(false);
    Find("Canvas")->SetActive(false);
    const Picture p = Render();
    EXPECT_TRUE(PixelNear(p, kWidth / 2, 40, {0, 0, 0})) << "background colour";
    EXPECT_TRUE(PixelNear(p, kWidth / 2, kHeight / 2 + 30, {26, 179, 51}))
        << "sea where the box was";
    EXPECT_TRUE(PixelNear(p, 40, 15, {0, 0, 0})) << "no bar";
}

TEST_F(ClientRenderSceneTest, WithoutACameraTheViewFollowsThePlayer) {
    LoadScene(R"({"objects": [
      {"name": "Look", "components": [{"type": "SceneRenderSettings", "ambientLight": [1, 1, 1]}]},
      {"name": "Whale", "tag": "Player", "transform": {"position": [40, 10, 40], "rotation": [0, 90, 0],
         "scale": [2, 2, 2]},
       "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [1, 0, 1]}]}
    ]})");
    const Picture p = Render(30);
    // Behind and above, looking a little ahead: the player sits near the middle of the picture.
    EXPECT_GT(Count(p, kWidth / 2 - 30, kHeight / 2 - 20, kWidth / 2 + 30, kHeight / 2 + 40,
                    {255, 0, 255}, 8),
              100);
}

TEST_F(ClientRenderSceneTest, HeightfieldIsDrawnAndColouredByHeightAboveTheSea) {
    // A flat field 6 units over the sea hangs above the camera: the top of the picture shows its
    // grass-coloured underside instead of the sky.
    LoadTestScene(2.0f, R"(,
      {"name": "Hill", "transform": {"position": [-40, 6, 1]}, "components": [
        {"type": "HeightfieldCollider", "heights": [[0, 0], [0, 0]], "size": [80, 80]}]})");
    const Picture p = Render();
    EXPECT_TRUE(PixelNear(p, kWidth / 2, 2, {97, 158, 77}, 10)) << "grass band";
    EXPECT_TRUE(PixelNear(p, 20, kHeight - 5, {26, 179, 51})) << "sea still below";
}

TEST_F(ClientRenderSceneTest, CameraEffectsBlurAndSmearThePictureButNotTheUi) {
    LoadTestScene(2.0f, R"(,
      {"name": "Effects", "components": [{"type": "ScreenBlur", "blurSize": 0}]})");
    // The box's left edge is at about x = 147; two pixels left of it is sky.
    const Picture sharp = Render();
    EXPECT_TRUE(PixelNear(sharp, 145, kHeight / 2 - 5, {102, 26, 26}));

    engine::GameObject* cam = Find("Cam");
    auto* blur = cam->AddComponent<engine::ScreenBlur>();
    blur->blurSize = 20;  // pixels of a 1080-pixel picture: about 3 here
    const Picture blurred = Render();
    const uint8_t* soft = blurred.At(145, kHeight / 2 - 5);
    EXPECT_GT(soft[2], 40) << "blue of the box bleeds into the sky";
    EXPECT_TRUE(PixelNear(blurred, 40, 15, {255, 255, 0})) << "the UI stays sharp";

    // Motion blur: the box jumps away, and for a frame a ghost of it stays where it was.
    blur->SetEnabled(false);
    auto* smear = cam->AddComponent<engine::MotionBlur>();
    smear->blurAmount = 0.5f;
    Render();
    Find("Box")->transform()->localPosition = engine::Vector3(40, 2, 6);
    const Picture ghost = Render(1);
    const uint8_t* where = ghost.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(where[2], 100) << "half the old picture is kept";
    EXPECT_LT(where[2], 200);
}

TEST_F(ClientRenderTest, SwimmersMoveAsTheirKindDoes) {
    // One swimmer on black, looked at head on (wings across the picture), from the side (nose
    // and tail at the picture's ends) or from straight above (the tail toward the top of the
    // picture). Over a few beats, the tail end sways across the picture, or the outer parts (wing
    // tips head on, nose and tail from the side) rise and fall, by the swimmer's kind of motion.
    enum class View { Above, HeadOn, Side };
    struct Case {
        const char* shape;
        View view;
        bool sways;  // from above: the tail end swings; else: the outer parts rise and fall
    };
    const Case cases[] = {
        {"Ray", View::HeadOn, true},     // wings beat up and down
        {"Ray", View::Above, false},     // and do not swing sideways
        {"Eel", View::Above, true},      // the whole body snakes from side to side
        {"Shark", View::Above, true},    // the tail swings
        {"Shark", View::HeadOn, false},  // but not up and down
        {"Shark", View::Side, false},    // (seen from the side too)
        {"Whale", View::Side, true},     // a whale's flukes stroke up and down
        {"Whale", View::Above, false},   // and do not swing sideways
        {"Orca", View::Side, true},      // as an orca's
        {"Turtle", View::HeadOn, true},  // a turtle's flippers row
        {"Dragon", View::HeadOn, true},  // a dragon's wings beat
        {"Crab", View::HeadOn, false},   // a crab holds still
        {"Crab", View::Above, false},
    };
    for (const Case& c : cases) {
        const bool from_above = c.view == View::Above;
        SCOPED_TRACE(std::string(c.shape) + (from_above             ? " from above"
                                             : c.view == View::Side ? " from the side"
                                                                    : " head on"));
        LoadScene(
            std::string(R"({"objects": [
          {"name": "Look", "components": [{"type": "SceneRenderSettings", "ambientLight": [1, 1, 1],
             "ambientIntensity": 1}]},
          {"name": "Cam", "tag": "MainCamera", "transform": )") +
            (from_above             ? R"({"position": [0, 8, 6], "rotation": [90, 0, 0]})"
             : c.view == View::Side ? R"({"position": [-6, 2, 6], "rotation": [0, 90, 0]})"
                                    : R"({"position": [0, 2, 0]})") +
            R"(, "components": [{"type": "Camera", "fieldOfView": 60, "clearFlags": "SolidColor",
             "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Swimmer", "transform": {"position": [0, 2, 6], "rotation": [0, 180, 0],
             "scale": [4, 4, 4]},
           "components": [{"type": "MeshRenderer", "mesh": ")" +
            c.shape + R"(", "color": [0.8, 0.8, 0.8]}]}]})");
        // Per sample: the mean column of the top fifth of the swimmer's rows (the tail end seen
        // from above) and the mean row of its outer fifths of columns (wing tips seen head on).
        float tail_lo = 1e9f, tail_hi = -1e9f, tips_lo = 1e9f, tips_hi = -1e9f;
        for (int sample = 0; sample < 10; ++sample) {
            const Picture p = Render(17);
            auto lit = [&](int x, int y) {
                const uint8_t* px = p.At(x, y);
                return px[0] + px[1] + px[2] > 60;
            };
            int left = kWidth, right = -1, top = kHeight, bottom = -1;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (lit(x, y)) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
                }
            }
            ASSERT_GE(right, 0) << "the swimmer is in view";
            float tail_sum = 0, tail_n = 0, tips_sum = 0, tips_n = 0;
            const int tail_rows = top + (bottom - top) / 5;
            const int tip_cols = (right - left) / 5;
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    if (!lit(x, y))
                        continue;
                    if (y <= tail_rows)
                        tail_sum += static_cast<float>(x), tail_n += 1;
                    if (x <= left + tip_cols || x >= right - tip_cols)
                        tips_sum += static_cast<float>(y), tips_n += 1;
                }
            }
            tail_lo = std::min(tail_lo, tail_sum / tail_n);
            tail_hi = std::max(tail_hi, tail_sum / tail_n);
            tips_lo = std::min(tips_lo, tips_sum / tips_n);
            tips_hi = std::max(tips_hi, tips_sum / tips_n);
        }
        // Seen from above only sideways motion shows; head on, only up and down.
        if (from_above) {
            EXPECT_EQ(tail_hi - tail_lo > 1.5f, c.sways)
                << "the tail end's column over the beats " << tail_lo << ".." << tail_hi;
        } else {
            EXPECT_EQ(tips_hi - tips_lo > 1.5f, c.sways)
                << "the outer parts' row over the beats " << tips_lo << ".." << tips_hi;
        }
    }
}

TEST_F(ClientRenderTest, WorldTextReadsLookingAlongItsForwardAndMirrorsFromBehind) {
    // A big "L" 6 units ahead: its upright stroke is on the reader's left when the camera looks
    // along the text's forward (as a floating number turned to face away from the camera is
    // set up), and on the right when the text faces the camera.
    for (float yaw : {0.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        LoadScene(R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 2, 0]},
           "components": [{"type": "Camera", "fieldOfView": 60, "clearFlags": "SolidColor",
             "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Label", "transform": {"position": [0, 2, 6], "rotation": [0, )" +
                  std::to_string(yaw) + R"(, 0]}, "components": [{"type": "TextMesh", "text": "L",
             "characterSize": 1, "fontSize": 20, "color": [1, 1, 1, 1]}]}]})");
        const Picture p = Render();
        int left = kWidth, right = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (p.At(x, y)[0] > 128)
                    left = std::min(left, x), right = std::max(right, x);
            }
        }
        ASSERT_GT(right - left, 8) << "the letter is drawn";
        // The stroke runs the letter's full height; the foot is only its bottom.
        const int third = (right - left) / 3;
        const int stem_side = yaw == 0.0f ? left : right - third;
        const int other_side = yaw == 0.0f ? right - third : left;
        EXPECT_GT(
            Count(p, stem_side, 0, stem_side + third + 1, kHeight, {255, 255, 255}, 100),
            2 * Count(p, other_side, 0, other_side + third + 1, kHeight, {255, 255, 255}, 100));
    }
}

TEST_F(ClientRenderSceneTest, SunAndMoonStandWhereTheSunLightPointsAndTheMoonShowsAtNight) {
    // The sun light shines back toward the camera from 11 degrees over the horizon ahead: its
    // disc is there. Turned round and switched off, as the night does, the moon stands ahead.
    LoadTestScene(2.0f, R"(,
      {"name": "Sun", "transform": {"rotation": [11.31, 180, 0]},
       "components": [{"type": "Light", "lightType": "Directional", "intensity": 0.2}]})");
    const int x = kWidth / 2, y = 59;  // 11.3 degrees up, in the middle
    const Picture day = Render();
    const uint8_t* sun = day.At(x, y);
    EXPECT_GT(sun[0], 230) << "the sun's disc";
    EXPECT_LT(sun[2] + 40, sun[0]) << "warm, low over the sea";
    EXPECT_TRUE(PixelNear(day, x, y - 20, {102, 26, 26}, 12)) << "the sky above it";

    Find("Sun")->transform()->SetLocalEulerAngles(engine::Vector3(-11.31f, 0, 0));
    Find("Sun")->GetComponent<engine::Light>()->SetEnabled(false);
    const Picture night = Render();
    const uint8_t* moon = night.At(x, y);
    EXPECT_GT(moon[2], 170) << "the moon's disc";
    EXPECT_GE(moon[2] + 10, moon[0]) << "pale and cool";
    EXPECT_TRUE(PixelNear(night, x, y - 20, {102, 26, 26}, 12)) << "the sky above it";
}

// Meshes wholly outside the view are left out, and leaving them out changes no pixel: a box
// behind the camera and one far to the left go, a long whale whose centre is off to the left but
// whose body reaches into the view stays.
TEST_F(ClientRenderSceneTest, MeshesOutsideTheViewAreLeftOutAndThePictureStaysTheSame) {
    const std::string outside = R"(,
      {"name": "Behind", "transform": {"position": [0, 2, -8]},
       "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [0.9, 0.3, 0.2]}]},
      {"name": "FarLeft", "transform": {"position": [-60, 2, 6]},
       "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [0.9, 0.3, 0.2]}]},
      {"name": "Long", "transform": {"position": [-16, 2, 10], "rotation": [0, 90, 0],
                                    "scale": [3, 3, 30]},
       "components": [{"type": "MeshRenderer", "mesh": "Whale", "color": [0.9, 0.9, 0.9]}]})";
    LoadTestScene(2.0f, outside);
    client_->renderer().SetCulling(false);
    const Picture all = Render(3);
    const int drawn_all = client_->renderer().stats().meshes;
    // The same moment drawn again, so only the culling differs.
    client_->renderer().SetCulling(true);
    const Picture culled = client_->RenderOffscreen(kWidth, kHeight);
    EXPECT_EQ(client_->renderer().stats().culled, 2);
    EXPECT_EQ(client_->renderer().stats().meshes, drawn_all - 2);
    EXPECT_EQ(all.rgba, culled.rgba);
}

TEST_F(ClientRenderSceneTest, SameSceneSamePicture) {
    LoadTestScene(2.0f);
    const Picture a = Render(5);
    LoadTestScene(2.0f);
    engine::FrameLoop::Reset();
    const Picture b = Render(5);
    EXPECT_EQ(a.rgba, b.rgba);
}

}  // namespace
}  // namespace pelagic_app
