// Keeps the OpenGL driver's libraries loaded until the process ends, so the leak checker of
// sanitizer builds can tell the driver's own long-lived allocations from the client's.
#pragma once

namespace pelagic_app::testing {

// Call once a context exists (the driver is loaded then).
void PinGlDriver();

}  // namespace pelagic_app::testing
