/*
 * Runs the two save subcommands, printing a dump to stdout or writing a save from JSON, and turns
 * a failed result into a stderr line and exit code 1.
 */
#include "app/SaveCommands.h"

#include <cstdio>

#include "core/save/SaveTools.h"
#include "engine/platform/DataFolder.h"

namespace pelagic_app {

namespace {
// The JSON argument is the text itself when it starts like JSON, else a file holding it.
engine::Result<std::string> JsonArgument(const std::string& arg) {
    size_t first = arg.find_first_not_of(" \t\r\n");
    // Leading blanks are skipped only for this test; the text is returned unchanged. An empty or
    // blank argument gives npos and is taken as a file path.
    if (first != std::string::npos && (arg[first] == '{' || arg[first] == '['))
        return arg;
    return engine::ReadTextFile(arg);
}
}  // namespace

int RunSaveTool(const CommandLine& cl) {
    if (cl.mode == CommandLine::Mode::SaveDump) {
        auto dumped = pelagic::SaveTools::Dump(cl.save_args.at(0));
        if (!dumped) {
            std::fprintf(stderr, "pelagic save-dump: %s\n", dumped.error().c_str());
            return 1;
        }
        std::printf("%s\n", dumped.value().c_str());
        return 0;
    }
    // Every mode but SaveDump ends up here. This path needs two entries in save_args, as at()
    // throws when one is missing.
    auto json = JsonArgument(cl.save_args.at(0));
    if (!json) {
        std::fprintf(stderr, "pelagic save-write: %s\n", json.error().c_str());
        return 1;
    }
    if (auto written = pelagic::SaveTools::Write(json.value(), cl.save_args.at(1)); !written) {
        std::fprintf(stderr, "pelagic save-write: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace pelagic_app
