#pragma once

#include <memory>

#include "audio/AudioCueSource.h"
#include "buildings/construction/ConstructionSettings.h"
#include "content/comics/ShowComicsActionData.h"
#include "core/assets/DataAssetFields.h"
#include "world/common/ProcessorComponent.h"

namespace Cobbleton::Stages {

// A tile's editor record.
struct TileSettings {
    Buildings::ConstructionSettings construction;
    // The comic shown on the tile's first animated opening; none for no comic.
    std::shared_ptr<Content::ShowComicsActionData> comicsData;

    bool HasCost() const { return construction.HasCost(); }
    bool IsUnlocked() const { return !HasCost() && construction.isUnlocked; }

    // "construction", "comicsData" (a "ShowComicsActionData" record or null).
    static void DeclareFields(Kestrel::Engine::FieldList<TileSettings>& fields) {
        fields.Add("construction", &TileSettings::construction).Add("comicsData", &TileSettings::comicsData);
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
