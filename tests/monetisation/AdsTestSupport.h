// Shared pieces of the ads tests: a scene holding a manager with its placeholder panel, a log of
// callbacks, and scoped settings of the environment and the build flag.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/DevBuild.h"
#include "engine/scene/Event.h"
#include "tests/testkit/ScopedEnv.h"

namespace pelagic::testing {

// A root "<name>" with a VexAdsManager (its extra fields as JSON members, e.g.
// R"("isNeedBanner": true)") and the placeholder panel under it.
inline std::string ManagerNode(const std::string& name, const std::string& fields) {
    return fmt::format(R"({{"name": "{0}",
  "components": [{{"type": "VexAdsManager"{1}{2}}}],
  "children": [
    {{"name": "AdCanvas", "components": [{{"type": "Canvas", "sortingOrder": 100}}],
     "children": [
       {{"name": "FakeMessageText", "components": [
          {{"type": "RectTransform", "sizeDelta": [800, 200]}}, {{"type": "Text"}}]}},
       {{"name": "CloseButton", "components": [
          {{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "anchoredPosition": [-20, -20], "sizeDelta": [100, 100]}},
          {{"type": "Image"}}, {{"type": "Button"}}]}}
     ]}}
  ]}})",
                       name, fields.empty() ? "" : ", ", fields);
}

inline std::string SceneOf(const std::vector<std::string>& nodes) {
    std::string objects;
    for (const std::string& node : nodes)
        objects += (objects.empty() ? "" : ",\n") + node;
    return R"({"objects": [)" + objects + "]}";
}

// What the callbacks saw, in order.
struct CallbackLog {
    static inline std::vector<std::string> calls;
    static inline std::optional<bool> panel_active_at_call;
};

using engine::testing::ScopedEnv;

class ScopedDevBuild {
public:
    explicit ScopedDevBuild(bool on) : old_(engine::DevBuild::IsDevelopment()) {
        engine::DevBuild::SetDevelopment(on);
    }
    ~ScopedDevBuild() { engine::DevBuild::SetDevelopment(old_); }
    ScopedDevBuild(const ScopedDevBuild&) = delete;
    ScopedDevBuild& operator=(const ScopedDevBuild&) = delete;

private:
    bool old_;
};

}  // namespace pelagic::testing
