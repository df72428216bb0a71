/*
 * Binds the comics scene controller and the awaiter factory, one instance each, with the factory
 * resolved from a sub-container of its own.
 */
#include "content/comics/ComicsInstaller.h"

#include "content/comics/ComicsAwaiter.h"
#include "content/comics/ComicsSceneController.h"
#include "world/ICobbleWorld.h"
#include "world/actions/ActionsFactory.h"

namespace Cobbleton::Content {

void ComicsInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<ComicsSceneController>().AsSingle();
    c.Bind<ComicsAwaiter::IFactory>()
        .FromSubContainerResolve()
        .ByMethod([](Kestrel::Di::Container& sub) {
            sub.Bind<ComicsAwaiter::IFactory>().To<ComicsAwaiter::Factory>().AsSingle();
            // Bound in the sub-container, beside the awaiter factory, not on `c`.
            sub.Bind<Ecs::Actions::ActionsFactory>().AsSingle();
        })
        .AsSingle();
}

}  // namespace Cobbleton::Content
