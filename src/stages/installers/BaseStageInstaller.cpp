/*
 * Binds what a stage scene shares: its lifecycle, the prefab factory and the stage model.
 * InstallBindings registers BindModel as the callback that fills the model's sub-container, and
 * BindModel ends by handing that container to the derived installer's InstallSubContainer.
 */
#include "stages/installers/BaseStageInstaller.h"

#include "analytics/sender/IAnalyticEventsSender.h"
#include "audio/IAmbienceController.h"
#include "audio/IMusicPlayer.h"
#include "core/assets/IPrefabFactory.h"
#include "core/assets/InstantiateObjectFactory.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "quests/IQuestService.h"
#include "stages/CurrentStageProvider.h"
#include "stages/HomeStageModel.h"
#include "stages/IStageStateRepository.h"
#include "stages/StageLifecycle.h"
#include "stages/exploration/ExplorationStageModel.h"
#include "stages/exploration/ExplorationStageView.h"
#include "ui/loading/ILoadingUIController.h"
#include "world/ICobbleWorld.h"
#include "world/systems/WorldSystemGroup.h"

namespace Cobbleton::Stages {

namespace {

// The model as itself and the interfaces it lists (Interfaces), if any.
template <class TModel>
auto BindModelAndInterfaces(Kestrel::Di::Container& c) {
    // Asks whether TModel names a member type Interfaces. The branch not taken is discarded, so
    // the two return types may differ under auto.
    if constexpr (requires { typename TModel::Interfaces; }) {
        return c.BindInterfacesAndSelfTo<TModel>();
    } else {
        return c.Bind<TModel>();
    }
}

}  // namespace

template <class TView, class TModel>
void BaseStageInstaller<TView, TModel>::InstallBindings(Kestrel::Di::Container& c) {
    c.BindInterfacesTo<StageLifecycle, Kestrel::Di::IInitializable>().AsSingle().NonLazy();
    c.Bind<Kestrel::IPrefabFactory>().To<Kestrel::InstantiateObjectFactory>().AsSingle();
    // The same helper binds the model outside and inside the sub-container, so the outer contracts
    // match those resolved within.
    BindModelAndInterfaces<TModel>(c)
        .FromSubContainerResolve()
        .ByMethod([this](Kestrel::Di::Container& sub) { BindModel(sub); })
        .WithKernel()
        .AsSingle();
}

template <class TView, class TModel>
void BaseStageInstaller<TView, TModel>::BindModel(Kestrel::Di::Container& sub) {
    sub.Bind<TView>().FromComponentInHierarchy().AsSingle();
    BindModelAndInterfaces<TModel>(sub).AsSingle();
    InstallSubContainer(sub);
}

// The template's definitions are in this source, so another pair of view and model needs its own
// line here or fails to link.
template class BaseStageInstaller<HomeStageView, HomeStageModel>;
template class BaseStageInstaller<ExplorationStageView, ExplorationStageModel>;

}  // namespace Cobbleton::Stages
