// The quest data: a mission is a list of steps; a step asks for one kind of deed, counted down on
// keyed counters, maybe inside a zone around a point, and switches scene objects on and off when
// it begins and ends. Authored in the scene; the quest lines count on copies, never on these.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ObjectSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

// What kind of deed a step counts. Bring and DialogFollow are counted by side quests only.
enum class TaskAction : int32_t {
    Eat = 0,
    Kill = 1,
    Reach = 2,  // done when the whale enters the step's zone
    TalkTo = 3,
    Bring = 4,
    Get = 5,
    DialogFollow = 6,
    Hit = 7,
    Destroy = 8,
};
PEL_ENUM(TaskAction, Eat, Kill, Reach, TalkTo, Bring, Get, DialogFollow, Hit, Destroy)

class Task {
    PEL_RECORD(Task)

    // One counter: the deeds carrying `task_key` still needed.
    struct TaskKeyValuePair {
        PEL_RECORD(TaskKeyValuePair)
        std::string task_key;  // the tag a deed must carry (how it matches depends on the kind)
        int32_t value{};       // authored as the count asked for; counts down to 0 in a copy
    };

    TaskAction action_req{};
    std::vector<TaskKeyValuePair> task_keys_values;  // may be empty
    engine::Handle<engine::GameObject> point;        // the step's destination, or none
    float radius{};                                  // of the destination zone, units
    std::string shortDescription;                    // the mission box's line
    std::string description;  // the info popup's text; a backslash-n pair is a line break
    int32_t reward{};         // gold for completing the mission (or side quest) on this step
    bool useStartPosition{};  // the whale moves to the mission's start position as it begins

    virtual ~Task() = default;

    // The step is tied to its destination zone.
    bool ZoneReq() const { return static_cast<bool>(point) && radius > 0.0f; }
    // The deeds still needed, over every counter.
    int32_t TotalReq() const;
    // One deed for the first counter whose key `matches` accepts: that counter drops by 1 unless
    // it is already at 0 or the deed is `blocked` (done outside a zone it must be done in). True
    // when a counter dropped; later counters with a matching key never count.
    template <class Match>
    bool CountDeed(bool blocked, Match matches) {
        for (TaskKeyValuePair& pair : task_keys_values) {
            if (!matches(pair.task_key))
                continue;
            if (pair.value == 0 || blocked)
                return false;
            pair.value -= 1;
            return true;
        }
        return false;
    }
    // A copy with its own counters and the description's line breaks made real.
    virtual Task Copy() const;

    // "\\n" pairs (as authored) turned into line breaks.
    static std::string WithLineBreaks(const std::string& text);
};

class SubTask : public Task {
    PEL_RECORD(SubTask)
    ObjectSet setObjectsActiveForSubTask;      // on when the step begins
    ObjectSet setObjectsInactiveForSubTask;    // off when the step begins
    ObjectSet setObjectsInactiveAfterSubTask;  // off when the step is done
    ObjectSet setObjectsActiveAfterSubTask;    // on when the step is done

    // The working copy a quest line counts on: new counters with the authored keys and values,
    // the same object sets, line breaks made real.
    SubTask CopySubtask() const;
};

// How a deed's tags meet a counter's key: the key is one of a thing's `keys`, or the key is found
// within a name or a dialog's key.
inline auto KeyIsOneOf(const std::vector<std::string>& keys) {
    return [&keys](const std::string& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
}
inline auto KeyWithin(const std::string& text) {
    return [&text](const std::string& key) { return text.find(key) != std::string::npos; };
}

// One mission (or side quest): its steps, run in order.
struct MultiTask {
    PEL_RECORD(MultiTask)
    std::vector<SubTask> subtasks;
};

}  // namespace pelagic
