/*
 * Binds the loaders for counted items, item templates, navigators and treasures. The item template
 * loader sits in a sub-container together with its delegates, which keeps the delegates out of the
 * outer container's bindings.
 */
#include "stages/loaders/LoaderInstaller.h"

#include "content/treasure/TreasureLoaders.h"
#include "items/carry/CarryItem.h"
#include "items/equipment/EquipmentLoaderDelegate.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/loaders/ResourceLoaderDelegate.h"
#include "items/tools/ToolLoaderDelegate.h"
#include "platform/di/Container.h"
#include "stages/spawn/CountedItemLoader.h"

namespace Cobbleton::Stages {

void LoaderInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.Bind<CountedItemLoader>().AsSingle();
    c.Bind<Items::ItemTemplateLoader>()
        .FromSubContainerResolve()
        .ByMethod([](Kestrel::Di::Container& sub) {
            // The outer binding resolves this same type from the sub-container, so the loader has
            // to be bound here as well, next to the delegates it works with.
            sub.Bind<Items::ItemTemplateLoader>().AsSingle();
            // The carried-goods, equipment and tool delegates join here, in this order.
            sub.Bind<Items::IItemLoaderDelegate>().To<Items::ResourceLoaderDelegate>().AsSingle();
            sub.Bind<Items::IItemLoaderDelegate>().To<Items::CarryItemLoaderDelegate>().AsSingle();
            sub.Bind<Items::IItemLoaderDelegate>().To<Items::EquipmentLoaderDelegate>().AsSingle();
            sub.Bind<Items::IItemLoaderDelegate>().To<Items::ToolLoaderDelegate>().AsSingle();
        })
        .AsSingle();
    c.Bind<Content::NavigatorTemplateLoader>().AsSingle();
    c.Bind<Content::TreasureTemplateLoader>().AsSingle();
}

}  // namespace Cobbleton::Stages
