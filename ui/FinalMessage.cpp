/*
 * Compares the mission level with the last mission at start and, once past it, records the game as
 * finished and opens the message.
 */
#include "ui/FinalMessage.h"

#include "core/StaticData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

namespace {

// The last mission of the main quest line.
constexpr int32_t kLastMission = 36;

}  // namespace

PEL_REGISTER_COMPONENT(FinalMessage)
void FinalMessage::Reflect(engine::TypeBuilder<FinalMessage>& r) {
    PEL_FIELD(r, finalMessage);
    PEL_METHOD(r, Close);
}

void FinalMessage::Start() {
    // Level 36 still returns here; 37 is the first that passes.
    if (StaticData::MissionLevel <= kLastMission || StaticData::gameFinished)
        return;
    // Saved before the message opens, so quitting while it is on screen does not bring it back
    // next time.
    StaticData::gameFinished = true;
    StaticData::Save();
    if (engine::GameObject* m = finalMessage.get())
        m->SetActive(true);
}

void FinalMessage::Close() {
    if (engine::GameObject* m = finalMessage.get())
        m->SetActive(false);
}

}  // namespace pelagic
