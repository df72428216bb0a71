#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/components/TileComponents.h"

namespace Cobbleton::Ecs::Conditions {
class IConditionData;
class IConditionSpecification;
}  // namespace Cobbleton::Ecs::Conditions

namespace Cobbleton::Stages {

class TileModel;
struct TileSettings;
struct TileState;

// A tile in the ECS world.
struct Tile {
    Kestrel::Engine::Ref<TileView> view;
    std::shared_ptr<TileModel> model;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> conditions;

    const std::string& Id() const;
};

// From the frame in which the tile's conditions were met until that frame's late serialization.
struct TilePerformedFlag {};

// The tile was built: its report (RepairCompleteFrame) goes out at the start of the next update, so
// every reader of that frame sees it.
struct TileBuiltReport {
    std::string id;
};

// The tile's condition blueprints being made.
struct TileLoadingProgress {
    std::shared_ptr<TileState> tileState;
    Kestrel::Task<std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>> loadingTask;

    bool IsDone() const { return loadingTask.IsCompleted(); }
};

// Asks for the object's TileParent to be found again from its position.
struct UpdateTileParentRequest {};

// The tile's entity: its model and conditions, held while it loads.
class TileProvider final : public Kestrel::Ecs::EntityProvider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TileProvider>& fields) {
        fields.Add("view", &TileProvider::view);
    }

    void Construct(std::shared_ptr<TileModel> model, std::shared_ptr<TileSettings> settings);

    Kestrel::Engine::Ref<TileView> view;

private:
    void Initialize() override;
    void Deinitialize() override;
    void OnTileBuilt();
    void TileCostsChanged();

    std::shared_ptr<TileModel> model;
    std::shared_ptr<TileSettings> settings;
    Kestrel::EventSubscription builtSubscription;
    Kestrel::EventSubscription costsSubscription;
};

// A placed object's tile, set in the editor.
class TileParentProvider final : public Kestrel::Ecs::EntityProvider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TileParentProvider>& fields) {
        fields.Add("id", &TileParentProvider::id);
    }
    std::string id;

private:
    void Initialize() override;
};

}  // namespace Cobbleton::Stages
