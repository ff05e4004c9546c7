/*
 * Plays a scene for a set number of fixed-length frames, steered by a JSON script. Run reads the
 * script, loads the scene, then before each frame hands the actions that have come due to
 * RunAction, which reaches components through ResolveTarget and reflection, and input through
 * ScriptHooks. ParseScript checks the shape and frame order of the actions; the values inside them
 * are checked when they run. A scene or script problem ends the session at once, while routines
 * that threw are counted and reported at the end.
 */
#include "engine/runner/HeadlessRunner.h"

#include <cmath>
#include <limits>

#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Shutdown.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runner/ScriptHooks.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// The last frame a script may name: the runner counts frames in an int.
constexpr int64_t kMaxScriptFrame = std::numeric_limits<int>::max();
// RunAction's error text repeats this limit as a literal 100, so the two must change together.
constexpr double kMaxTimeScale = 100.0;

struct Target {
    Component* component = nullptr;
    std::string member;
};

// "World/Player:PlayerController.Jump" → the component and "Jump".
Result<Target> ResolveTarget(const std::string& spec) {
    // Both are searched from the end, so dots and colons earlier in the object path do no harm. In
    // the example above the colon is at 12 and the dot at 29, which gives the 16-letter type from
    // 13 and the member from 30.
    size_t colon = spec.rfind(':');
    size_t dot = spec.rfind('.');
    if (colon == std::string::npos || dot == std::string::npos || dot < colon) {
        return Error{"\"" + spec + "\" is not \"Object/Path:Component.member\""};
    }
    std::string path = spec.substr(0, colon);
    std::string type = spec.substr(colon + 1, dot - colon - 1);
    GameObject* go = Scene::Get().FindPath(path);
    if (go == nullptr)
        return Error{"no object at path \"" + path + "\""};
    Component* c = go->GetComponent(type);
    if (c == nullptr)
        return Error{"object \"" + path + "\" has no " + type};
    return Target{c, spec.substr(dot + 1)};
}

}  // namespace

Result<nlohmann::json> HeadlessRunner::ParseScript(const std::string& text,
                                                   const std::string& file) {
    auto parsed = SceneLoader::Parse(text, file);
    if (!parsed)
        return Error{parsed.error()};
    nlohmann::json script = std::move(parsed.value());
    if (!script.is_array())
        return Error{file + ": expected an array of actions"};
    // A new key needs an entry here as well as a branch in RunAction; a misspelt one is an error
    // rather than an action that quietly does nothing.
    static const std::vector<std::string> kKeys = {"frame", "axes",      "press", "release",
                                                   "click", "call",      "arg",   "set",
                                                   "value", "timeScale", "load"};
    int last_frame = 0;
    for (size_t i = 0; i < script.size(); ++i) {
        const auto& a = script[i];
        std::string where = file + ": action " + std::to_string(i);
        if (!a.is_object())
            return Error{where + ": expected an object"};
        // Read as the JSON number it is: a frame past the int range must not wrap to frame 0.
        if (!a.contains("frame") || !a["frame"].is_number_integer() ||
            (a["frame"].is_number_unsigned()
                 ? a["frame"].get<uint64_t>() > static_cast<uint64_t>(kMaxScriptFrame)
                 : a["frame"].get<int64_t>() < 0 || a["frame"].get<int64_t>() > kMaxScriptFrame)) {
            return Error{where + ": needs \"frame\", a frame number from 0 to " +
                         std::to_string(kMaxScriptFrame)};
        }
        // Equal frames are allowed and run in file order: 10, 10, 12 passes, 10, 9 does not. Run
        // relies on this, as it walks the script with one index that never goes back.
        if (a["frame"].get<int>() < last_frame) {
            return Error{where + ": frames must not go backwards"};
        }
        last_frame = a["frame"].get<int>();
        for (const auto& [key, value] : a.items()) {
            if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
                return Error{where + ": unknown key \"" + key + "\""};
            }
        }
    }
    return script;
}

