/*
 * Takes a text object from the pool, places it and runs one coroutine that moves, turns and fades
 * it until its time is up. PopupMessage is the way in for callers: it pops an object and hands it
 * to Show, which stores the colour and lifetime that cr_Flash then reads each frame. The routine
 * ends by giving the object back, so the same object serves many messages.
 */
#include "ui/InGamePopup.h"

#include "core/MonoPull.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(InGamePopup)
void InGamePopup::Reflect(engine::TypeBuilder<InGamePopup>& r) {
    PEL_FIELD(r, text);
    PEL_FIELD(r, TTL);
    PEL_FIELD(r, speed);
    PEL_FIELD(r, fade_time);
    PEL_FIELD(r, color);
    PEL_FIELD(r, special_ttl);
}

void InGamePopup::Show(const engine::Vector3& point, const engine::Color& col,
                       const std::string& val, float ttl) {
    gameObject()->SetActive(true);
    transform()->SetPosition(point);
    color = col;
    if (engine::TextMesh* t = text.get()) {
        t->color = col;
        t->text = val;
        t->sortingOrder = 10;
    }
    special_ttl = ttl == 0.0f ? TTL : ttl;
    // An earlier run still going on this object would move it twice a frame and return it to the
    // pool too early, so it is stopped first.
    PEL_STOP_ROUTINE(cr_Flash);
    PEL_START_ROUTINE(cr_Flash);
}

engine::Routine InGamePopup::cr_Flash() {
    float t = 0.0f;
    while (t < special_ttl) {
        if (engine::Camera* camera = engine::Camera::main()) {
            // Face the camera, then turn round so the text reads the right way, upright.
            transform()->LookAt(camera->transform()->position());
            float yaw = transform()->eulerAngles().y;
            transform()->SetEulerAngles(engine::Vector3(0, yaw + 180.0f, 0));
        }
        const float dt = engine::Time::deltaTime;
        t += dt;
        // The object rises by speed times the frame's time, so its path does not depend on the
        // frame rate.
        transform()->Translate(engine::Vector3(0, speed * dt, 0));
        // With a life of 3 s and a fade_time of 1 s, alpha is 1 until 2 s, 0.5 at 2.5 s and 0 at 3
        // s. It replaces the alpha of the colour given to Show.
        float alpha =
            t < special_ttl - fade_time ? 1.0f : std::max(0.0f, (special_ttl - t) / fade_time);
        if (engine::TextMesh* m = text.get()) {
            m->color = engine::Color(color.r, color.g, color.b, alpha);
        }
        // Leaves in the frame the life ends instead of waiting one more frame while invisible.
        if (t >= special_ttl)
            break;
        co_await engine::NextFrame{};
    }
    // Without a pool the object is only switched off.
    if (MonoPull* pool = MonoPull::Instance.get()) {
        pool->Return(gameObject(), "Popup");
    } else {
        gameObject()->SetActive(false);
    }
}

void InGamePopup::PopupMessage(const engine::Vector3& point, const engine::Color& color,
                               const std::string& message, float showTime) {
    MonoPull* p = MonoPull::Instance.get();
    if (p == nullptr)
        return;
    engine::GameObject* obj = p->Pop("Popup");
    if (obj == nullptr)
        return;
    if (auto* floating = obj->GetComponent<InGamePopup>())
        floating->Show(point, color, message, showTime);
}

}  // namespace pelagic
