#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/models/BaseSettings.h"
#include "home/components/HomeLocationTransitionLockType.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/scenes/AssetReference.h"
#include "world/conditions/IConditionData.h"

namespace Cobbleton::Home {

// One lock type as authored: its hint and, when overriding, its own delay (seconds).
struct EditorLockData {
    void ReadJson(const Kestrel::Json::Reader& reader);

    HomeLocationTransitionLockType type = HomeLocationTransitionLockType::MissingPlayer;
    Kestrel::Engine::LocalizedString hint;
    bool overrideDelay = false;
    float delay = 0;
};

// A lock type's hint, how long it lingers after its cause ends (seconds) and its priority (lower
// first: its place in the authored list).
struct LockData {
    Kestrel::Engine::LocalizedString hint;
    float delay = 0;
    std::int32_t priority = 0;
};

class UnlockSettings {
public:
    using LockTable = std::map<HomeLocationTransitionLockType, Home::LockData>;

    void ReadJson(const Kestrel::Json::Reader& reader);

    // Built from editorLockData on the first read and kept. A type listed twice is a data error:
    // the read throws, naming the type, and the table stays unbuilt.
    const LockTable& LockData() const;

    // The delay of every lock type that does not override it.
    float duration = 0;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> conditions;
    std::vector<EditorLockData> editorLockData;

private:
    mutable std::optional<LockTable> lockData;
};

// "HomeSettings": the travel locks, the construction look of carriage skins, and the hint shown
// when the home has no workshop to open.
class HomeSettings final : public App::BaseSettings {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    UnlockSettings unlock;
    Kestrel::Engine::AssetReference repairCarriageMaterial;
    Kestrel::Engine::LocalizedString unavailableHint;
};

}  // namespace Cobbleton::Home
