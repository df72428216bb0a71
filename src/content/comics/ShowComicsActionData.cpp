/*
 * Turns a comic's data into an action that can be run later, loading everything the comic needs
 * ahead of time. CreateAsync resolves the model, loads the content and then the optional music,
 * and packs both into a ShowComicsAction. Running that action does no loading: it puts a
 * ComicsComponent on a new entity, which serves as the request to show the comic. The remaining
 * functions read the model and the action data from JSON and register the action data under its
 * type name.
 */
#include "content/comics/ShowComicsActionData.h"

#include <fmt/format.h>

#include "audio/IMusicPlayer.h"
#include "content/comics/ComicsComponent.h"
#include "core/assets/IAssetLoader.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"
#include "world/actions/ActionDataTypes.h"

namespace Cobbleton::Content {

void ComicsDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    Kestrel::Engine::ReadReference(reader, "comicsRef", comicsRef);
    Kestrel::Engine::ReadReference(reader, "musicCueRef", musicCueRef);
    reader("totalSteps", totalSteps);
}

Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> ShowComicsActionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
    Kestrel::CancellationToken token) const {
    // Copied before the first wait: the data may change or go while the loads run.
    const std::shared_ptr<ComicsDataModel> model = comicsModel.Get();
    const bool fadeOut = shouldFadeOut;
    // Thrown inside the coroutine, this failure reaches the caller through the returned task,
    // before any asset is requested.
    if (!model) {
        throw Kestrel::ArgumentException(
            fmt::format("ShowComicsAction: the comics \"{}\" is not a loaded model", comicsModel.Id()));
    }
    if (!assetLoader) {
        throw Kestrel::ArgumentException("ShowComicsAction: no asset loader");
    }
    ComicsData data;
    data.comicsRef = model->comicsRef.RuntimeKey();
    data.totalSteps = model->totalSteps;
    // The local shared pointer keeps the model alive across this wait, so its music key and id can
    // still be read afterwards.
    data.comicsContentPrefab = co_await assetLoader->LoadAsync<Kestrel::Engine::GameObject>(data.comicsRef, token);
    if (!data.comicsContentPrefab) {
        throw Kestrel::ArgumentException(
            fmt::format("ShowComicsAction: the comics \"{}\" has no content \"{}\"", model->Id(), data.comicsRef));
    }
    // Music is optional: without a valid key the cue stays null, and a cue that loads as null is
    // accepted too, unlike the content above.
    if (model->musicCueRef.RuntimeKeyIsValid()) {
        data.musicCueRef = model->musicCueRef.RuntimeKey();
        data.musicCue = co_await assetLoader->LoadAsync<Audio::MusicCue>(data.musicCueRef, token);
    }
    co_return std::make_shared<ShowComicsAction>(model->Id(), std::move(data), fadeOut);
}

void ShowComicsActionData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("comicsModel", comicsModel);
    reader("shouldFadeOut", shouldFadeOut);
}

ShowComicsAction::ShowComicsAction(std::string comicsId, ComicsData comicsData, bool shouldFadeOut)
    : comicsId(std::move(comicsId)), comicsData(std::move(comicsData)), shouldFadeOut(shouldFadeOut) {}

void ShowComicsAction::DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity) {
    const Kestrel::Ecs::Entity request = world.CreateEntity();
    // The data is copied, not moved out, so the same action can run again and make another
    // request. The final 0 is completedStepIndex: nothing completed yet.
    world.GetStash<ComicsComponent>().Set(request, ComicsComponent{comicsId, comicsData, shouldFadeOut, 0});
}

void ReadShowComicsField(const Kestrel::Json::Reader& reader, std::string_view name,
                         std::shared_ptr<ShowComicsActionData>& data) {
    const Kestrel::Json::OrderedJson* member = reader.Find(name);
    if (member == nullptr || member->is_null()) {
        // Clearing the pointer keeps a record from an earlier read from surviving a field that is
        // now null or absent.
        data.reset();
        return;
    }
    const Kestrel::Json::Reader field = reader.Member(name, *member);
    if (const Kestrel::Json::OrderedJson* kind = field.Find("type");
        kind != nullptr && !kind->is_null() && *kind != "ShowComicsActionData") {
        field.Fail("Expected a ShowComicsActionData record");
    }
    // Filled as a separate object and assigned last, so a read that throws leaves the caller's
    // previous record untouched.
    auto read = std::make_shared<ShowComicsActionData>();
    field.Populate(*read);
    // Populate reads "type" as well, and the record may hold null there, so the name is set again
    // afterwards.
    read->type = "ShowComicsActionData";
    data = std::move(read);
}

void RegisterShowComicsAction() {
    Ecs::Actions::ActionDataTypes::Register<ShowComicsActionData>("ShowComicsActionData");
}

}  // namespace Cobbleton::Content
