// The real game scene's HUD and windows laid out at every window size a player brings, from
// 640×480 to 3840×2160 and a phone held either way, at the smallest and largest UI scale: no two
// controls overlap, no text runs off the screen or over a control or bar it does not belong to,
// and the button that closes a window never lies over a HUD control (a quick second tap after
// the window goes would press it). The rules are in docs/hud.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Font.h"
#include "app/InputBindings.h"
#include "app/PauseControl.h"
#include "app/TextLayout.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tests/gamekit/GameSceneTest.h"
#include "ui/Indicator.h"

namespace pelagic_app {
namespace {

using engine::GameObject;
using engine::Rect;

struct WindowSize {
    int width, height;
};
constexpr WindowSize kSizes[] = {{640, 480},   {1280, 720},  {1920, 1080},
                                 {3840, 2160}, {1080, 1920}, {2400, 1080}};
constexpr float kUiScales[] = {engine::Canvas::kMinUiScale, 1.0f, engine::Canvas::kMaxUiScale};

// The longest lines the HUD's message line and a dialog show.
constexpr const char* kLongMessage =
    "Hi! I wanna help you! But I can't join you, because your level is less than 5. See you "
    "later and good luck!";

enum class Kind { Control, Bar, Text };

struct Piece {
    Kind kind;
    GameObject* object;
    Rect screen;  // pixels; a text's ink, else the element's bounds
};

bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

bool Inside(const Rect& r) {
    const float tolerance = 0.5f;
    return r.x >= -tolerance && r.y >= -tolerance &&
           r.x + r.width <= static_cast<float>(engine::Screen::width) + tolerance &&
           r.y + r.height <= static_cast<float>(engine::Screen::height) + tolerance;
}

bool IsBelow(const GameObject* child, const GameObject* ancestor) {
    for (const engine::Transform* t = child->transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject() == ancestor)
            return true;
    }
    return false;
}

bool Related(const Piece& a, const Piece& b) {
    return IsBelow(a.object, b.object) || IsBelow(b.object, a.object);
}

std::string Describe(const Piece& p) {
    return fmt::format("{} [{:.0f},{:.0f} {:.0f}x{:.0f}]", p.object->path(), p.screen.x, p.screen.y,
                       p.screen.width, p.screen.height);
}

bool IsControl(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (dynamic_cast<const engine::IPointerDownHandler*>(c.get()) != nullptr ||
            dynamic_cast<const engine::IPointerClickHandler*>(c.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

class HudLayoutTest : public pelagic::testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        auto regular = Font::Load(Font::kRegularPath);
        auto bold = Font::Load(Font::kBoldPath);
        if (!regular || !bold)
            GTEST_SKIP() << "no DejaVu fonts to measure texts with";
        regular_ = std::move(regular.value());
        bold_ = std::move(bold.value());
        ASSERT_NO_FATAL_FAILURE(StartGameScene());
        Step(2);
    }

    void Show(const std::string& path, bool on = true) {
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        go->SetActive(on);
    }
    void Say(const std::string& path, const std::string& text) {
        auto* t = Get<engine::Text>(path);
        ASSERT_NE(t, nullptr);
        t->text = text;
        t->color.a = 1.0f;
    }

    // Every HUD control shown as if everything were in reach at once, with the longest message.
    void ShowEverythingOfPlay() {
        for (const char* button :
             {"EatButton", "TakeButton", "TalkButton", "GiveButton", "AllyButton", "ItemName"}) {
            Show(std::string("HUD/ContextButtons/") + button);
        }
        Say("HUD/ContextButtons/ItemName", "Shark tooth");
        Show("HUD/SleepButton");
        Show("HUD/Popup");
        Say("HUD/Popup", kLongMessage);
    }

    // What is drawn under `roots` (each root with everything below it) now.
    std::vector<Piece> Collect(const std::vector<std::string>& roots) {
        std::vector<GameObject*> tops;
        for (const std::string& r : roots)
            tops.push_back(Find(r));
        std::vector<Piece> pieces;
        engine::UiLayout::Walk([&](const engine::UiElement& e) {
            if (std::none_of(tops.begin(), tops.end(),
                             [&](GameObject* t) { return t && IsBelow(e.object, t); })) {
                return;
            }
            if (IsControl(*e.object))
                pieces.push_back({Kind::Control, e.object, e.ScreenBounds()});
            else if (e.object->GetComponent<pelagic::Indicator>() != nullptr)
                pieces.push_back({Kind::Bar, e.object, e.ScreenBounds()});
            if (const auto* text = e.object->GetComponent<engine::Text>()) {
                const Font& font = FontOf(*text, *regular_, *bold_);
                const TextBlock block = LayOutText(font, *text, e.rect);
                if (!block.lines.empty()) {
                    engine::UiElement ink = e;
                    ink.rect = block.Bounds(font);
                    pieces.push_back({Kind::Text, e.object, ink.ScreenBounds()});
                }
            }
        });
        return pieces;
    }

    // Everything off the screen, controls over controls, texts over what they do not belong to.
    static std::vector<std::string> Faults(const std::vector<Piece>& pieces) {
        std::vector<std::string> faults;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& a = pieces[i];
            if (!Inside(a.screen))
                faults.push_back("off the screen: " + Describe(a));
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const Piece& b = pieces[j];
                if (Related(a, b) || !Overlap(a.screen, b.screen))
                    continue;
                const bool controls = a.kind == Kind::Control && b.kind == Kind::Control;
                const bool text = a.kind == Kind::Text || b.kind == Kind::Text;
                if (controls || text)
                    faults.push_back("overlap: " + Describe(a) + " and " + Describe(b));
            }
        }
        return faults;
    }

