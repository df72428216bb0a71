#pragma once

#include "content/comics/ComicsSceneController.h"
#include "content/comics/UnavailableComics.h"
#include "platform/di/Container.h"

namespace Cobbleton::Content {

// No comics scene is ever loaded until the comics are built.
class NoComicsSceneController final : public ComicsSceneController {
public:
    void UnloadScene() override {}
};

// The comics flow, as far as it exists: a scene controller with nothing to unload and an awaiter
// factory that makes no comics.
class ComicsInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& c) override {
        c.Bind<ComicsSceneController>().To<NoComicsSceneController>().AsSingle();
        c.Bind<ComicsAwaiter::IFactory>().To<UnavailableComicsAwaiterFactory>().AsSingle();
    }
};

}  // namespace Cobbleton::Content
