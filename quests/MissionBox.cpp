/*
 * Writes the mission texts into three HUD lines, skipping any that is not set. The progress line
 * is shared, so the latest SetProgress or HideProgress call wins.
 */
#include "quests/MissionBox.h"

#include <fmt/format.h>

#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(MissionBox)
void MissionBox::Reflect(engine::TypeBuilder<MissionBox>& r) {
    PEL_FIELD(r, task);
    PEL_FIELD(r, progress);
    PEL_FIELD(r, sideTask);
}

void MissionBox::SetText(const std::string& text, bool narrative) {
    if (engine::Text* line = narrative ? task.get() : sideTask.get())
        line->text = text;
}

void MissionBox::SetProgress(int32_t now, int32_t req) {
    // SetProgress(2, 5) shows "Completed: 2/5"; the numbers are not clamped or checked.
    if (engine::Text* line = progress.get())
        line->text = fmt::format(fmt::runtime(kProgressText), now, req);
}

void MissionBox::HideProgress() {
    if (engine::Text* line = progress.get())
        line->text.clear();
}

}  // namespace pelagic
