// The fade through black and blur shared by the intro's slide changes and the game's FadeEffect:
// the black overlay's alpha and the main camera's blur move together.
#pragma once

namespace engine {
class Image;
}

namespace pelagic::screen_fade {

// Switches the overlay and the main camera's blur on (`on`) or off.
void Enable(engine::Image* black_screen, bool on);
// Alpha of the black overlay 0..1 and blur size.
void Set(engine::Image* black_screen, float alpha, float blur);

}  // namespace pelagic::screen_fade
