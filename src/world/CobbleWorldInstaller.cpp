/*
 * Chooses the ECS world at install time and binds that instance, then binds CobbleWorld, which
 * receives it through its constructor.
 */
#include "world/CobbleWorldInstaller.h"

#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "world/CobbleWorld.h"
#include "world/common/oneframe/OneFramePlugin.h"

namespace Cobbleton::Ecs {

std::shared_ptr<Kestrel::Ecs::World> CobbleWorldInstaller::CreateWorld() {
    Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_shared<Kestrel::Ecs::World>("New Awesome World");
    world->SetDrivenByEngine(true);
    return world;
}

void CobbleWorldInstaller::InstallBindings(Kestrel::Di::Container& c) {
    std::shared_ptr<Kestrel::Ecs::World> world;
    if (Kestrel::Ecs::World* existing = Kestrel::Ecs::World::Default()) {
        // Adopted, not owned: whoever made the default world disposes it.
        world = std::shared_ptr<Kestrel::Ecs::World>(std::shared_ptr<Kestrel::Ecs::World>{}, existing);
    } else {
        world = CreateWorld();
    }
    // An adopted world's pointer has no owner count but is not null, so it passes the null check
    // in CobbleWorld's constructor.
    c.Bind<Kestrel::Ecs::World>().FromInstance(world).AsSingle();
    c.BindInterfacesAndSelfTo<CobbleWorld>().AsSingle();
}

}  // namespace Cobbleton::Ecs
