#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/models/BaseSettings.h"
#include "audio/AudioCue.h"
#include "audio/AudioCueSource.h"
#include "audio/feedback/FeedbackActionType.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/json/JsonFwd.h"

namespace Cobbleton::Audio {

// The sound cues of a set of gameplay moments (a unit's default set, a worn or carried item's).
// Scene fields and data files: {"feedbacks": [{"sfx": "Settings/Audio/Attack", "state": {...},
// "actionType": "Attack"}]}; the action may also be given as its number.
struct AudioFeedback {
    struct Cue {
        std::shared_ptr<SfxCue> sfx;
        AudioCueSource::State state;
        FeedbackActionType actionType = FeedbackActionType::PressButton;

        bool HasSound() const { return sfx != nullptr; }
        // The cue's settings key as written in a data file (kept when it could not be resolved).
        std::string sfxKey;

        static void DeclareFields(Kestrel::Engine::FieldList<Cue>& fields);
        // In data files "sfx" is a settings key, resolved through the runtime's editor data; without
        // one the cue keeps the key and plays nothing.
        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    std::vector<Cue> feedbacks;

    // The first cue of that type, or null.
    const Cue* Find(FeedbackActionType type) const {
        for (const Cue& candidate : feedbacks) {
            if (candidate.actionType == type) {
                return &candidate;
            }
        }
        return nullptr;
    }
    // The first cue of that type; false with an empty cue otherwise.
    bool TryGet(FeedbackActionType type, Cue& cue) const {
        const Cue* candidate = Find(type);
        cue = candidate != nullptr ? *candidate : Cue{};
        return candidate != nullptr;
    }
    // Enumerates the (action, cue) pairs in list order.
    auto begin() const { return feedbacks.begin(); }
    auto end() const { return feedbacks.end(); }

    static void DeclareFields(Kestrel::Engine::FieldList<AudioFeedback>& fields);
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// The sound cues of a unit: its default set and what worn or carried items put in place of it. An
// override entry, once made, stays: taking an item off writes back the default's cue of that moment,
// or an empty cue (silence) when the default has none. One slot per moment, so nothing allocates.
struct UnitFeedback {
    AudioFeedback defaultFeedback;
    std::array<std::optional<AudioFeedback::Cue>, FeedbackActionTypeCount> audioFeedback{};

    // The override of that moment if there is one, else the default's; null for neither.
    const AudioFeedback::Cue* FindCue(FeedbackActionType type) const {
        if (const auto& entry = audioFeedback[Index(type)]) {
            return &*entry;
        }
        return defaultFeedback.Find(type);
    }
    bool TryGetCue(FeedbackActionType type, AudioFeedback::Cue& cue) const {
        const AudioFeedback::Cue* candidate = FindCue(type);
        cue = candidate != nullptr ? *candidate : AudioFeedback::Cue{};
        return candidate != nullptr;
    }
    const AudioFeedback::Cue* Override(FeedbackActionType type) const {
        const auto& entry = audioFeedback[Index(type)];
        return entry ? &*entry : nullptr;
    }
    // Every pair in order: a later pair of the same moment wins.
    void AddOverride(const AudioFeedback& feedback) {
        for (const AudioFeedback::Cue& cue : feedback) {
            audioFeedback[Index(cue.actionType)] = cue;
        }
    }
    void RemoveOverride(const AudioFeedback& feedback) {
        for (const AudioFeedback::Cue& cue : feedback) {
            const AudioFeedback::Cue* fallback = defaultFeedback.Find(cue.actionType);
            AudioFeedback::Cue restored = fallback != nullptr ? *fallback : AudioFeedback::Cue{};
            restored.actionType = cue.actionType;
            audioFeedback[Index(cue.actionType)] = std::move(restored);
        }
    }
    UnitFeedback Copy() const { return *this; }

private:
    static std::size_t Index(FeedbackActionType type) {
        const auto index = static_cast<std::size_t>(type);
        return index < FeedbackActionTypeCount ? index : 0;
    }
};

// The sound cues of the player's unit when no worn item overrides them
// ("Settings/PlayerAudioFeedbackSettings" in the models): "defaultFeedback" {"feedbacks": [...]}.
class PlayerAudioFeedbackSettings final : public App::BaseSettings {
public:
    AudioFeedback defaultFeedback;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Audio

namespace Kestrel::Engine {

template <>
struct FieldCodec<Cobbleton::Audio::FeedbackActionType> {
    static void Read(const FieldValue& value, Cobbleton::Audio::FeedbackActionType& out);
};

}  // namespace Kestrel::Engine
