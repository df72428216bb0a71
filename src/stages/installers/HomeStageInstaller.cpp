/*
 * Chooses where the home stage's carriage lines come from and then installs its systems: a scene
 * template gives a prefab pool, an empty reference leaves the choice to the systems' installer.
 */
#include "stages/installers/HomeStageInstaller.h"

#include <memory>

#include "home/carriages/CarriageLinePool.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Stages {

void HomeStageInstaller::DeclareFields(Kestrel::Engine::FieldList<HomeStageInstaller>& fields) {
    fields.Add("systemSettings", &HomeStageInstaller::systemSettings).Add("carriageLine", &HomeStageInstaller::carriageLine);
}

void HomeStageInstaller::InstallSubContainer(Kestrel::Di::Container& s) {
    // Without a line template the systems' installer makes lines in code.
    if (Home::CarriageLineProvider* line = carriageLine.Get()) {
        // Three lines are made up front, and they are cloned from the template's whole game
        // object, not from the provider component alone.
        s.BindMemoryPool<Home::CarriageLineProvider::ObjectPool>()
            .WithInitialSize(3)
            .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(line->GetGameObject()))
            .UnderTransformGroup("CarriageLinesPool");
        // Must come before the install below, which binds its own line pool only if none is bound
        // yet.
        s.Bind<Home::CarriageLineProvider::Pool>().To<Home::PooledCarriageLines>().AsSingle();
    }
    // Passes a copy of the settings struct; its shared pointers still refer to the same settings
    // objects.
    s.Install<HomeWorldSystemsInstaller>(std::make_shared<HomeWorldSystemsSettings>(systemSettings));
}

}  // namespace Cobbleton::Stages