    template <class F>
    void AtEverySize(F&& check) {
        for (const WindowSize& size : kSizes) {
            for (float ui_scale : kUiScales) {
                SCOPED_TRACE(
                    fmt::format("{}x{} at UI scale {}", size.width, size.height, ui_scale));
                engine::Screen::width = size.width;
                engine::Screen::height = size.height;
                engine::Canvas::uiScale = ui_scale;
                check();
            }
        }
    }

    static std::string Lines(const std::vector<std::string>& faults) {
        std::string all;
        for (const std::string& f : faults)
            all += "\n  " + f;
        return all;
    }

    std::unique_ptr<Font> regular_, bold_;
};

TEST_F(HudLayoutTest, ThePlayingHudFitsEveryScreenWithNothingOverAControl) {
    ShowEverythingOfPlay();
    AtEverySize([&] {
        const auto faults = Faults(Collect({"HUD", "Items", "MainMenu"}));
        EXPECT_TRUE(faults.empty()) << Lines(faults);
    });
}

// Issue 17: "Full Inventory" was drawn under the hunger bar, left-aligned in a line as wide as
// the screen's middle.
TEST_F(HudLayoutTest, TheMessageLineStaysClearOfTheBars) {
    Show("HUD/Popup");
    for (const char* message : {"Full Inventory", "I'm hungry", kLongMessage}) {
        SCOPED_TRACE(message);
        Say("HUD/Popup", message);
        AtEverySize([&] {
            const auto faults = Faults(Collect({"HUD/Popup", "HUD/Bars"}));
            EXPECT_TRUE(faults.empty()) << Lines(faults);
        });
    }
}

// Each window over the playing HUD: its own controls and texts fit, and the controls that close
// it lie over no HUD control.
TEST_F(HudLayoutTest, EveryWindowFitsAndItsClosingButtonsLieOverNoHudControl) {
    struct Window {
        const char* path;
        std::vector<const char*> closers;  // under `path`
    };
    const Window windows[] = {
        {"Items/InventoryPanel", {"Close"}},
        {"Items/ItemInfo", {"Use", "Drop", "Close"}},
        {"Items/Shop", {"Close"}},
        {"Screens/LevelUp", {"OkButton"}},
        {"Screens/LoseScreen", {"ResurrectButton", "VideoButton", "RestartButton", "MenuButton"}},
        {"Talk/DialogWindow", {"Next"}},
        {"Talk/ChoiceWindow", {"Ok", "Cancel"}},
        {"Pause/Overlay", {"ResumeButton"}},
        {"Pause/Card", {}},  // its Back leads to the overlay, which covers the HUD
        {"MainMenu/Window", {"Frame/CloseButton"}},
    };
    ShowEverythingOfPlay();
    Say("Items/ItemInfo/Title", "Pearl of the Deep");
    Say("Items/ItemInfo/Amount", "Amount: 12");
    Say("Items/ItemInfo/Description", kLongMessage);
    Show("Screens/LoseScreen/RefusalPopup");
    Say("Screens/LoseScreen/RefusalPopup",
        "Sorry, you need to have 5 XP points and have 5 coins to recover.");
    Say("Talk/DialogWindow/Text", kLongMessage);
    Say("Talk/ChoiceWindow/Text", kLongMessage);
    auto bindings = InputBindings::Load();
    ASSERT_TRUE(bindings.ok()) << bindings.error();
    Say("Pause/Card/Panel/Keys", ControlsCardText(bindings.value()));
    for (const Window& w : windows) {
        SCOPED_TRACE(w.path);
        Show(w.path);
        AtEverySize([&] {
            auto faults = Faults(Collect({w.path}));
            const std::vector<Piece> hud = Collect({"HUD", "Items", "MainMenu"});
            for (const char* closer : w.closers) {
                GameObject* button = Find(std::string(w.path) + "/" + closer);
                ASSERT_NE(button, nullptr) << closer;
                const Rect at = engine::UiLayout::Locate(*button)->ScreenBounds();
                for (const Piece& p : hud) {
                    if (p.kind == Kind::Control && !IsBelow(p.object, Find(w.path)) &&
                        Overlap(at, p.screen)) {
                        faults.push_back(fmt::format("{} lies over {}", closer, Describe(p)));
                    }
                }
            }
            EXPECT_TRUE(faults.empty()) << Lines(faults);
        });
        Show(w.path, false);
    }
}

}  // namespace
}  // namespace pelagic_app
