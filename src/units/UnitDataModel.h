#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "app/models/BaseDataState.h"
#include "platform/engine/scenes/AssetReference.h"
#include "units/stats/Stats.h"

namespace Cobbleton::Combat {
class IModificationData;
}

namespace Cobbleton::Units {

class UnitFsmState;

// One level of a unit model: its id, base stats and the modifications a unit of the level gets
// ("modifications", each told apart by its "type"; a kind not registered fails the read).
class Level {
public:
    virtual ~Level() = default;

    std::string id;
    Stats stats;
    std::vector<std::shared_ptr<Combat::IModificationData>> modifications;

    virtual void ReadJson(const Kestrel::Json::Reader& reader);
};

// The base of the player's and the enemies' data models.
class UnitDataModel : public App::BaseDataModel {
public:
    // The root state of the unit's state machine.
    virtual std::shared_ptr<UnitFsmState> State() const = 0;
    virtual std::vector<const Level*> Levels() const = 0;
    // Keys of the unit's object templates, each carrying a UnitProvider.
    virtual std::vector<Kestrel::Engine::AssetReference> UnitPrefabs() const = 0;
};

// The editor's initial state of a unit.
class UnitDataState : public App::BaseDataState {
public:
    int level = 0;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// A template key as editor data holds it: the key text, or null for none.
void ReadAssetReference(const Kestrel::Json::Reader& reader, std::string_view name,
                        Kestrel::Engine::AssetReference& reference);

}  // namespace Cobbleton::Units
