/*
 * Checks the dependency bindings by resolving objects from a container and using them, not just by
 * looking them up. One test builds the loader's bindings by hand and loads a template through
 * them; the other runs the inventory installer and shows that the model and the container share
 * one backpack.
 */
#include <gtest/gtest.h>

#include <memory>

#include "items/ItemsTestSupport.h"
#include "items/components/InventoryModel.h"
#include "items/inventory/InventoryInstaller.h"
#include "items/inventory/InventorySettings.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/loaders/ResourceLoaderDelegate.h"
#include "platform/di/Container.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Items {
namespace {

// The loaders' bindings as the loader installer makes them: the loader and its delegates, in
// array order, in a private container.
TEST(ItemBindingsTest, TheTemplateLoaderGetsItsDelegatesFromItsPrivateContainer) {
    Testing::ItemWorld items;
    auto c = Kestrel::Di::Container::Create();
    c->Bind<Ecs::ICobbleWorld>().FromInstance(items.cobble);
    c->Bind<Ecs::Database::IRuntimeDatabase>().FromInstance(std::make_shared<Ecs::Database::MemoryRuntimeDatabase>());
    c->Bind<Kestrel::IAssetLoader>().FromInstance(std::make_shared<Testing::NullAssetLoader>());
    // The delegate is bound in the sub-container, so the outer container exposes the loader
    // without it; the outer AsSingle makes repeated resolves return the same loader.
    c->Bind<ItemTemplateLoader>()
        .FromSubContainerResolve()
        .ByMethod([](Kestrel::Di::Container& sub) {
            sub.Bind<ItemTemplateLoader>().AsSingle();
            sub.Bind<IItemLoaderDelegate>().To<ResourceLoaderDelegate>().AsSingle();
        })
        .AsSingle();

    auto loader = c->Resolve<ItemTemplateLoader>();
    EXPECT_EQ(loader, c->Resolve<ItemTemplateLoader>());
    auto model = std::make_shared<ResourceDataModel>();
    model->SetName("RES_WOOD");
    auto load = loader->LoadAsync(model, {});
    // The asset loader holds nothing back here, so the load finishes within the call and its
    // result can be read at once.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // The resource component on the loaded entity shows that the delegate was injected and ran.
    EXPECT_TRUE(items.world->GetStash<ResourceTemplate>().Has(load.Result()));
}

TEST(ItemBindingsTest, TheInventoryInstallerBindsOneModelOverItsBackpack) {
    auto c = Kestrel::Di::Container::Create();
    c->Bind<Analytics::IAnalyticEventsSender>().FromInstance(std::make_shared<Testing::QuietAnalyticEventsSender>());
    c->Bind<App::ILogger>().FromInstance(std::make_shared<Testing::QuietGameLogger>());
    InventoryInstaller installer;
    installer.inventorySettings = std::make_shared<InventorySettings>();
    c->Install(installer);

    auto model = c->Resolve<InventoryModel>();
    EXPECT_EQ(model, c->Resolve<InventoryModel>());
    // Changed after the model was resolved, so the model has to read the capacity from the shared
    // backpack each time: 3 - 0 held = 3.
    c->Resolve<BackpackModel>()->capacity = 3;
    EXPECT_EQ(model->FreeCapacity(), 3) << "the model's backpack is the bound one";
}

}  // namespace
}  // namespace Cobbleton::Items
