// Plays short sound effects by clip name on a small set of channels: the first idle channel, or a
// random one cut off when all are busy. One per scene, reached through Instance.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioSource;
}

namespace pelagic {

class Sounder final : public engine::Component {
    PEL_COMPONENT(Sounder)
public:
    static inline engine::Handle<Sounder> Instance;

    int SourcesCount = 5;  // number of channels; scene-set

    void Play(const std::string& name);
    void Play(const std::string& name, float volume);
    // Some channel holds the clip and is playing it.
    bool IsPlaying(const std::string& name) const;
    void PlayButtonSound();
    // Rebuilds the channels (or adopts the children when there are exactly SourcesCount).
    void Refresh();

    const std::vector<engine::Handle<engine::AudioSource>>& channels() const { return sources; }

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<engine::AudioSource>> sources;
};

}  // namespace pelagic
