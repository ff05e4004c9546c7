// The render state scenes set: cameras, lights, renderers, sky materials and the world's look.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MotionBlur.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/ScreenBlur.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Asset.h"
#include "tests/testkit/GameTest.h"

namespace engine {
namespace {

// A private assets folder with a couple of materials.
class RenderTest : public testing::GameTest {
protected:
    // The old root has to be read before SetRoot replaces it, both for the copy below and for
    // TearDown. The new assets folder lies under dataDir(), so materials written by a test never
    // land among the real assets.
    void SetUp() override {
        GameTest::SetUp();
        old_root_ = Assets::Root();
        Assets::SetRoot(dataDir() / "assets");
        std::filesystem::create_directories(dataDir() / "assets/materials");
        // The private folder starts empty, so the layer list is brought over from the real assets;
        // create_directories has to run first, since copy_file does not make the target folder.
        std::filesystem::copy_file(old_root_ / "layers.json", dataDir() / "assets/layers.json");
        // A fixed picture size makes the pixel numbers in the projection test hold: the centre is
        // (800, 450) and the top edge is y = 900.
        Screen::width = 1600;
        Screen::height = 900;
    }
    // Assets root, screen size and render settings are static and would leak into the next test.
    // They are put back after the base class has finished its own teardown, which therefore still
    // sees the private root.
    void TearDown() override {
        GameTest::TearDown();
        Assets::SetRoot(old_root_);
        Screen::Reset();
        RenderSettings::Reset();
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before a scene load reads it. The parent folder must exist already; SetUp
    // makes only materials.
    void WriteAsset(const std::string& relative, const std::string& text) {
        std::ofstream(dataDir() / "assets" / relative) << text;
    }

private:
    std::filesystem::path old_root_;
};

// Looks through a dumped state for the first object with this path that has a component of this
// type, and returns its fields, or null if there is none. The pointer leads into state, so the
// caller must keep that object alive and unchanged while using it.
const nlohmann::json* FindComponent(const nlohmann::json& state, const std::string& path,
                                    const std::string& type) {
    for (const auto& o : state["objects"]) {
        if (o["path"] != path)
            continue;
        for (const auto& c : o["components"]) {
            if (c["type"] == type)
                return &c["fields"];
        }
    }
    return nullptr;
}

TEST_F(RenderTest, SceneWithEveryRenderComponentLoadsAndDumpsItsFields) {
    WriteAsset("materials/sky_a.json",
               R"({"shader": "skybox", "colors": {"_SkyTop": [0, 0, 1], "_Tint": "#808080FF"}})");
    LoadScene(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 45, "clearFlags": "SolidColor",
         "backgroundColor": [0.1, 0.2, 0.3, 1]},
        {"type": "MotionBlur", "enabled": false, "blurAmount": 0.5},
        {"type": "ScreenBlur", "blurSize": 7}]},
      {"name": "Sun", "components": [{"type": "Light", "intensity": 0.75}]},
      {"name": "Lamp", "components": [{"type": "Light", "lightType": "Point", "range": 4}]},
      {"name": "Look", "components": [{"type": "SceneRenderSettings", "fog": true,
         "fogMode": "Linear", "fogEndDistance": 80, "skybox": "materials/sky_a.json"}]},
      {"name": "Whale", "components": [{"type": "MeshRenderer", "mesh": "Whale",
         "color": "#336699", "material": "materials/sky_a.json"}]},
      {"name": "Popup", "components": [{"type": "TextMesh", "text": "+5", "anchor": "LowerCenter",
         "characterSize": 0.2}]},
      {"name": "Bar", "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 0.5],
         "flipX": true}]}
    ]})");
    // Kept in a named variable because the pointers returned by FindComponent below point into it.
    const nlohmann::json state = HeadlessRunner::DumpState();

    const auto* camera = FindComponent(state, "Cam", "Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ((*camera)["fieldOfView"], 45);
    EXPECT_EQ((*camera)["clearFlags"], "SolidColor");
    const auto* lamp = FindComponent(state, "Lamp", "Light");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ((*lamp)["lightType"], "Point");
    const auto* renderer = FindComponent(state, "Whale", "MeshRenderer");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ((*renderer)["mesh"], "Whale");
    EXPECT_EQ((*renderer)["material"], "materials/sky_a.json");
    const auto* text = FindComponent(state, "Popup", "TextMesh");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((*text)["anchor"], "LowerCenter");
    const auto* bar = FindComponent(state, "Bar", "SpriteRenderer");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ((*bar)["flipX"], true);
    // The scene gives the bar no sprite, and an unset asset reference is dumped as null rather
    // than left out.
    EXPECT_EQ((*bar)["sprite"], nullptr);
    const auto* blur = FindComponent(state, "Cam", "ScreenBlur");
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ((*blur)["blurSize"], 7);

    // The scene's look is in force as soon as it wakes.
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    ASSERT_NE(RenderSettings::skybox, nullptr);
    EXPECT_EQ(RenderSettings::skybox->shader(), "skybox");
    // Two lights are loaded. Lamp is a Point light and Sun leaves its type at the default, and it
    // is Sun that must be picked.
    EXPECT_EQ(Light::sun(), Get<Light>("Sun"));
}

