// Pelagic: the whale game. Until the window client lands, playing runs the game headless and
// prints what it does.
#include <cstdio>

#include "app/CommandLine.h"
#include "engine/platform/DevBuild.h"
#include "engine/platform/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneLoader.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = pelagic_app::ParseCommandLine(args);
    if (!parsed) {
        std::fprintf(stderr, "pelagic: %s\n%s", parsed.error().c_str(), pelagic_app::Usage());
        return 2;
    }
    pelagic_app::CommandLine& cl = parsed.value();
    if (cl.mode == pelagic_app::CommandLine::Mode::Help) {
        std::fputs(pelagic_app::Usage(), stdout);
        return 0;
    }
    if (!cl.assets_dir.empty())
        engine::Assets::SetRoot(cl.assets_dir);
    if (cl.dev_set)
        engine::DevBuild::SetDevelopment(cl.dev);
    if (auto layers = engine::Layers::Reload(); !layers) {
        std::fprintf(stderr, "pelagic: %s\n", layers.error().c_str());
        return 1;
    }

    if (cl.mode == pelagic_app::CommandLine::Mode::CheckContent) {
        auto checked = engine::SceneLoader::CheckAllContent();
        if (!checked) {
            std::fprintf(stderr, "pelagic check-content: %s\n", checked.error().c_str());
            return 1;
        }
        std::printf("pelagic check-content: %d files under %s are valid\n", checked.value(),
                    engine::Assets::Root().c_str());
        return 0;
    }

    if (cl.mode == pelagic_app::CommandLine::Mode::Play) {
        std::printf("pelagic: no window client in this build yet; playing headless\n");
    }
    engine::HeadlessRunner runner(cl.headless);
    if (auto r = runner.Run(); !r) {
        engine::Log::Error("{}", r.error());
        return 1;
    }
    return 0;
}
