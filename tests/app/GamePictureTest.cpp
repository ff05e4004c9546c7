// The real game scene drawn offscreen at two window sizes, probed where the layout and the camera
// put things: the four bars in their colours, and the action buttons, the stick and the whale
// each changing the picture exactly where they are (drawn once with it and once without).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiLayout.h"
#include "monetisation/AdMediationSdk.h"
#include "monetisation/ScriptedAdSdk.h"
#include "tests/app/RenderFixture.h"
#include "tests/gamekit/GameInProgress.h"

namespace pelagic_app {
namespace {

using testing::ClientRenderTest;
using testing::PixelNear;

struct WindowSize {
    int width, height;
};

class GamePictureTest : public ClientRenderTest {
protected:
    void SetUp() override {
        ClientRenderTest::SetUp();
        if (IsSkipped())
            return;
        pelagic::AdMediationSdk::Install(std::make_unique<pelagic::ScriptedAdSdk>());
        ASSERT_NO_FATAL_FAILURE(pelagic::testing::StoreGameInProgress(0));
        auto loaded = engine::Scene::Get().LoadSceneNow("game");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        for (int i = 0; i < 10; ++i)
            client_->Step(1.0f / 60);
    }
    void TearDown() override {
        ClientRenderTest::TearDown();
        pelagic::AdMediationSdk::Install(nullptr);
    }

    Picture Draw(const WindowSize& size, const std::string& name) {
        Picture p = client_->RenderOffscreen(size.width, size.height);
        if (const char* folder = std::getenv("PELAGIC_TEST_PICTURES")) {
            (void)Screenshot::WritePng(
                fmt::format("{}/game-{}x{}-{}.png", folder, size.width, size.height, name), p);
        }
        return p;
    }

    // A point of the element at `path` (`at` 0..1 across its rectangle from the bottom-left) in
    // picture pixels, y from the top.
    static std::array<int, 2> PixelOf(const std::string& path, engine::Vector2 at) {
        engine::GameObject* go = engine::Scene::Get().FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        if (go == nullptr)
            return {0, 0};
        const engine::Rect r = engine::UiLayout::Locate(*go)->ScreenBounds();
        const float x = r.x + r.width * at.x;
        const float y = r.y + r.height * at.y;
        return {static_cast<int>(x), engine::Screen::height - 1 - static_cast<int>(y)};
    }

    static int Difference(const Picture& a, const Picture& b, std::array<int, 2> p) {
        const uint8_t* x = a.At(p[0], p[1]);
        const uint8_t* y = b.At(p[0], p[1]);
        return std::abs(x[0] - y[0]) + std::abs(x[1] - y[1]) + std::abs(x[2] - y[2]);
    }
};

TEST_F(GamePictureTest, TheBarsButtonsStickAndWhaleShowWhereTheLayoutAndCameraPutThem) {
    struct Bar {
        const char* path;
        std::array<int, 3> rgb;  // the fill's colour in HUD.json, opaque
    };
    const Bar bars[] = {{"HUD/Bars/Health/Fill", {217, 51, 51}},
                        {"HUD/Bars/Energy/Fill", {242, 204, 51}},
                        {"HUD/Bars/Hunger/Fill", {230, 128, 51}},
                        {"HUD/Bars/Water/Fill", {64, 153, 242}}};
    // Probed near a corner, clear of the icon and the label.
    const char* const controls[] = {"HUD/AttackButton", "HUD/JumpButton", "HUD/DashButton",
                                    "HUD/Stick"};
    for (const WindowSize& size : {WindowSize{640, 480}, WindowSize{1280, 720}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
        const Picture all = Draw(size, "all");
        for (const Bar& bar : bars) {
            const auto p = PixelOf(bar.path, {0.85f, 0.5f});  // right of the caption
            EXPECT_TRUE(PixelNear(all, p[0], p[1], bar.rgb, 8)) << bar.path;
        }
        for (const char* path : controls) {
            SCOPED_TRACE(path);
            const auto inside = PixelOf(path, {0.12f, 0.88f});
            const auto beside = PixelOf(path, {-0.25f, 0.5f});  // left of it: the sea
            engine::GameObject* go = engine::Scene::Get().FindPath(path);
            go->SetActive(false);
            const Picture without = Draw(size, std::string(go->name) + "-hidden");
            go->SetActive(true);
            EXPECT_GT(Difference(all, without, inside), 24) << "not drawn where the layout says";
            EXPECT_LT(Difference(all, without, beside), 6) << "drawn beyond its place";
        }
        // The whale, at the point the camera projects its middle to.
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        engine::GameObject* model = engine::Scene::Get().FindPath("Player/Model");
        ASSERT_NE(model, nullptr);
        const engine::Vector3 on_screen =
            camera->WorldToScreenPoint(model->transform()->position());
        ASSERT_GT(on_screen.z, 0.0f) << "the whale is behind the camera";
        const std::array<int, 2> whale{static_cast<int>(on_screen.x),
                                       size.height - 1 - static_cast<int>(on_screen.y)};
        ASSERT_TRUE(whale[0] >= 0 && whale[0] < size.width && whale[1] >= 0 &&
                    whale[1] < size.height);
        model->SetActive(false);
        const Picture no_whale = Draw(size, "no-whale");
        model->SetActive(true);
        EXPECT_GT(Difference(all, no_whale, whale), 24) << "no whale where the camera looks";
        EXPECT_LT(Difference(all, no_whale, {size.width / 2, 2}), 6) << "the sky changed";
    }
}

}  // namespace
}  // namespace pelagic_app