TEST_F(RenderTest, BrokenRenderFieldsNameTheFileAndPointer) {
    WriteAsset("materials/bad_key.json", R"({"shader": "skybox", "colours": {}})");
    WriteAsset("materials/bad_color.json", R"({"colors": {"_Tint": [1, 2]}})");
    // Each message is a fragment that the load error must contain. For a fault inside a material
    // file it starts with that file's name and the pointer within it, not with the place in the
    // scene that refers to it.
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "Kraken"})",
         "/objects/0/components/0/mesh: expected one of \"Box\""},
        {R"({"type": "Light", "lightType": "Spot"})", "expected one of \"Directional\", \"Point\""},
        {R"({"type": "MeshRenderer", "material": "materials/missing.json"})",
         "no material file \"materials/missing.json\""},
        {R"({"type": "SceneRenderSettings", "skybox": "materials/bad_key.json"})",
         "materials/bad_key.json: /colours: unknown key \"colours\""},
        {R"({"type": "SceneRenderSettings", "skybox": "materials/bad_color.json"})",
         "materials/bad_color.json: /colors/_Tint: expected an array of 3 or 4 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The component is wrapped as the sole component of the sole object, which is why the
        // first case expects the pointer /objects/0/components/0/mesh.
        auto r = TryLoadScene(std::string(R"({"objects": [{"name": "X", "components": [)") +
                              c.component + "]}]}");
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    }
}

TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheFirstLive) {
    LoadScene(R"({"objects": [
      {"name": "A", "components": [{"type": "Camera"}]},
      {"name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "C", "components": [{"type": "Camera"}]}
    ]})");
    // B wins by its tag although A comes first. The steps below take the cameras away one by one
    // in three ways: disabling the component, switching off the object and destroying it.
    EXPECT_EQ(Camera::main(), Get<Camera>("B"));
    Get<Camera>("B")->SetEnabled(false);
    EXPECT_EQ(Camera::main(), Get<Camera>("A"));
    Find("A")->SetActive(false);
    EXPECT_EQ(Camera::main(), Get<Camera>("C"));
    Scene::Get().Destroy(Find("C"));
    // The destroyed object is given a frame to go before the lookup is expected to find no camera.
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, WorldToScreenPointFollowsTheCameraPose) {
    // Camera at (0, 0, -10) turned to face +x: right of the picture is world -z... checked by
    // points ahead, to the camera's right and above it.
    LoadScene(R"({"objects": [{"name": "Cam", "transform": {"position": [0, 0, -10],
        "rotation": [0, 90, 0]}, "components": [{"type": "Camera", "fieldOfView": 60}]}]})");
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The point is 5 units straight ahead along +x, so it lands in the middle of the 1600 by 900
    // picture, and z carries its distance in front of the camera.
    const Vector3 ahead = cam->WorldToScreenPoint({5, 0, -10});
    EXPECT_NEAR(ahead.x, 800, 0.01);
    EXPECT_NEAR(ahead.y, 450, 0.01);
    EXPECT_NEAR(ahead.z, 5, 1e-4);
    // The camera's right is world -z after a quarter turn right.
    EXPECT_GT(cam->WorldToScreenPoint({5, 0, -11}).x, 800);
    EXPECT_GT(cam->WorldToScreenPoint({5, 1, -10}).y, 450);
    // A point behind the camera still gets a result; a negative z is what tells the caller that it
    // is not in view.
    EXPECT_LT(cam->WorldToScreenPoint({-5, 0, -10}).z, 0);
    // At the edge of the vertical field of view the point reaches the top of the picture.
    EXPECT_NEAR(cam->WorldToScreenPoint({5, 5 * std::tan(0.5236f), -10}).y, 900, 0.5);
}

