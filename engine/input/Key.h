// Keyboard keys the client can report, independent of the window system. Names are the ones a
// headless script uses ("LeftArrow", "W", "Space").
#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/Reflection.h"

namespace engine {

// clang-format off
enum class Key {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    Space, Return, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  // number of keys; not a key
};
// clang-format on
PEL_ENUM(Key, None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
         Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, LeftArrow,
         RightArrow, UpArrow, DownArrow, Space, Return, Escape, Tab, Backspace, LeftShift,
         RightShift, LeftControl, RightControl, LeftAlt, RightAlt, F1, F2, F3, F4, F5, F6, F7, F8,
         F9, F10, F11, F12)

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The key named `name` ("LeftArrow"), or nothing.
inline std::optional<Key> KeyFromName(std::string_view name) {
    const auto* member = EnumInfoOf<Key>().FindName(name);
    if (member == nullptr)
        return std::nullopt;
    return static_cast<Key>(member->second);
}

}  // namespace engine
