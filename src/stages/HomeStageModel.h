#pragma once

#include <memory>

#include "platform/engine/objects/Component.h"
#include "stages/StageModel.h"

namespace Cobbleton::Stages {

class HomeStageModel final : public StageModel {
protected:
    // The home's state is made on its first visit, reported then as the location opened.
    void EnsureStageState() override;
};

// The home scene's root view.
class HomeStageView final : public Kestrel::Engine::Component, public IStageModelProvider {
public:
    void Construct(std::shared_ptr<HomeStageModel> model) { this->model = std::move(model); }
    std::shared_ptr<StageModel> Model() const override { return model; }

private:
    std::shared_ptr<HomeStageModel> model;
};

}  // namespace Cobbleton::Stages