// One action may carry several keys; they take effect in the order of the blocks here, not as
// written in the script. When a later one fails, what the earlier ones did stays done.
Result<void> HeadlessRunner::RunAction(const nlohmann::json& a, size_t index) {
    auto fail = [&](const std::string& why) {
        return Error{"script action " + std::to_string(index) + ": " + why};
    };
    if (a.contains("axes")) {
        if (!a["axes"].is_object())
            return fail("\"axes\" must be an object of numbers");
        if (!ScriptHooks::setAxis)
            return fail("this build has no input axes");
        for (const auto& [axis, value] : a["axes"].items()) {
            if (!value.is_number())
                return fail("axis \"" + axis + "\" must be a number");
            ScriptHooks::setAxis(axis, value.get<float>());
        }
    }
    for (const char* key : {"press", "release", "click"}) {
        if (!a.contains(key))
            continue;
        if (!a[key].is_string())
            return fail(std::string("\"") + key + "\" must be a path");
        if (!ScriptHooks::pointer)
            return fail("this build has no UI");
        std::string path = a[key].get<std::string>();
        std::string k = key;
        bool ok = true;
        // A click is a press and a release with no frame between them; if the press finds no
        // control, the release is not tried.
        if (k == "press" || k == "click")
            ok = ScriptHooks::pointer(path, true);
        if (ok && (k == "release" || k == "click"))
            ok = ScriptHooks::pointer(path, false);
        if (!ok)
            return fail("no UI control at path \"" + path + "\"");
    }
    if (a.contains("call")) {
        if (!a["call"].is_string())
            return fail("\"call\" must be \"Path:Component.Method\"");
        auto target = ResolveTarget(a["call"].get<std::string>());
        if (!target)
            return fail(target.error());
        const MethodInfo* m = target->component->GetType().FindMethod(target->member);
        if (m == nullptr) {
            return fail(target->component->GetType().name + " has no method \"" + target->member +
                        "\" callable by name");
        }
        // Where the method does declare an argument, a missing "arg" is passed on as null instead.
        if (m->argument.empty() && a.contains("arg")) {
            return fail(target->component->GetType().name + "." + target->member +
                        " takes no \"arg\"");
        }
        try {
            m->call(target->component, a.contains("arg") ? &a["arg"] : nullptr);
        } catch (const ContentError& e) {
            return fail("bad \"arg\": " + e.message);
        }
    }
    if (a.contains("set")) {
        if (!a["set"].is_string() || !a.contains("value")) {
            return fail("\"set\" needs \"Path:Component.field\" and \"value\"");
        }
        auto target = ResolveTarget(a["set"].get<std::string>());
        if (!target)
            return fail(target.error());
        const FieldInfo* f = target->component->GetType().FindField(target->member);
        if (f == nullptr) {
            return fail(target->component->GetType().name + " has no field \"" + target->member +
                        "\"");
        }
        // Loading the value may leave references to other objects in the context as paths. The
        // scene is already there, so they are looked up and set straight away; an unknown path
        // fails the action after the value itself has been loaded.
        LoadContext ctx;
        ctx.file = "script";
        try {
            f->load(static_cast<void*>(target->component), a["value"], ctx);
            for (auto& ref : ctx.references) {
                GameObject* go = Scene::Get().FindPath(ref.path);
                if (go == nullptr)
                    return fail("no object at path \"" + ref.path + "\"");
                ref.set(go, ctx);
            }
        } catch (const ContentError& e) {
            return fail("bad \"value\": " + e.message);
        }
    }
    if (a.contains("timeScale")) {
        // Beyond a hundred a frame's steps would run away (and inf stops the clocks).
        if (!a["timeScale"].is_number() || !(a["timeScale"].get<double>() >= 0.0) ||
            a["timeScale"].get<double>() > kMaxTimeScale) {
            return fail("\"timeScale\" must be a number from 0 to 100");
        }
        Time::timeScale = a["timeScale"].get<float>();
    }
    // Comes last, so a "call" or "set" in the same action addresses the scene as it was before the
    // load.
    if (a.contains("load")) {
        if (!a["load"].is_string())
            return fail("\"load\" must be a scene name");
        if (auto r = Scene::Get().LoadSceneNow(a["load"].get<std::string>()); !r) {
            return fail(r.error());
        }
    }
    return Ok();
}