TEST_F(RenderTest, SceneLoadPutsBackTheDefaultLookBeforeTheNextSceneWakes) {
    LoadScene(R"({"objects": [{"name": "Look", "components": [{"type": "SceneRenderSettings",
        "fog": true, "ambientLight": [1, 0, 0], "ambientIntensity": 0.5}]}]})");
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 0.5f);
    RenderSettings::fogDensity = 0.2f;  // the game changes the look while it runs

    // This scene has no SceneRenderSettings, so nothing in it could overwrite the old look. The
    // values below can only come from a reset at load, and that must also undo fogDensity, which
    // was set directly and not by a component.
    LoadScene(R"({"objects": [{"name": "Plain"}]})");
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 1.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.01f);
    EXPECT_EQ(RenderSettings::skybox, nullptr);
}

TEST_F(RenderTest, TintingTheSkyShowsEverywhereTheMaterialIsNamed) {
    WriteAsset("materials/sky_shared.json",
               R"({"shader": "skybox", "colors": {"_Tint": [1,1,1]}})");
    LoadScene(R"({"objects": [
      {"name": "Look", "components": [{"type": "SceneRenderSettings",
         "skybox": "materials/sky_shared.json"}]},
      {"name": "Rock", "components": [{"type": "MeshRenderer",
         "material": "materials/sky_shared.json"}]}
    ]})");
    // Both fields name the same file and so must share one material object. Changing it through
    // the sky has to show on the rock's renderer with no reload.
    RenderSettings::skybox->SetColor("_Tint", Color(0.1f, 0.1f, 0.1f, 1));
    EXPECT_FLOAT_EQ(Get<MeshRenderer>("Rock")->material->GetColor("_Tint").r, 0.1f);
    // A missing property reads as the fallback, not as the last colour set.
    EXPECT_FLOAT_EQ(RenderSettings::skybox->GetColor("_SkyTop", Color::white).g, 1.0f);
}

// Runs without the fixture, so it resets the static settings itself, before to start from the
// defaults and after to leave no fog for later tests.
TEST(RenderSettingsFog, CoverageGrowsWithDistanceInEveryMode) {
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::FogFactor(1000), 0.0f) << "fog off covers nothing";
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 30;
    EXPECT_EQ(RenderSettings::FogFactor(5), 0.0f);
    // Linear fog is the share of the way from start to end: (20 - 10) / (30 - 10) = 0.5. Distances
    // 5 and 40 lie outside that span and are held at 0 and 1.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(20), 0.5f);
    EXPECT_EQ(RenderSettings::FogFactor(40), 1.0f);
    for (FogMode mode : {FogMode::Exponential, FogMode::ExponentialSquared}) {
        RenderSettings::fogMode = mode;
        RenderSettings::fogDensity = 0.05f;
        EXPECT_EQ(RenderSettings::FogFactor(0), 0.0f);
        EXPECT_LT(RenderSettings::FogFactor(10), RenderSettings::FogFactor(20));
        // At density 0.05 and distance 200 the product is 10, and 1 - exp(-10) is about 0.99995;
        // squaring the product brings it closer still to 1.
        EXPECT_GT(RenderSettings::FogFactor(200), 0.99f);
    }
    RenderSettings::Reset();
}

}  // namespace
}  // namespace engine
