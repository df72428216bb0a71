/*
 * Reads clips from JSON and keeps each clip's events sorted by time, whether they come one by one
 * or as a whole list. FromJson opens an asset's text and hands its root to Read, which also serves
 * clips nested in other files and passes their events through SetEvents.
 */
#include "platform/engine/animation/AnimationClip.h"

#include <algorithm>

#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

void AnimationClip::AddEvent(AnimationEvent event) {
    // The search finds the first later event, so an event added at a time already taken goes after
    // those there: 0.5 added to 0.25, 0.5, 1 lands at index 2.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float time, const AnimationEvent& e) { return time < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
    // The stable sort keeps events of equal time in the order they were listed.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
}

std::shared_ptr<AnimationClip> AnimationClip::Read(const FieldValue& value, std::string_view defaultName) {
    value.ExpectOnly({"name", "length", "loop", "frameRate", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = value.Has("name") ? value["name"].AsString() : std::string(defaultName);
    const float length = value["length"].AsFloat();
    // Written as a negation so that NaN fails too; length < 0 would let it through.
    if (!(length >= 0)) {
        value["length"].Fail("a clip's length cannot be negative");
    }
    clip->length_ = length;
    if (value.Has("loop")) {
        clip->loop_ = value["loop"].AsBool();
    }
    if (value.Has("frameRate")) {
        clip->frameRate_ = value["frameRate"].AsFloat();
    }
    if (value.Has("events")) {
        std::vector<AnimationEvent> events;
        value["events"].Read(events);
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].functionName.empty()) {
                value["events"][i].Fail("an event needs a function");
            }
        }
        clip->SetEvents(std::move(events));
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text, std::string_view source,
                                                       std::string_view name) {
    std::shared_ptr<AnimationClip> clip;
    ReadAssetJson(text, source, [&](const FieldValue& root) { clip = Read(root, name); });
    return clip;
}

}  // namespace Kestrel::Engine
