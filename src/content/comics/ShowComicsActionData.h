#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"
#include "content/comics/ComicsData.h"
#include "platform/engine/scenes/AssetReference.h"
#include "world/actions/IAction.h"

namespace Cobbleton::Content {

// A comic: its content object, its music (may be none) and its number of steps. Id = asset name.
class ComicsDataModel : public App::BaseDataModel {
public:
    // "comicsRef", "musicCueRef" (null for none), "totalSteps".
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::AssetReference comicsRef;
    Kestrel::Engine::AssetReference musicCueRef;
    int totalSteps = 0;
};

// "ShowComicsActionData": shows a comic (nobody waits for it, unless an awaiter plays it).
class ShowComicsActionData final : public Ecs::Actions::IActionData {
public:
    ShowComicsActionData() { type = "ShowComicsActionData"; }

    // Loads the content and the music cue (none for an empty key); fails when the model is not
    // bound or its content does not load.
    Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
        Kestrel::CancellationToken token) const override;
    // "comicsModel" (a model id), "shouldFadeOut".
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool IsValid() const { return comicsModel.IsSet(); }

    App::ModelLink<ComicsDataModel> comicsModel;
    bool shouldFadeOut = true;
};

// Requests its comic: a new entity with a ComicsComponent. The entity it is given is not used.
class ShowComicsAction final : public Ecs::Actions::IAction {
public:
    ShowComicsAction(std::string comicsId, ComicsData comicsData, bool shouldFadeOut);

    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;

    const std::string& ComicsId() const { return comicsId; }
    const ComicsData& Data() const { return comicsData; }
    bool ShouldFadeOut() const { return shouldFadeOut; }

private:
    std::string comicsId;
    ComicsData comicsData;
    bool shouldFadeOut;
};

// A model's show-comics field: null or absent for none; the record may leave its "type" out (the
// field's kind is known), but a record of another kind fails the read.
void ReadShowComicsField(const Kestrel::Json::Reader& reader, std::string_view name,
                         std::shared_ptr<ShowComicsActionData>& data);

// Registers the action data by name (idempotent); before any model loads.
void RegisterShowComicsAction();

}  // namespace Cobbleton::Content
