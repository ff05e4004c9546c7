/*
 * Sells stat levels for gold and redraws the panel from StaticData, which holds the gold, levels
 * and prices. Awake runs Init, which maps each stat to its row and shows the panel. A purchase in
 * IncreaseStat changes StaticData, tells the whale, saves, and then calls Show so that the rows
 * and both gold texts match.
 */
#include "items/UpgradeBox.h"

#include <string>

#include "core/IWhale.h"
#include "core/StaticData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/UpgradeItem.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(UpgradeBox)
void UpgradeBox::Reflect(engine::TypeBuilder<UpgradeBox>& r) {
    PEL_FIELD(r, health);
    PEL_FIELD(r, energy);
    PEL_FIELD(r, hunger);
    PEL_FIELD(r, water);
    PEL_FIELD(r, gold);
    PEL_FIELD(r, goldGUIText);
    PEL_FIELD(r, crit);
    PEL_FIELD(r, crit_locked);
    PEL_FIELD(r, crit_unlocked);
    PEL_METHOD(r, Show);
    PEL_METHOD(r, Hide);
    PEL_METHOD(r, IncreaseStat);
}

void UpgradeBox::Awake() {
    Init();
}

// The map holds copies of the handles, so a row field changed later takes effect after another
// Init.
void UpgradeBox::Init() {
    items = {{StatType::health, health},
             {StatType::energy, energy},
             {StatType::hunger, hunger},
             {StatType::water, water}};
    Show();
}

void UpgradeBox::Show() {
    gameObject()->SetActive(true);
    const std::string held = std::to_string(StaticData::GoldCurrent);
    if (engine::Text* text = gold.get())
        text->text = held;
    if (engine::Text* text = goldGUIText.get())
        text->text = held;
    for (const auto& [type, row] : items) {
        if (UpgradeItem* item = row.get()) {
            // Converted to float before dividing, as integer division would give 0 for every level
            // below the top.
            const float level = static_cast<float>(StaticData::StatLevels[type]);
            item->SetValue(level / static_cast<float>(StaticData::kMaxStatLevel),
                           StaticData::GetUpgradePrice(type));
        }
    }
    // The comparison is strict: level 20 still shows the locked badge, level 21 the unlocked one.
    if (engine::Image* badge = crit.get())
        badge->sprite = StaticData::PlayerLevel > kCritLevel ? crit_unlocked : crit_locked;
}

void UpgradeBox::Hide() {
    gameObject()->SetActive(false);
}

void UpgradeBox::IncreaseStat(StatType s_type) {
    // The top level has no price of its own; its button is hidden, and a call by other means
    // buys nothing either.
    if (StaticData::StatLevels[s_type] >= StaticData::kMaxStatLevel)
        return;
    // Read before the level goes up, because it is the price of the next level.
    const int32_t price = StaticData::GetUpgradePrice(s_type);
    if (StaticData::GoldCurrent < price)
        return;
    StaticData::GoldCurrent -= price;
    StaticData::StatLevels[s_type] += 1;
    if (IWhale* whale = IWhale::live.get())
        whale->StatIncreased(s_type);
    // Saved after both the gold and the level have changed, so the two are stored together.
    StaticData::Save();
    Show();
}

}  // namespace pelagic
