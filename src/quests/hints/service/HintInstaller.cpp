/*
 * Wires the hint objects into the stage's container. The service, locker and highlighter live in a
 * sub-container, and the outer container resolves them from there, while the arrow pool and the
 * factory are bound outside. A separate function registers the two scene components.
 */
#include "quests/hints/service/HintInstaller.h"

#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "camera/IGameCameraController.h"
#include "core/DoorKeeper.h"
#include "core/IInputLocker.h"
#include "quests/IQuestService.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IPopupMessage.h"
#include "quests/hints/service/HintFactory.h"
#include "quests/hints/service/HintService.h"
#include "quests/hints/service/WorldTargetHighlighter.h"
#include "stages/CurrentStageProvider.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "ui/WindowManager.h"
#include "ui/routing/IRouterManager.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Quest {

void HintInstaller::DeclareFields(Kestrel::Engine::FieldList<HintInstaller>& fields) {
    fields.Add("hintArrow", &HintInstaller::hintArrow);
}

void HintInstaller::InstallBindings(Kestrel::Di::Container& c) {
    HintArrow* arrowTemplate = hintArrow.Get();
    // Checked before the first binding, so a missing template leaves the container untouched.
    if (arrowTemplate == nullptr) {
        throw Kestrel::InvalidOperationException(Name() + ": hintArrow is not set");
    }
    auto sub = c.CreateSubContainerWithKernel();
    sub->BindInterfacesAndSelfTo<HintLocker, Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>().AsSingle();
    sub->BindInterfacesAndSelfTo<WorldTargetHighlighter, Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>()
        .AsSingle();
    sub->BindInterfacesAndSelfTo<HintService, IHintService, Kestrel::ILockable>().AsSingle();

    // These forward to the sub-container instead of binding the types again, so code outside
    // shares the instances that the kernel initializes and disposes.
    c.Bind<IHintService>().FromSubContainerResolve(sub).AsCached();
    c.Bind<HintLocker>().FromSubContainerResolve(sub).AsCached();
    c.Bind<WorldTargetHighlighter>().FromSubContainerResolve(sub).AsCached();
    c.BindMemoryPool<HintArrow::Pool>()
        .WithInitialSize(HintArrow::Pool::initCount)
        .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(arrowTemplate->GetGameObject()))
        .UnderTransformGroup(ArrowPoolGroup);
    // An arrow resolved directly is spawned past the pool's two named slots, so it is neither the
    // manual nor the permanent one.
    c.Bind<HintArrow>()
        .FromMethod([](Kestrel::Di::InjectContext& context) { return context.Resolve<HintArrow::Pool>()->Spawn(); })
        .AsSingle();
    c.Bind<IHintFactory>().To<HintFactory>().AsSingle();
}

void RegisterHintComponents() {
    // Scene data refers to components by these strings, so renaming one breaks the scenes that use
    // it.
    Kestrel::Engine::RegisterComponent<HintInstaller>("HintInstaller");
    Kestrel::Engine::RegisterComponent<HintArrow>("HintArrow");
}

}  // namespace Cobbleton::Quest
