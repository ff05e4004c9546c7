/*
 * Fills a Sight from the live scene: HUD and window objects are found by path and read for what
 * they show, and on request the active objects near the whale are classified into a list. Look
 * runs first and writes the whale's position, which LookAround then measures distances from.
 * Senses keeps no state of its own, so a field that a call skips still holds what the caller's
 * Sight had before. The small lookup helpers turn a missing object into a neutral answer (full
 * bar, not shown, empty text, 0), so Look needs no null checks for the HUD.
 */
#include "autopilot/Senses.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/IInterractable.h"
#include "core/MonoPull.h"
#include "creatures/NPCBehaviour.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/Food.h"
#include "player/PlayerController.h"
#include "quests/NPC.h"
#include "ui/HealthIndicator.h"

namespace pelagic {

namespace {

engine::GameObject* ShownObject(const char* path) {
    engine::GameObject* go = engine::Scene::Get().FindPath(path);
    // An object under a hidden parent counts as hidden even if its own flag is on.
    return go != nullptr && go->activeInHierarchy() ? go : nullptr;
}

// Visibility is not tested here, unlike in ShownObject: a hidden bar still gives its fill, and a
// missing one reads as full, so an absent HUD doesn't look like a starving whale.
float Bar(const char* path) {
    engine::GameObject* go = engine::Scene::Get().FindPath(path);
    const engine::Image* fill = go != nullptr ? go->GetComponent<engine::Image>() : nullptr;
    return fill != nullptr ? fill->fillAmount : 1.0f;
}

bool Pressable(const char* path) {
    engine::GameObject* go = ShownObject(path);
    const engine::Button* b = go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
    return b != nullptr && b->IsInteractable();
}

// The first live component of `type` in the scene, active or not.
engine::Component* FindComponent(const char* type) {
    // Scans object by object and runs to the end when nothing matches. Look makes three such scans
    // per call, whatever `look_around` says.
    for (engine::GameObject* go : engine::Scene::Get().AllObjects(true)) {
        if (engine::Component* c = go->GetComponent(type))
            return c;
    }
    return nullptr;
}

// The object a component's reference field points at (a player sees the object, not the field:
// this only finds which one on the screen is the mission box line or the arrow).
engine::GameObject* Referenced(const engine::Component* c, const char* field) {
    if (c == nullptr)
        return nullptr;
    const engine::FieldInfo* f = c->GetType().FindField(field);
    if (f == nullptr)
        return nullptr;
    // Reads the field through reflection, so its C++ type need not be known here. A reference
    // dumps as {"ref": "<path>"}; anything else, such as an unset one without a string there,
    // gives nullptr.
    const nlohmann::json j = f->dump(c, engine::DumpContext{});
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        return nullptr;
    return engine::Scene::Get().FindPath(j["ref"].get<std::string>());
}

// Takes null so that lookups can be passed straight in, and treats a hidden label as empty so that
// leftover text is not read as current.
std::string TextOf(const engine::GameObject* go) {
    if (go == nullptr || !go->activeInHierarchy())
        return {};
    const engine::Text* t = go->GetComponent<engine::Text>();
    return t != nullptr ? t->text : std::string();
}

// "Squid(Clone)" and "Squid 2" both read as "Squid".
std::string ReadName(std::string name) {
    // Cutting the suffix first exposes a number before it: "Squid 2(Clone)" becomes "Squid 2",
    // then "Squid" in the loop below.
    if (auto at = name.find("(Clone)"); at != std::string::npos)
        name.erase(at);
    // Strips any mix of digits, spaces and underscores, so "Rock_01" gives "Rock". A name made up
    // of nothing else ends empty, which is why empty() is tested before back().
    while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) != 0 ||
                             name.back() == ' ' || name.back() == '_')) {
        name.pop_back();
    }
    return name;
}

// The number a label shows ("1250", "Gold: 40"); 0 when it shows none.
int Number(const std::string& text) {
    // The first run of digits is the one that counts: "40 / 100" gives 40. A sign is ignored, and
    // a separator inside a number ends it.
    int n = 0;
    bool any = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            any = true;
            // Keeps n within int: the largest value let through is 99999999, which grows to
            // 999999999 at most. Later digits are dropped, so "1234567890" gives 123456789.
            if (n < 100000000)
                n = n * 10 + (c - '0');
        } else if (any) {
            break;
        }
    }
    return n;
}

// Height is ignored, so diving doesn't change the heading. The result runs from -180 to 180, with
// -x at -90.
float YawOf(const engine::Vector3& forward) {
    return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
}

}  // namespace

bool Shown(const char* path) {
    return ShownObject(path) != nullptr;
}

std::string AdCloseControl() {
    // The house ad of the game's own ad service, or the ads manager's stand-in panel.
    for (const char* name : {"HouseAd", "AdCanvas"}) {
        for (engine::GameObject* root : engine::Scene::Get().roots()) {
            engine::Transform* panel =
                root->name == name ? root->transform() : root->transform()->Find(name);
            if (panel == nullptr || !panel->gameObject()->activeInHierarchy())
                continue;
            // The panel alone has to be active, so an ad counts as up as soon as its panel is. A
            // panel with no such child is passed over and the search goes on.
            if (engine::Transform* close = panel->Find("CloseButton"))
                return close->gameObject()->path();
        }
    }
    return {};
}

