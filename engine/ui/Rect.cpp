/*
 * Registers the rectangle as a record, reflected as corner plus size.
 */
#include "engine/ui/Rect.h"

namespace engine {

PEL_REGISTER_RECORD(Rect)

void Rect::Reflect(TypeBuilder<Rect>& r) {
    PEL_FIELD(r, x);
    PEL_FIELD(r, y);
    PEL_FIELD(r, width);
    PEL_FIELD(r, height);
}

}  // namespace engine
