// The statistics page of the main-menu window: level, the four vital values, experience, the
// experience the level needs, the time played, and the herd's whales and babies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace pelagic {

class StatisticBox final : public engine::Component {
    PEL_COMPONENT(StatisticBox)
public:
    // Scene-set texts of the lines.
    engine::Handle<engine::Text> level, health, energy, hunger, water;
    engine::Handle<engine::Text> xpText, lvlUpText, survivedText;
    // One icon per ally slot and per baby slot; the first AllyCount / ChildCount are switched on.
    std::vector<engine::Handle<engine::GameObject>> herd;
    std::vector<engine::Handle<engine::GameObject>> breed;
    engine::Handle<engine::RectTransform> herd_parent;  // holds the ally icons
    float herd_width_base = 100;                        // canvas units of one ally icon's slot
    // Hints shown while there is no ally / no baby.
    engine::Handle<engine::Text> message_herd;
    engine::Handle<engine::Text> message_breed;

    // Switches the page on and refreshes every line; saves the progress, which folds the play
    // time of this run into the stored total.
    void Show();

    // "Survived: " and the play time in its largest unit below a day: hours, else minutes, else
    // seconds, at least two digits.
    static std::string SurvivedLine(int64_t total_seconds);

protected:
    void Start() override;
};

}  // namespace pelagic
