/*
 * Turns a clip name into playback on one of a few child audio sources. Awake publishes the
 * instance and has Refresh fill the channel list; Play then looks the name up in
 * StaticData::Audio, picks a channel, and sets its clip and volume before starting it. A name
 * absent from that map is ignored, so the clips must be loaded first.
 */
#include "core/Sounder.h"

#include "core/PlayerSettings.h"
#include "core/StaticData.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(Sounder)
void Sounder::Reflect(engine::TypeBuilder<Sounder>& r) {
    PEL_FIELD(r, SourcesCount).AtLeast(0);
    // The cast picks the one-argument overload; the bare name would be ambiguous.
    r.Method("Play", static_cast<void (Sounder::*)(const std::string&)>(&Sounder::Play));
    PEL_METHOD(r, PlayButtonSound);
    PEL_METHOD(r, Refresh);
}

void Sounder::Awake() {
    Instance = this;
    Refresh();
}

void Sounder::Refresh() {
    sources.clear();
    engine::Transform* t = transform();
    if (t->childCount() == SourcesCount) {
        for (engine::AudioSource* s :
             gameObject()->GetComponentsInChildren<engine::AudioSource>()) {
            sources.emplace_back(s);
        }
        return;
    }
    // Removed at once, last first, so the new channels are the only children.
    while (t->childCount() > 0) {
        engine::GameObject* child = t->GetChild(t->childCount() - 1)->gameObject();
        // Detaching is what shrinks childCount, so the loop ends whenever Destroy takes effect.
        child->transform()->SetParent(nullptr);
        engine::Destroy(child);
    }
    for (int i = 1; i <= SourcesCount; ++i) {
        engine::GameObject* channel =
            engine::Scene::Get().CreateGameObject("Source" + std::to_string(i), t);
        channel->transform()->localPosition = engine::Vector3::zero;
        auto* source = channel->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        sources.emplace_back(source);
    }
}

void Sounder::Play(const std::string& name) {
    Play(name, 1.0f);
}

void Sounder::Play(const std::string& name, float volume) {
    auto it = StaticData::Audio.find(name);
    if (it == StaticData::Audio.end() || sources.empty())
        return;
    engine::AudioSource* channel = nullptr;
    for (const auto& h : sources) {
        if (h && !h->isPlaying()) {
            channel = h.get();
            break;
        }
    }
    if (channel == nullptr) {
        // The list can be shorter than SourcesCount when adopted children lack a source: with 5
        // set and 3 found, count is 3 and the index stays inside the list.
        int count = std::min<int>(SourcesCount, static_cast<int>(sources.size()));
        channel = sources[static_cast<size_t>(engine::Random::Range(0, count))].get();
    }
    // The random pick, unlike the search above, may land on an empty handle.
    if (channel == nullptr)
        return;
    channel->SetClip(it->second);
    // The effects setting is read at each start, so a change applies from the next sound.
    channel->volume = volume * PlayerSettings::EffectsVolume();
    channel->Play();
}

bool Sounder::IsPlaying(const std::string& name) const {
    auto it = StaticData::Audio.find(name);
    if (it == StaticData::Audio.end())
        return false;
    for (const auto& h : sources) {
        if (h && h->clip.get() == it->second && h->isPlaying())
            return true;
    }
    return false;
}

void Sounder::PlayButtonSound() {
    Play("BtnDown", 1.0f);
}

}  // namespace pelagic
