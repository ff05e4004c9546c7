// Moments of the game scene that systems kept across scene loads react to: the ads manager shows
// a full-screen ad at each. The scene controller raises them (it derives from this); anyone
// subscribes, once for the whole run, since the events are process-wide.
#pragma once

#include "engine/scene/Event.h"

namespace pelagic {

class SceneMoments {
public:
    // A kill or a knocked object raised the player level; the level-up panel is showing.
    static inline engine::Event<SceneMoments> LevelUpShown;
    // The game scene's first frame.
    static inline engine::Event<SceneMoments> GameSceneStarted;
    // Every 240 s of play on the prologue mission.
    static inline engine::Event<SceneMoments> TimedAdBreak;
    // A main or side quest was completed and its reward paid.
    static inline engine::Event<SceneMoments> QuestCompleted;

protected:
    static void Announce(engine::Event<SceneMoments>& moment) { moment.Raise(); }
};

}  // namespace pelagic
