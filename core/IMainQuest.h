// What the lower folders ask of the main quest line: a breakable crate reports a quest food eaten
// with its key, the survival timer ends the mission. The main quest line implements it and the
// scene controller puts it among the sea's handles (core/Sea.h).
#pragma once

namespace pelagic {

class Food;

class IMainQuest {
public:
    virtual ~IMainQuest() = default;
    // A quest food was eaten; counts for an Eat step by the food's task_keys.
    virtual void ItemEated(Food* obj) = 0;
    // The current mission is done at once.
    virtual void CompleteMission() = 0;
};

}  // namespace pelagic
