#pragma once

#include <type_traits>

#include "platform/engine/injection/InstallerBehaviour.h"
#include "stages/StageModel.h"

namespace Cobbleton::Stages {

// The base of a stage scene's installer (TView: the scene's root view; TModel: the stage's model):
// the stage's lifecycle, created at once so that it holds the stage token of this stage; the
// template factory; and the model, from a private sub-container (with a kernel of its own, so the
// model is disposed with the stage) that binds the root view found in the scene, the model, and
// what the concrete installer adds (InstallSubContainer), among it the stage's system group.
// Defined for the home and the exploration stage (BaseStageInstaller.cpp).
template <class TView, class TModel>
class BaseStageInstaller : public Kestrel::Engine::InstallerBehaviour {
    static_assert(std::is_base_of_v<StageModel, TModel>, "a stage installer binds a stage model");

public:
    void InstallBindings(Kestrel::Di::Container& c) override;

protected:
    virtual void InstallSubContainer(Kestrel::Di::Container& subContainer) = 0;

private:
    void BindModel(Kestrel::Di::Container& sub);
};

}  // namespace Cobbleton::Stages
