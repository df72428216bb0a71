#pragma once

#include <memory>

#include "audio/AudioCueSource.h"
#include "buildings/construction/ConstructionSettings.h"
#include "world/common/ProcessorComponent.h"

namespace Cobbleton::Stages {

// The data of a show-comics action played when a tile opens. (The comics come with their loader.)
struct TileComicsData {
    std::string comicsId;
    bool IsValid() const { return !comicsId.empty(); }
};

// A tile's editor record.
struct TileSettings {
    Buildings::ConstructionSettings construction;
    std::shared_ptr<TileComicsData> comicsData;

    bool HasCost() const { return construction.HasCost(); }
    bool IsUnlocked() const { return !HasCost() && construction.isUnlocked; }

    // "construction".
    static void DeclareFields(Kestrel::Engine::FieldList<TileSettings>& fields) {
        fields.Add("construction", &TileSettings::construction);
    }
};

// How a tile opens.
struct TileAnimationSettings {
    Ecs::Common::TripleEase buildingZoneScale;
    Ecs::Common::TripleEase decorationsScale;
    Ecs::Common::TripleEase skinScale;
    // Seconds.
    float openClipTime = 0.75f;
    // The fraction of the opening at which the haptic feedback plays.
    float feedbackMark = 0.7f;
    Audio::SFXSettings sfxSettings;

    float FeedbackTime() const { return openClipTime * feedbackMark; }

    static void DeclareFields(Kestrel::Engine::FieldList<TileAnimationSettings>& fields) {
        fields.Add("buildingZoneScale", &TileAnimationSettings::buildingZoneScale)
            .Add("decorationsScale", &TileAnimationSettings::decorationsScale)
            .Add("skinScale", &TileAnimationSettings::skinScale)
            .Add("openClipTime", &TileAnimationSettings::openClipTime)
            .Add("feedbackMark", &TileAnimationSettings::feedbackMark)
            .Add("sfxSettings", &TileAnimationSettings::sfxSettings);
    }
};

}  // namespace Cobbleton::Stages
