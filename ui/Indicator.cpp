/*
 * Keeps a bar's fill, warning and label in step with what its owner writes. Value and Panic act at
 * once, while SetNumbers only stores the numbers and marks the label stale. Update then decides
 * each frame whether the numbers are wanted, and ShowLabel rewrites the text only when that answer
 * or the numbers changed.
 */
#include "ui/Indicator.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/HudSettings.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(Indicator)
void Indicator::Reflect(engine::TypeBuilder<Indicator>& r) {
    PEL_FIELD(r, fill);
    PEL_FIELD(r, anim);
    PEL_FIELD(r, value);
    PEL_FIELD(r, panic);
    PEL_FIELD(r, label);
    PEL_FIELD(r, caption);
}

void Indicator::Value(float v) {
    if (engine::Image* image = fill.get())
        image->fillAmount = v;
    value = v;
}

void Indicator::Panic(bool v) {
    if (v == panic)
        return;
    if (engine::Animator* a = anim.get())
        a->SetBool("LOW", v);
    panic = v;
}

void Indicator::SetNumbers(int32_t current, int32_t maximum) {
    current_ = current;
    maximum_ = maximum;
    shown_ = -1;  // the numbers changed: write the label again
}

void Indicator::Update() {
    bool numbers = HudSettings::barNumbersAlways;
    if (!numbers) {
        const auto* rect = gameObject()->GetComponent<engine::RectTransform>();
        numbers = rect != nullptr && rect->ContainsScreenPoint(engine::Input::mousePosition());
        // Touches count like the pointer; the loop stops at the first one inside the bar.
        for (int i = 0; !numbers && rect != nullptr && i < engine::Input::touchCount(); ++i)
            numbers = rect->ContainsScreenPoint(engine::Input::GetTouch(i).position);
    }
    // A negative current means no numbers were written yet, so the caption stands alone even when
    // the setting asks for numbers.
    ShowLabel(numbers && current_ >= 0);
}

void Indicator::ShowLabel(bool numbers) {
    engine::Text* text = label.get();
    // An empty caption leaves the label's own text untouched. The last test avoids formatting the
    // same string every frame.
    if (text == nullptr || caption.empty() || shown_ == static_cast<int>(numbers))
        return;
    shown_ = static_cast<int>(numbers);
    text->text = numbers ? fmt::format("{}  {} / {}", caption, current_, maximum_) : caption;
}

}  // namespace pelagic