Result<void> HeadlessRunner::Run() {
    // Clears the flag on each way out of Run, early error returns included.
    struct ReportingScope {
        explicit ReportingScope(bool on) { reporting_ = on; }
        ~ReportingScope() { reporting_ = false; }
    } reporting(!options_.quiet);
    if (!options_.data_dir.empty())
        DataFolder::Override(options_.data_dir);
    FrameLoop::Reset();
    // Seeded before the scene loads, so random draws made during loading repeat as well.
    Random::InitState(options_.seed);
    auto say = [&](const std::string& line) {
        if (!options_.quiet)
            Log::Info("{}", line);
    };

    nlohmann::json script = nlohmann::json::array();
    if (!options_.script_file.empty()) {
        auto text = ReadTextFile(options_.script_file, FileKind::Script);
        if (!text)
            return Error{text.error()};
        auto parsed = ParseScript(text.value(), options_.script_file);
        if (!parsed)
            return Error{parsed.error()};
        script = std::move(parsed.value());
    }

    if (auto loaded = Scene::Get().LoadSceneNow(options_.scene); !loaded) {
        return Error{loaded.error()};
    }
    say("headless: scene \"" + options_.scene + "\" loaded, " +
        std::to_string(Scene::Get().objectCount()) + " objects; " +
        std::to_string(options_.frames) + " frames of " + std::to_string(options_.dt) +
        " s, seed " + std::to_string(options_.seed));

    // The counter is not reset between sessions, so the difference is what matters: 2 here and 5
    // at the end mean 3 failures.
    const int failures_before = RoutineScheduler::Get().failures();
    size_t next = 0;
    // Ten seconds' worth of frames. The default dt is a float slightly above 1/60, so the quotient
    // falls just below 600 and has to be rounded, not cut. A dt of 25 s would round to 0, and max
    // keeps the modulo below from dividing by zero.
    const int report_every = std::max(1, static_cast<int>(std::lround(10.0 / options_.dt)));
    int frame = 0;
    for (; frame < options_.frames; ++frame) {
        if (Shutdown::StopRequested()) {
            Log::Info("headless: stopped by signal {} before frame {}", Shutdown::StopSignal(),
                      frame);
            break;
        }
        // An action for frame 10 runs after ten steps, 0 to 9, are done. If it fails, Run returns
        // at once, without the save or the dump below.
        while (next < script.size() && script[next]["frame"].get<int>() <= frame) {
            if (!options_.quiet)
                say("headless: frame " + std::to_string(frame) + ": " + script[next].dump());
            if (auto r = RunAction(script[next], next); !r)
                return Error{r.error()};
            ++next;
        }
        // Both arguments get the fixed length rather than a measured one, so a slow machine plays
        // the same steps.
        FrameLoop::Step(options_.dt, options_.dt);
        if ((frame + 1) % report_every == 0) {
            say("headless: frame " + std::to_string(frame + 1) + ", game time " +
                std::to_string(Time::time) + " s, " + std::to_string(Scene::Get().objectCount()) +
                " objects");
        }
    }
    // With 600 frames the last one is 599, so an action for 600 ends up here; so do those left
    // over after a stop by signal. The run can still succeed.
    if (next < script.size()) {
        Log::Warning("headless: {} script actions after the last frame were not run",
                     script.size() - next);
    }
    // Done before the dump, so the dumped state is the one after the save.
    if (options_.save_on_exit || Shutdown::StopRequested()) {
        Shutdown::RunFinalSave();
        say("headless: progress saved");
    }
    if (!options_.dump_state_file.empty()) {
        std::string text = DumpState().dump(2) + "\n";
        if (auto w = WriteFileAtomically(options_.dump_state_file, text); !w) {
            return Error{"cannot write the state dump: " + w.error()};
        }
        say("headless: state written to " + options_.dump_state_file);
    }
    // Checked after the save and the dump, so both are still made when a routine threw.
    int failures = RoutineScheduler::Get().failures() - failures_before;
    if (failures > 0)
        return Error{std::to_string(failures) + " routines threw (see the log)"};
    say("headless: done after " + std::to_string(frame) + " frames");
    return Ok();
}

}  // namespace engine
