/*
 * Declares the view's fields to the engine by name, and hands out the model given to Construct
 * under the base type that IStageModelProvider asks for.
 */
#include "stages/exploration/ExplorationStageView.h"

#include "stages/entries/StagePointProvider.h"
#include "stages/exploration/ExplorationStageModel.h"

namespace Cobbleton::Stages {

void ExplorationStageView::DeclareFields(Kestrel::Engine::FieldList<ExplorationStageView>& fields) {
    fields.Add("tileNodes", &ExplorationStageView::tileNodes)
        .Add("startNode", &ExplorationStageView::startNode)
        .Add("tileRoot", &ExplorationStageView::tileRoot)
        .Add("spawnPoint", &ExplorationStageView::spawnPoint);
}

void ExplorationStageView::Construct(std::shared_ptr<ExplorationStageModel> model) {
    this->model = std::move(model);
}

// Null until Construct has run, since the model is injected and not among the declared fields.
std::shared_ptr<StageModel> ExplorationStageView::Model() const {
    return model;
}

Kestrel::Engine::Vector3 ExplorationStageView::RespawnPoint() const {
    return spawnPoint->GetTransform().Position();
}

}  // namespace Cobbleton::Stages
