// What the autopilot knows of the game each frame: only what a player sees on the screen. The
// whale where the camera shows it, the four vital bars, the context buttons that are up, the
// windows that are open (dialog, offer, tutorial, level-up, lose screen, ad, final message), the
// mission box's lines, the pointer arrow when it is shown, and the things in view around the whale
// by what they look like (food, drink, a corpse, a creature, a character, a bed, a pickup).
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace pelagic {

enum class ThingKind {
    Food,
    Drink,
    Corpse,
    Creature,
    Ally,
    Item,
    Character,
    Bed,
    Coin,
    Knockable,
    Giver,  // a side quest's giver, its marker shown
};

struct SeenThing {
    std::string name;  // as a player reads it: the object's name without a copy's suffix
    ThingKind kind = ThingKind::Food;
    engine::Vector3 position;
    float distance = 0.0f;  // from the whale
    bool hurts = false;     // food that looks bad (a glowing mushroom: the whale gets dizzy)
    float bar = 1.0f;       // a creature's health bar over it, 0..1 (full when none shows)
    engine::Handle<engine::GameObject> object;  // to know it again at the next look
};

struct Sight {
    bool whale = false;  // the game scene is up and the whale in it
    engine::Vector3 position;
    float yaw = 0.0f;      // degrees, where the whale's nose points (0 = +z, 90 = +x)
    float surface = 0.0f;  // height of the water surface

    // The vital bars, 0..1.
    float health = 1.0f, energy = 1.0f, hunger = 1.0f, water = 1.0f;

    // Context buttons shown.
    bool eat = false, take = false, talk = false, give = false, ally = false, sleep = false;
    bool bite_ready = false;  // the bite button can be pressed
    bool dash_ready = false;

    // Windows.
    bool dialog = false, choice = false, tutorial = false, level_up = false, lose_screen = false,
         ad = false, final_message = false, menu = false;
    // A rewarded break counts down to its reward ("" when none runs, "Reward earned" once given).
    std::string ad_countdown;
    // The upgrade shop: the gold held, and per row (health, energy, hunger, water) the price and
    // whether its buy button shows (not at the top level).
    bool shop = false, shop_button = false;
    int gold = 0;
    int price[4] = {0, 0, 0, 0};
    bool buyable[4] = {false, false, false, false};

    // The mission box.
    std::string mission, progress, side;
    // The pointer arrow: where it is and where it points; pitch_locked when it points 30 degrees
    // down by rule (the zone is far), so only its heading tells anything.
    bool arrow = false;
    engine::Vector3 arrow_position, arrow_direction;
    bool arrow_far = false;

    std::vector<SeenThing> things;  // nearest first
};

class Senses {
public:
    // How far the whale sees things around it, in units (the camera's useful range in the sea).
    static constexpr float kSightRange = 90.0f;

    // Reads the screen. `look_around` also rebuilds the list of things in view (the costly part);
    // without it the things keep their last positions.
    void Look(Sight& sight, bool look_around);

private:
    void LookAround(Sight& sight);
};

// The upgrade shop's rows, in the order of Sight::price.
inline constexpr const char* kShopRows[4] = {"Health", "Energy", "Hunger", "Water"};

// True when the UI object at `path` exists and is shown.
bool Shown(const char* path);
// The close control of the full-screen ad on the screen, or "" when none shows.
std::string AdCloseControl();

}  // namespace pelagic
