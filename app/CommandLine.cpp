/*
 * Turns the program's arguments into a CommandLine or into an error with a message for the user.
 * One pass from left to right fills in the fields and checks each value by itself; rules about
 * combinations come after the loop, so they hold whatever the order of the switches. The two save
 * commands are the exception and return at once with their own arguments. Nothing is opened or
 * started here, so file names are taken as they are.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace pelagic_app {

const char* Usage() {
    return "usage: pelagic [--headless] [--scene NAME] [--seed N] [--dt SECONDS] [--frames N]\n"
           "               [--script FILE] [--dump-state FILE] [--data-dir DIR] [--assets DIR]\n"
           "               [--dev] [--window WxH] [--fullscreen] [--screenshot FILE.png] "
           "[--quiet]\n"
           "               [--no-ads] [--save-on-exit] [--tutorial] [--record FILE]\n"
           "       pelagic --headless --replay FILE [--dump-state FILE] [--data-dir DIR] "
           "[--quiet]\n"
           "       pelagic --headless --autopilot [--seed N] [--data-dir DIR] [--dump-state FILE]\n"
           "               [--step-budget SECONDS] [--start-mission N] [--last-mission N]\n"
           "               [--no-side-quests] [--trace] [--quiet]\n"
           "       pelagic check-content [--assets DIR]\n"
           "       pelagic save-dump FILE\n"
           "       pelagic save-write JSON FILE   (JSON: the text itself or a file holding it)\n";
}

namespace {
constexpr float kMaxFrameSeconds = 1.0f;

// The whole text has to be the number, so "12x" fails for both kinds. Ranges are left to the
// caller.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // stod throws when there is no number or when it is beyond a double's range, and both
        // become a plain false. It does accept "inf" and "nan", which the callers' range checks
        // have to catch.
        try {
            size_t used = 0;
            out = static_cast<T>(std::stod(text, &used));
            return used == text.size();
        } catch (...) {
            return false;
        }
    } else {
        // from_chars throws nothing, skips no spaces and reports a number too large for T as an
        // error. Comparing end with the text's end rejects anything left over.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}
}  // namespace

engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        // This reference stays on the switch when value moves i forward, so error messages still
        // name the switch and not its value.
        const std::string& a = args[i];
        // Taking the value advances i, so the loop does not read it as a switch. Whatever comes
        // next is taken, even with dashes: "--scene --quiet" asks for a scene named "--quiet".
        auto value = [&](const char* what) -> engine::Result<std::string> {
            if (i + 1 >= args.size())
                return engine::Error{a + " needs " + what};
            return args[++i];
        };
        auto number = [&](auto& out, const char* what) -> engine::Result<void> {
            auto v = value(what);
            if (!v)
                return engine::Error{v.error()};
            if (!ParseNumber(v.value(), out)) {
                return engine::Error{a + ": \"" + v.value() + "\" is not " + what};
            }
            return engine::Ok();
        };
        // Collects a failure from number, which is returned at the bottom of the loop. The range
        // checks test r first, so text that is no number gets its own message instead of one about
        // the range.
        engine::Result<void> r = engine::Ok();
        if (a == "check-content") {
            // This mode outranks --headless and --autopilot, which leave it alone if they come
            // later and are replaced if they came earlier.
            cl.mode = CommandLine::Mode::CheckContent;
        } else if ((a == "save-dump" || a == "save-write") && i == 0) {
            // These commands count only as the first argument; further along they are reported as
            // unknown. The number of arguments must match exactly: save-write takes two more, so
            // args.size() has to be 3.
            const size_t wanted = a == "save-dump" ? 1 : 2;
            if (args.size() != wanted + 1) {
                return engine::Error{a == "save-dump" ? "save-dump needs FILE"
                                                      : "save-write needs JSON and FILE"};
            }
            cl.mode = a == "save-dump" ? CommandLine::Mode::SaveDump : CommandLine::Mode::SaveWrite;
            // All that follows is copied unread, so a file name that looks like a switch works
            // here.
            cl.save_args.assign(args.begin() + 1, args.end());
            return cl;
        } else if (a == "--help" || a == "-h") {
            cl.mode = CommandLine::Mode::Help;
        } else if (a == "--headless") {
            // Autopilot is not replaced, so it wins in either order of the two switches.
            if (cl.mode != CommandLine::Mode::CheckContent &&
                cl.mode != CommandLine::Mode::Autopilot)
                cl.mode = CommandLine::Mode::Headless;
        } else if (a == "--autopilot") {
            if (cl.mode != CommandLine::Mode::CheckContent)
                cl.mode = CommandLine::Mode::Autopilot;
        } else if (a == "--no-side-quests") {
            cl.side_quests = false;
        } else if (a == "--trace") {
            cl.trace = true;
        } else if (a == "--step-budget") {
            r = number(cl.step_budget, "a number of seconds");
            // Written as a negated comparison so that NaN fails too: every comparison with NaN is
            // false, whereas a test for "<= 0" would let it through. The check of --dt uses the
            // same form.
            if (r && !(cl.step_budget > 0.0f))
                return engine::Error{"--step-budget must be above 0 seconds"};
        } else if (a == "--start-mission") {
            r = number(cl.start_mission, "a mission number");
            if (r && cl.start_mission < 0)
                return engine::Error{"--start-mission must not be negative"};
        } else if (a == "--last-mission") {
            r = number(cl.last_mission, "a mission number");
            if (r && cl.last_mission < 0)
                return engine::Error{"--last-mission must not be negative"};
        } else if (a == "--scene") {
            auto v = value("a scene name");
            if (!v)
                return engine::Error{v.error()};
            cl.headless.scene = v.value();
            cl.scene_set = true;
        } else if (a == "--seed") {
            r = number(cl.headless.seed, "a seed (a whole number)");
            // The value alone cannot show whether it was given, since the user may ask for the
            // default. The checks after the loop need to know, so a flag is kept.
            cl.seed_set = true;
        } else if (a == "--dt") {
            r = number(cl.headless.dt, "a frame time in seconds");
            cl.dt_set = true;
            // Beyond a second a frame is no longer a frame (and inf or 1e39 would stop time).
            if (r && !(cl.headless.dt > 0.0f && cl.headless.dt <= kMaxFrameSeconds)) {
                return engine::Error{"--dt must be above 0 and at most 1 second"};
            }
        } else if (a == "--frames") {
            cl.frames_set = true;
            r = number(cl.headless.frames, "a number of frames");
            if (r && cl.headless.frames < 0)
                return engine::Error{"--frames must not be negative"};
        } else if (a == "--script") {
            auto v = value("a script file");
            if (!v)
                return engine::Error{v.error()};
            cl.headless.script_file = v.value();
        } else if (a == "--record") {
            auto v = value("a file to record into");
            if (!v)
                return engine::Error{v.error()};
            cl.record_file = v.value();
        } else if (a == "--replay") {
            auto v = value("a recording");
            if (!v)
                return engine::Error{v.error()};
            cl.replay_file = v.value();
        } else if (a == "--dump-state") {
            auto v = value("a file to write");
            if (!v)
                return engine::Error{v.error()};
            cl.headless.dump_state_file = v.value();
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v)
                return engine::Error{v.error()};
            // An empty folder would quietly mean the default one, the player's own saves.
            if (v.value().empty())
                return engine::Error{"--data-dir needs a folder, not an empty text"};
            cl.headless.data_dir = v.value();
        } else if (a == "--assets") {
            auto v = value("a folder");
            if (!v)
                return engine::Error{v.error()};
            cl.assets_dir = v.value();
        } else if (a == "--dev") {
            cl.dev = true;
            cl.dev_set = true;
        } else if (a == "--no-ads") {
            cl.no_ads = true;
        } else if (a == "--tutorial") {
            cl.tutorial = true;
        } else if (a == "--save-on-exit") {
            cl.headless.save_on_exit = true;
        } else if (a == "--quiet") {
            cl.headless.quiet = true;
        } else if (a == "--screenshot") {
            auto v = value("a PNG file to write");
            if (!v)
                return engine::Error{v.error()};
            cl.screenshot_file = v.value();
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--window") {
            auto v = value("a size WxH");
            if (!v)
                return engine::Error{v.error()};
            // The text is split at the first x: "1280x720" gives 1280 and 720. "1280x720x2" fails
            // because "720x2" is not a number, and "x720" because the width is empty.
            auto x = v.value().find('x');
            if (x == std::string::npos || !ParseNumber(v.value().substr(0, x), cl.window_width) ||
                !ParseNumber(v.value().substr(x + 1), cl.window_height) || cl.window_width <= 0 ||
                cl.window_height <= 0) {
                return engine::Error{"--window: \"" + v.value() + "\" is not WxH"};
            }
        } else {
            return engine::Error{"unknown argument \"" + a + "\""};
        }
        if (!r)
            return engine::Error{r.error()};
    }
    if (!cl.replay_file.empty()) {
        // No switch sets Play, so finding it here means no other mode was asked for, and --replay
        // alone is enough to run headless. Any other mode is refused by the next check.
        if (cl.mode == CommandLine::Mode::Play)
            cl.mode = CommandLine::Mode::Headless;
        // The recording says where the session started and how long it went on.
        if (cl.mode != CommandLine::Mode::Headless || cl.scene_set || cl.frames_set ||
            !cl.headless.script_file.empty() || !cl.screenshot_file.empty() ||
            !cl.record_file.empty() || cl.seed_set || cl.dt_set)
            return engine::Error{
                "--replay plays the recording's own scene, seed and frames: it takes no "
                "--scene, --seed, --dt, --frames, --script, --screenshot, --record or "
                "--autopilot"};
    }
    // A replay has already been moved to Headless or refused, so this stops recording in every
    // mode but Play.
    if (!cl.record_file.empty() && cl.mode != CommandLine::Mode::Play)
        return engine::Error{"--record records a session played in the window"};
    // --screenshot does not change the mode, so the check above lets it pass and it needs one of
    // its own.
    if (!cl.record_file.empty() && !cl.screenshot_file.empty())
        return engine::Error{"--record records a session played in the window, not a picture"};
    if (cl.mode == CommandLine::Mode::Autopilot && cl.frames_set)
        return engine::Error{"--autopilot runs until the game is done: it takes no --frames"};
    // Naming the scene is allowed as long as it is the one played anyway: "--scene game" passes.
    if (cl.mode == CommandLine::Mode::Autopilot && cl.scene_set && cl.headless.scene != "game")
        return engine::Error{"--autopilot plays the \"game\" scene"};
    return cl;
}

}  // namespace pelagic_app
