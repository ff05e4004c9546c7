#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiProbes.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace {

using engine::EventSystem;
using engine::Vector2;
using namespace engine::testing;
using ui_probes::Log;
using Calls = std::vector<std::string>;

// Screen 1920x1080 at scale 1: canvas (0,0) is screen (960,540).
//   Popups (order 10, first in the file): Dialog 200x200 at canvas (-600,0) -> screen x 260..460
//   Hud (order 0): Panel 600x400 -> x 660..1260, y 340..740; its child Icon 100x100 at
//     (-200,0) -> x 710..810; Card 200x200 at (250,0) -> x 1110..1310 (a later sibling over the
//     Panel's right edge); a Label (Text) and a Glass (raycastTarget false) over the Panel;
//     Hidden, a full-screen image that is switched off
//   Overlay (order 0, after Hud): Badge 50x50 at (250,80) -> x 1185..1235, y 595..645
//   Off (disabled canvas): a full-screen image
//   Below (order -5, last in the file): a full-screen Backdrop
constexpr const char* kScene = R"({"objects": [
  {"name": "Popups", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [
    {"name": "Dialog", "components": [
      {"type": "RectTransform", "anchoredPosition": [-600, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image"},
      {"type": "PointerProbe", "label": "panel"}],
     "children": [
      {"name": "Icon", "components": [
        {"type": "RectTransform", "anchoredPosition": [-200, 0]}, {"type": "Image"}]}]},
    {"name": "Card", "components": [
      {"type": "RectTransform", "anchoredPosition": [250, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "PointerProbe", "label": "card"}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Text", "text": "Hello"}]},
    {"name": "Glass", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 150]},
      {"type": "Image", "raycastTarget": false}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}]}]},
  {"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
    {"name": "Badge", "components": [
      {"type": "RectTransform", "anchoredPosition": [250, 80], "sizeDelta": [50, 50]},
      {"type": "Image"}]}]},
  {"name": "Off", "components": [{"type": "Canvas", "enabled": false}], "children": [
    {"name": "Sheet", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}]}]},
  {"name": "Below", "components": [{"type": "Canvas", "sortingOrder": -5}], "children": [
    {"name": "Backdrop", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}]}]}
]})";

class HitTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Log().clear();
        LoadScene(kScene);
        Step();
    }
    std::string TopAt(Vector2 p) const {
        engine::GameObject* go = EventSystem::RaycastTopmost(p);
        return go != nullptr ? go->path() : "nothing";
    }
};

