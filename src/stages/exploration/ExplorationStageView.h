#pragma once

#include <memory>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/StageModel.h"
#include "stages/components/TileComponents.h"

namespace Cobbleton::Stages {

class ExplorationStageModel;
class StagePointProvider;

// A tile of the stage's tile graph, as drawn on the stage's view.
struct TileNode {
    Kestrel::Engine::Ref<TileView> tile;
    // Neighbours visited when this tile is open.
    std::vector<Kestrel::Engine::Ref<TileView>> links;
    // Tiles that must all be open before this tile's zones and balloons show.
    std::vector<Kestrel::Engine::Ref<TileView>> constraints;
    // Further tiles visited when this tile is open.
    std::vector<Kestrel::Engine::Ref<TileView>> dependents;
    // Opening the tile costs a price.
    bool isLocked = false;
    bool isFree = false;

    bool IsValid() const { return static_cast<bool>(tile); }

    static void DeclareFields(Kestrel::Engine::FieldList<TileNode>& fields) {
        fields.Add("tile", &TileNode::tile)
            .Add("links", &TileNode::links)
            .Add("constraints", &TileNode::constraints)
            .Add("dependents", &TileNode::dependents)
            .Add("isLocked", &TileNode::isLocked)
            .Add("isFree", &TileNode::isFree);
    }
};

// The root view of an exploration stage scene: the stage's tile graph, its respawn point and,
// once injected, its model.
class ExplorationStageView final : public Kestrel::Engine::Component, public IStageModelProvider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ExplorationStageView>& fields);

    void Construct(std::shared_ptr<ExplorationStageModel> model);
    std::shared_ptr<StageModel> Model() const override;
    const std::shared_ptr<ExplorationStageModel>& ExplorationModel() const { return model; }

    // The spawn point's world position; NullReferenceException without one.
    Kestrel::Engine::Vector3 RespawnPoint() const;

    std::vector<TileNode> tileNodes;
    TileNode startNode;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> tileRoot;
    Kestrel::Engine::Ref<StagePointProvider> spawnPoint;

private:
    std::shared_ptr<ExplorationStageModel> model;
};

}  // namespace Cobbleton::Stages
