// `pelagic save-dump FILE` and `pelagic save-write JSON FILE`: look inside an inventory save, or
// write one exactly as the game would.
#pragma once

#include "app/CommandLine.h"

namespace pelagic_app {

// Exit code: 0 done, 1 bad input or file (one line on stderr).
int RunSaveTool(const CommandLine& cl);

}  // namespace pelagic_app