TEST_F(HitTest, ThePointerHitsTheTopmostElement) {
    struct Case {
        const char* what;
        Vector2 at;
        const char* expected;
    };
    const Case cases[] = {
        {"a child lies above its parent", {760, 540}, "Hud/Panel/Icon"},
        {"text and non-target images let the pointer through", {960, 690}, "Hud/Panel"},
        {"a later sibling lies above an earlier one", {1200, 540}, "Hud/Card"},
        {"the part sticking out of the panel", {1300, 540}, "Hud/Card"},
        {"a higher sorting order wins over hierarchy order", {360, 540}, "Popups/Dialog"},
        {"equal sorting orders: the later canvas", {1210, 610}, "Overlay/Badge"},
        {"inactive objects and disabled canvases are not hit", {100, 100}, "Below/Backdrop"},
        {"edges belong to the element", {660, 340}, "Hud/Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TopAt(c.at), c.expected);
    }
    const auto all = EventSystem::RaycastAll({1210, 610});
    std::vector<std::string> paths;
    for (auto* go : all)
        paths.push_back(go->path());
    EXPECT_EQ(paths, (Calls{"Overlay/Badge", "Hud/Card", "Hud/Panel", "Below/Backdrop"}));
}

TEST_F(HitTest, APressOnOverlappingElementsReachesOnlyTheTopmost) {
    TapAt({1200, 540});
    EXPECT_EQ(Log(), (Calls{"card.down@1200,540", "card.up@1200,540", "card.click@1200,540"}));

    // With the card switched off the same tap falls to the panel below it.
    Log().clear();
    Find("Hud/Card")->SetActive(false);
    TapAt({1200, 540});
    EXPECT_EQ(Log(), (Calls{"panel.down@1200,540", "panel.up@1200,540", "panel.click@1200,540"}));

    // Moving the card behind the panel (first sibling) leaves the panel on top.
    Log().clear();
    Find("Hud/Card")->SetActive(true);
    Find("Hud/Card")->transform()->SetAsFirstSibling();
    TapAt({1200, 540});
    EXPECT_EQ(Log(), (Calls{"panel.down@1200,540", "panel.up@1200,540", "panel.click@1200,540"}));
}

TEST_F(HitTest, SwitchingACanvasOffHidesEverythingOnIt) {
    Get<engine::Canvas>("Popups")->SetEnabled(false);
    EXPECT_EQ(TopAt({360, 540}), "Below/Backdrop");
    Get<engine::Canvas>("Off")->SetEnabled(true);
    EXPECT_EQ(TopAt({360, 540}), "Off/Sheet");
}

// ---- Layout -----------------------------------------------------------------------------------

class Layout : public GameTest {};

TEST_F(Layout, TheCanvasScalesTheReferenceLayoutToTheWindow) {
    struct Case {
        int width, height;
        float match;
        float scale;
        const char* mode = "MatchWidthOrHeight";
        float ui_scale = 1.0f;
    };
    const Case cases[] = {
        {1920, 1080, 0.0f, 1.0f},
        {960, 540, 0.0f, 0.5f},
        {3840, 2160, 1.0f, 2.0f},
        {1920, 540, 0.0f, 1.0f},
        {1920, 540, 1.0f, 0.5f},
        {1920, 540, 0.5f, 0.70710678f},
        {2400, 1080, 1.0f, 1.0f},
        // Expand takes the smaller ratio whatever the match: a 4:3 window by its width, a wide
        // one by its height, a phone in portrait by its width.
        {640, 480, 1.0f, 1.0f / 3.0f, "Expand"},
        {2400, 1080, 0.0f, 1.0f, "Expand"},
        {1080, 1920, 0.0f, 0.5625f, "Expand"},
        // The player's UI scale multiplies either mode, within its limits.
        {1920, 1080, 0.0f, 1.2f, "Expand", 1.2f},
        {3840, 2160, 0.0f, 1.6f, "MatchWidthOrHeight", 0.8f},
        {1920, 1080, 0.0f, 1.2f, "Expand", 5.0f},
        {1920, 1080, 0.0f, 0.8f, "Expand", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match
                                          << " " << c.mode << " ui scale " << c.ui_scale);
        engine::Scene::Get().Clear();
        engine::Screen::width = c.width;
        engine::Screen::height = c.height;
        engine::Canvas::uiScale = c.ui_scale;
        LoadScene(R"({"objects": [{"name": "C", "components": [{"type": "Canvas",
            "screenMatchMode": ")" +
                  std::string(c.mode) + R"(", "matchWidthOrHeight": )" + std::to_string(c.match) +
                  R"(}], "children": [
          {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
            "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 50]}]}]}]})");
        EXPECT_NEAR(Get<engine::Canvas>("C")->scaleFactor(), c.scale, 1e-5f);
        // A corner-anchored element stays in the corner at every size, scaled.
        const engine::Rect r = Get<engine::RectTransform>("C/Corner")->screenRect();
        EXPECT_NEAR(r.x + r.width, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(r.y + r.height, static_cast<float>(c.height), 1e-2f);
        EXPECT_NEAR(r.width, 100 * c.scale, 1e-2f);
        EXPECT_NEAR(r.height, 50 * c.scale, 1e-2f);
    }
}

TEST_F(Layout, AnchorsPivotRotationAndScalePlaceTheRectangle) {
    LoadScene(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 20],
        "sizeDelta": [-40, 60]}],
       "children": [
        {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [0.25, 1], "sizeDelta": [0, 0]}]}]},
      {"name": "Arrow", "transform": {"scale": [2, 2, 1]}, "components": [
        {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [40, 10],
         "pivot": [0, 0.5], "rotation": 90}]}]}]})");
    struct Case {
        const char* path;
        engine::Rect screen;
    };
    const Case cases[] = {
        // Stretched along the bottom, 20 in from each side, 20 up, 60 high.
        {"C/Bar", {20, 20, 1880, 60}},
        // A quarter of the bar from its left.
        {"C/Bar/Fill", {20, 20, 470, 60}},
        // Turned a quarter counter-clockwise about its left-middle pivot, twice its size: it
        // points up from (1060, 540).
        {"C/Arrow", {1050, 540, 20, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const engine::Rect r = Get<engine::RectTransform>(c.path)->screenRect();
        EXPECT_NEAR(r.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(r.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(r.width, c.screen.width, 1e-3f);
        EXPECT_NEAR(r.height, c.screen.height, 1e-3f);
    }
    // The rotated arrow is hit along its length, not where its unrotated rectangle would be.
    auto* arrow = Get<engine::RectTransform>("C/Arrow");
    EXPECT_TRUE(arrow->ContainsScreenPoint({1060, 610}));
    EXPECT_FALSE(arrow->ContainsScreenPoint({1130, 540}));
    Vector2 local;
    ASSERT_TRUE(arrow->ScreenPointToLocalPoint({1060, 580}, &local));
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
}

TEST_F(Layout, ElementsOutsideACanvasHaveNoScreenPlace) {
    LoadScene(R"({"objects": [{"name": "Loose", "components": [{"type": "RectTransform"}]}]})");
    Vector2 at;
    EXPECT_FALSE(EventSystem::ScreenCenterOf(*Find("Loose"), &at));
    EXPECT_FALSE(Get<engine::RectTransform>("Loose")->ContainsScreenPoint({960, 540}));
}

}  // namespace
