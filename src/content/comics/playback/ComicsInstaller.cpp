#include "content/comics/ComicsInstaller.h"

#include "content/comics/ComicsAwaiter.h"
#include "content/comics/ComicsSceneController.h"
#include "world/ICobbleWorld.h"
#include "world/actions/ActionsFactory.h"

namespace Cobbleton::Content {

namespace {

// No comics scene is loaded until the comics' playback is bound.
class NoComicsSceneController final : public ComicsSceneController {
public:
    void UnloadScene() override {}
};

}  // namespace

void ComicsInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<ComicsSceneController>().To<NoComicsSceneController>().AsSingle();
    c.Bind<ComicsAwaiter::IFactory>()
        .FromSubContainerResolve()
        .ByMethod([](Kestrel::Di::Container& sub) {
            sub.Bind<ComicsAwaiter::IFactory>().To<ComicsAwaiter::Factory>().AsSingle();
            sub.Bind<Ecs::Actions::ActionsFactory>().AsSingle();
        })
        .AsSingle();
}

}  // namespace Cobbleton::Content
