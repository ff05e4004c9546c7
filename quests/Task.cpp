/*
 * Registers the quest records' fields for reflection, adds up what a step still needs, and makes
 * the copies that quest lines count on. Counting lowers the values in a copy, so the authored
 * records keep their full counts and a quest can start afresh.
 */
#include "quests/Task.h"

namespace pelagic {

PEL_REGISTER_RECORD(Task::TaskKeyValuePair)
void Task::TaskKeyValuePair::Reflect(engine::TypeBuilder<TaskKeyValuePair>& r) {
    PEL_FIELD(r, task_key);
    PEL_FIELD(r, value).AtLeast(0);
}

PEL_REGISTER_RECORD(Task)
void Task::Reflect(engine::TypeBuilder<Task>& r) {
    PEL_FIELD(r, action_req);
    PEL_FIELD(r, task_keys_values);
    PEL_FIELD(r, point);
    PEL_FIELD(r, radius).AtLeast(0);
    PEL_FIELD(r, shortDescription);
    PEL_FIELD(r, description);
    PEL_FIELD(r, reward).AtLeast(0);
    PEL_FIELD(r, useStartPosition);
}

PEL_REGISTER_RECORD(SubTask)
void SubTask::Reflect(engine::TypeBuilder<SubTask>& r) {
    r.Base<Task>();
    PEL_FIELD(r, setObjectsActiveForSubTask);
    PEL_FIELD(r, setObjectsInactiveForSubTask);
    PEL_FIELD(r, setObjectsInactiveAfterSubTask);
    PEL_FIELD(r, setObjectsActiveAfterSubTask);
}

PEL_REGISTER_RECORD(MultiTask)
void MultiTask::Reflect(engine::TypeBuilder<MultiTask>& r) {
    PEL_FIELD(r, subtasks);
}

// Counters of 2 and 3 give 5. No counters give 0, which Progress takes as a finished step.
int32_t Task::TotalReq() const {
    int32_t total = 0;
    for (const TaskKeyValuePair& pair : task_keys_values)
        total += pair.value;
    return total;
}

std::string Task::WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a lone backslash at the end of the text as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns a plain Task even when called on a SubTask, so the object sets are cut off; CopySubtask
// keeps them.
Task Task::Copy() const {
    Task copy = *this;
    copy.description = WithLineBreaks(description);
    return copy;
}

SubTask SubTask::CopySubtask() const {
    SubTask copy = *this;
    copy.task_keys_values.assign(task_keys_values.begin(), task_keys_values.end());
    copy.description = WithLineBreaks(description);
    return copy;
}

}  // namespace pelagic