void Senses::Look(Sight& s, bool look_around) {
    PlayerController* whale = PlayerController::Instance();
    s.whale = whale != nullptr && whale->gameObject()->activeInHierarchy();
    // With no active whale, position, yaw and surface keep their last values; check s.whale before
    // using them.
    if (s.whale) {
        s.position = whale->transform()->position();
        s.yaw = YawOf(whale->transform()->forward());
        s.surface = whale->waterLevel;
    }
    s.health = Bar("HUD/Bars/Health/Fill");
    s.energy = Bar("HUD/Bars/Energy/Fill");
    s.hunger = Bar("HUD/Bars/Hunger/Fill");
    s.water = Bar("HUD/Bars/Water/Fill");

    s.eat = Shown("HUD/ContextButtons/EatButton");
    s.take = Shown("HUD/ContextButtons/TakeButton");
    s.talk = Shown("HUD/ContextButtons/TalkButton");
    s.give = Shown("HUD/ContextButtons/GiveButton");
    s.ally = Shown("HUD/ContextButtons/AllyButton");
    s.sleep = Shown("HUD/SleepButton");
    s.bite_ready = Pressable("HUD/AttackButton");
    s.dash_ready = Pressable("HUD/DashButton");

    s.dialog = Shown("Talk/DialogWindow");
    s.choice = Shown("Talk/ChoiceWindow");
    s.level_up = Shown("Screens/LevelUp");
    s.lose_screen = Shown("Screens/LoseScreen");
    s.final_message = Shown("Screens/Final/Message");
    s.menu = Shown("MainMenu/Window");
    s.ad = !AdCloseControl().empty();
    s.ad_countdown = s.ad ? TextOf(engine::Scene::Get().FindByName("Countdown", false)) : "";
    s.shop_button = Pressable("Items/ShopButton");
    s.shop = Shown("Items/Shop");
    // Gold, prices and buyable flags are refreshed just while the shop is open and are stale
    // otherwise.
    if (s.shop) {
        s.gold = Number(TextOf(engine::Scene::Get().FindPath("Items/Shop/Gold")));
        for (int i = 0; i < 4; ++i) {
            // One index serves kShopRows, price and buyable: i = 2 reads "Items/Shop/Hunger/Price"
            // into price[2]. Reordering the rows changes what each slot means.
            const std::string row = std::string("Items/Shop/") + kShopRows[i];
            s.price[i] = Number(TextOf(engine::Scene::Get().FindPath(row + "/Price")));
            s.buyable[i] = Pressable((row + "/Buy").c_str());
        }
    }
    engine::Component* tutorial = FindComponent("TutorialController");
    // The search also finds inactive objects, so being found doesn't mean being shown.
    s.tutorial = tutorial != nullptr && tutorial->gameObject()->activeInHierarchy();

    engine::Component* box = FindComponent("MissionBox");
    s.mission = TextOf(Referenced(box, "task"));
    s.progress = TextOf(Referenced(box, "progress"));
    s.side = TextOf(Referenced(box, "sideTask"));

    engine::GameObject* arrow = Referenced(FindComponent("TaskController"), "arrow");
    s.arrow = arrow != nullptr && arrow->activeInHierarchy();
    if (s.arrow) {
        s.arrow_position = arrow->transform()->position();
        s.arrow_direction = arrow->transform()->forward();
        // Far from the zone the arrow is tipped 30 degrees down whatever the depth.
        const float pitch =
            std::asin(std::clamp(-s.arrow_direction.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
        // A forward y of -0.5 is a pitch of 30 and counts as far; -0.49 is about 29.3 and does
        // not. The clamp keeps rounding just past 1 from making asin return NaN. While the arrow
        // is hidden this flag keeps its last value.
        s.arrow_far = std::abs(pitch - 30.0f) < 0.5f;
    }
    // LookAround dereferences the whale without a null check, so s.whale must hold here.
    if (look_around && s.whale)
        LookAround(s);
}

void Senses::LookAround(Sight& s) {
    s.things.clear();
    PlayerController* whale = PlayerController::Instance();
    const engine::GameObject* self = whale->gameObject();
    for (engine::GameObject* go : engine::Scene::Get().AllObjects(false)) {
        const engine::Vector3 at = go->transform()->position();
        const float distance = engine::Vector3::Distance(at, s.position);
        // Exactly kSightRange is still in view. Testing distance first spares far objects the
        // parent walk and component lookups below.
        if (distance > kSightRange)
            continue;
        bool own = false;
        // The whale's own parts are separate objects, found by climbing to its root; left in, they
        // would head the list as the nearest things.
        for (const engine::Transform* t = go->transform(); t != nullptr; t = t->parent()) {
            if (t->gameObject() == self) {
                own = true;
                break;
            }
        }
        if (own)
            continue;
        SeenThing thing;
        bool seen = false;
        // A quest giver offers while its marker (its first child) shows.
        bool giver = false;
        if (go->GetComponent("WatchDistance") != nullptr) {
            const auto& kids = go->transform()->children();
            // Depends on child order: the marker must stay first. With it hidden, the object falls
            // through to the tests below.
            giver = !kids.empty() && kids.front()->gameObject()->activeSelf();
        }
        if (giver) {
            thing.kind = ThingKind::Giver;
            seen = true;
            // A giver who is also a character is seen as both.
            if (go->GetComponent<NPC>() != nullptr) {
                // This extra entry shares its object handle with the Giver entry pushed later, so
                // one object can appear twice in the list.
                SeenThing character;
                character.kind = ThingKind::Character;
                character.name = ReadName(go->name);
                character.position = at;
                character.distance = distance;
                character.object = engine::Handle<engine::GameObject>(go);
                s.things.push_back(std::move(character));
            }
        } else if (go->GetComponent<NPC>() != nullptr) {
            thing.kind = ThingKind::Character;
            seen = true;
        } else {
            for (const auto& c : go->components()) {
                auto* i = dynamic_cast<IInterractable*>(c.get());
                if (i == nullptr || !c->isActiveAndEnabled())
                    continue;
                // Set before the switch, so a type without a case would be listed under the
                // default kind, Food.
                seen = true;
                switch (i->interractale_type()) {
                    case InterractableType::Food: {
                        auto* food = dynamic_cast<Food*>(c.get());
                        // Tested before the food type, so a creature that now offers itself as
                        // food is a corpse whatever its Food data says.
                        if (dynamic_cast<NPCBehaviour*>(c.get()) != nullptr) {
                            thing.kind = ThingKind::Corpse;
                        } else if (food != nullptr &&
                                   (food->TypeOfFood() == FoodType::WaterSingle ||
                                    food->TypeOfFood() == FoodType::WaterEndless)) {
                            thing.kind = ThingKind::Drink;
                        } else {
                            thing.kind = ThingKind::Food;
                        }
                        if (food != nullptr) {
                            // One negative value is enough: +20 and -5 together mark the food as
                            // hurting.
                            for (const StatValuePair& v : food->values)
                                thing.hurts = thing.hurts || v.value < 0;
                        }
                        break;
                    }
                    case InterractableType::Enemy:
                        thing.kind = ThingKind::Creature;
                        break;
                    case InterractableType::Ally:
                        thing.kind = ThingKind::Ally;
                        break;
                    case InterractableType::Item:
                        thing.kind = ThingKind::Item;
                        break;
                    case InterractableType::NPC:
                        thing.kind = ThingKind::Character;
                        break;
                    case InterractableType::PlaceToSleep:
                        thing.kind = ThingKind::Bed;
                        break;
                    case InterractableType::Coin:
                        thing.kind = ThingKind::Coin;
                        break;
                }
                // Leaves the component loop: the first enabled interactable decides the kind, and
                // later ones are not looked at.
                break;
            }
            // Loose things that move when the whale swims into them.
            if (!seen && (go->GetComponent("ItemBehavoiur") != nullptr ||
                          go->GetComponent("ItemInfo") != nullptr ||
                          go->GetComponent("BreakableObject") != nullptr)) {
                // Reached when no enabled interactable was found, so a pickup that can be taken
                // stays an Item.
                thing.kind = ThingKind::Knockable;
                seen = true;
            }
        }
        if (!seen)
            continue;
        // Copies of a template are named for their kind by the holder they are kept under; the
        // pool's creatures swim at the scene root, away from their category, which the pool
        // still knows.
        std::string name = go->name;
        // The pool's key wins over the parent's name. With neither, the thing is called
        // "Template".
        if (go->name == "Template") {
            const MonoPull* pool = MonoPull::Instance.get();
            const engine::Transform* parent = go->transform()->parent();
            if (const std::string* key = pool != nullptr ? pool->KeyOf(go) : nullptr)
                name = *key;
            else if (parent != nullptr)
                name = parent->gameObject()->name;
        }
        thing.name = ReadName(std::move(name));
        thing.position = at;
        thing.distance = distance;
        thing.object = engine::Handle<engine::GameObject>(go);
        if (thing.kind == ThingKind::Creature) {
            // The bar's length as drawn: its scale against the full one.
            if (const engine::Transform* bar = go->transform()->Find("Bar")) {
                if (const auto* hb = bar->gameObject()->GetComponent<HealthIndicator>()) {
                    // Guards the division; without a positive full scale the bar stays at its
                    // default of 1. A scale of 0.6 against 1.2 gives 0.5.
                    if (hb->base_x_scale > 0.0f)
                        thing.bar = hb->x_scale / hb->base_x_scale;
                }
            }
        }
        s.things.push_back(std::move(thing));
    }
    // Equal distances may come out in either order, as with a giver and its character entry.
    std::sort(s.things.begin(), s.things.end(),
              [](const SeenThing& a, const SeenThing& b) { return a.distance < b.distance; });
}

}  // namespace pelagic
