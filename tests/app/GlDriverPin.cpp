#include "tests/app/GlDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>

// The OpenGL driver (Mesa's software renderer and LLVM under it) keeps a few allocations for the
// life of the process, as drivers do. The leak checker reports them at exit; these entries name
// the driver libraries so that only our own leaks count.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n"
           "leak:libdrm\n";
}

namespace pelagic_app::testing {

void PinGlDriver() {
    // The driver is unloaded when the last context goes, and leaks from an unloaded library
    // cannot be matched to it by name: keep every driver library loaded until exit.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            for (const char* part : {"dri", "gallium", "LLVM", "mesa", "glapi"}) {
                if (name.find(part) != std::string::npos) {
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

}  // namespace pelagic_app::testing
