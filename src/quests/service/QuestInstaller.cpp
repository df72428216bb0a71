/*
 * Wires the quest services into the container and registers the installers as scene components.
 * The service and its model factory live in a sub-container, while the event handler and the state
 * repository are bound in the outer one.
 */
#include "quests/service/QuestInstaller.h"

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "core/assets/IAssetLoader.h"
#include "core/storage/IDataStorage.h"
#include "platform/di/Container.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/service/HintSettingsInstaller.h"
#include "quests/service/QuestModelFactory.h"
#include "quests/service/QuestService.h"
#include "quests/state/QuestDataStateRepository.h"
#include "quests/trackers/IProgressTrackerFactory.h"
#include "ui/hud/HUDInventoryDelayService.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Quest {

void QuestInstaller::InstallBindings(Kestrel::Di::Container& c) {
    const std::shared_ptr<Kestrel::Di::Container> sub = c.CreateSubContainerWithKernel();
    sub->Bind<QuestModelFactory>().AsSingle();
    sub->BindInterfacesAndSelfTo<QuestService>().AsSingle();
    // Only the interface is exposed here; QuestModelFactory and the concrete QuestService are
    // bound in the sub-container alone.
    c.Bind<IQuestService>().FromSubContainerResolve(sub).AsSingle();
    c.Bind<QuestEventHandler>().AsSingle();
    // Bound by interfaces only, so users ask for the repository's interface and not for the class.
    c.BindInterfacesTo<QuestDataStateRepository>().AsSingle();
}

// An installer added to this module needs its own line here, with the name it is registered under.
void RegisterQuestComponents() {
    Kestrel::Engine::RegisterComponent<QuestInstaller>("QuestInstaller");
    Kestrel::Engine::RegisterComponent<HintSettingsInstaller>("HintSettingsInstaller");
}

}  // namespace Cobbleton::Quest
