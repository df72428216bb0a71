/*
 * Reads feedback cues from data files and scene fields, and maps feedback actions to names and
 * back. Both routes take an action through TryParseFeedbackActionType, so they accept the same
 * names and numbers. A cue in a data file also turns its settings key into a loaded cue, which
 * needs a running engine with editor data.
 */
#include "audio/feedback/UnitFeedback.h"

#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

#include "core/assets/DataAssetFields.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Audio {

namespace {

// Indexed by the enum's number, so the order must follow FeedbackActionType. A new action needs
// its name here and a higher FeedbackActionTypeCount; a name left out would become an empty string
// that matches empty input.
constexpr std::array<std::string_view, FeedbackActionTypeCount> Names{
    "PressButton", "Gather", "InputItem", "OutputItem", "Build", "Upgrade", "BuildTile", "Attack", "Damage",
    "Quest", "OpenChest", "LuckyAttack", "Rescue", "PickupItem", "CarryItemPickup", "CarryItemDrop",
    "CarryItemPlace"};

// Takes a signed number so that a negative value is refused before it is cast to an index.
bool InRange(long long number) {
    return number >= 0 && number < static_cast<long long>(FeedbackActionTypeCount);
}

}  // namespace

std::string_view FeedbackActionTypeName(FeedbackActionType type) {
    const auto index = static_cast<long long>(type);
    return InRange(index) ? Names[static_cast<std::size_t>(index)] : std::string_view("?");
}

// Names are tried first, then a whole decimal number: "Attack" and "7" both give Attack, while
// "7a", "17" and an empty text give false. On failure the type keeps its old value.
bool TryParseFeedbackActionType(std::string_view name, FeedbackActionType& type) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            type = static_cast<FeedbackActionType>(i);
            return true;
        }
    }
    long long number = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || !InRange(number)) {
        return false;
    }
    type = static_cast<FeedbackActionType>(number);
    return true;
}

void AudioFeedback::Cue::DeclareFields(Kestrel::Engine::FieldList<Cue>& fields) {
    fields.Add("sfx", &Cue::sfx).Add("state", &Cue::state).Add("actionType", &Cue::actionType);
}

void AudioFeedback::Cue::ReadJson(const Kestrel::Json::Reader& reader) {
    if (const auto* action = reader.Find("actionType")) {
        // A node that is neither a string nor an integer becomes an empty text, which no action
        // matches, so it ends in the same failure as an unknown name.
        const std::string text = action->is_string() ? action->get<std::string>()
                                 : action->is_number_integer() ? std::to_string(action->get<long long>())
                                                               : std::string();
        if (!TryParseFeedbackActionType(text, actionType)) {
            reader.Member("actionType", *action).Fail("not a feedback action");
        }
    }
    // A state that is missing or not an object is passed over, and the cue keeps the state it had.
    if (const auto* stateNode = reader.Find("state"); stateNode != nullptr && stateNode->is_object()) {
        const auto stateReader = reader.Member("state", *stateNode);
        stateReader("forcePlayback", state.forcePlayback);
        stateReader("shouldOverridePlaybackSettings", state.shouldOverridePlaybackSettings);
        stateReader("overridePlaybackSettings", state.overridePlaybackSettings);
    }
    reader("sfx", sfxKey);
    // Dropped before the early returns below, so reading into a used cue can't leave the former
    // sound beside a new key.
    sfx.reset();
    if (sfxKey.empty()) {
        return;
    }
    // The models are read before any scene: the cue comes from the pack's settings, as scenes name it.
    auto* runtime = Kestrel::Engine::Runtime::TryCurrent();
    // Without a runtime, or with editor data that can't load settings, the source is null and the
    // cue stays silent with its key kept; that is not reported as a failure.
    auto* source = runtime != nullptr ? dynamic_cast<Kestrel::IDataAssetSource*>(runtime->GetAssets().EditorData())
                                      : nullptr;
    if (source == nullptr) {
        return;
    }
    // The cast gives null both for no asset and for an asset of another type, so one check covers
    // the two.
    sfx = std::dynamic_pointer_cast<SfxCue>(source->LoadSettings(sfxKey));
    if (!sfx) {
        reader.Fail("\"" + sfxKey + "\" is not a sound-effect cue");
    }
}

void AudioFeedback::DeclareFields(Kestrel::Engine::FieldList<AudioFeedback>& fields) {
    fields.Add("feedbacks", &AudioFeedback::feedbacks);
}

void AudioFeedback::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("feedbacks", feedbacks);
}

void PlayerAudioFeedbackSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseSettings::ReadJson(reader);
    reader("defaultFeedback", defaultFeedback);
}

}  // namespace Cobbleton::Audio

namespace Kestrel::Engine {

void FieldCodec<Cobbleton::Audio::FeedbackActionType>::Read(const FieldValue& value,
                                                             Cobbleton::Audio::FeedbackActionType& out) {
    const std::string text = value.IsString() ? value.AsString() : std::to_string(value.AsInt());
    if (!Cobbleton::Audio::TryParseFeedbackActionType(text, out)) {
        value.Fail("unknown FeedbackActionType value \"" + text + "\"");
    }
}

}  // namespace Kestrel::Engine
