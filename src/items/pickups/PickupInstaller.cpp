/*
 * Sets up a stage's pickup pools in its container, so that PickupFactory can be given its pool and
 * skin source. The pickup prefab is required and stops the setup when missing, while the resource
 * view pool is left out if its prefab is not set. The skin pool is made by a deferred lambda, and
 * the pickup pool is wrapped in an adapter so the factory sees just Spawn and Despawn.
 */
#include "items/pickups/PickupInstaller.h"

#include <memory>

#include "items/pickups/PickupFactory.h"
#include "items/pickups/PickupProvider.h"
#include "items/transactions/ResourceSkinPoolManager.h"
#include "items/views/ResourceAnimationView.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Items {

namespace {

using Kestrel::Engine::EngineObjectModel;

// The factory's view of the pickup pool.
class PooledPickups final : public PickupFactory::IPickupPool {
public:
    explicit PooledPickups(std::shared_ptr<PickupProvider::Pool> pool) : pool(std::move(pool)) {}
    std::shared_ptr<PickupProvider> Spawn() override { return pool->Spawn(); }
    void Despawn(const std::shared_ptr<PickupProvider>& provider) override { pool->Despawn(provider); }

private:
    std::shared_ptr<PickupProvider::Pool> pool;
};

}  // namespace

void PickupInstaller::DeclareFields(Kestrel::Engine::FieldList<PickupInstaller>& fields) {
    fields.Add("pickupPrefab", &PickupInstaller::pickupPrefab)
        .Add("resourceViewPrefab", &PickupInstaller::resourceViewPrefab)
        .Add("skinPoolInitialSize", &PickupInstaller::skinPoolInitialSize)
        .Add("skinPoolMaxSize", &PickupInstaller::skinPoolMaxSize);
}

void PickupInstaller::InstallBindings(Kestrel::Di::Container& c) {
    PickupProvider* pickup = pickupPrefab.Get();
    ResourceAnimationView* view = resourceViewPrefab.Get();
    if (pickup == nullptr) {
        throw Kestrel::InvalidOperationException("PickupInstaller: pickupPrefab is not set");
    }
    const Kestrel::Di::ObjectPtr root = EngineObjectModel::ObjectPtrOf(GetGameObject());
    c.BindMemoryPool<PickupProvider::Pool>()
        .WithInitialSize(5)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(pickup->GetGameObject()))
        .UnderTransform(root);
    if (view != nullptr) {
        c.BindMemoryPool<ResourceAnimationView::Pool>()
            .WithInitialSize(5)
            .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(view->GetGameObject()))
            .UnderTransform(root);
    }
    // Copied into the lambda by value, since it may run after this method has returned.
    const Kestrel::Di::MemoryPoolSettings skinSettings{skinPoolInitialSize, skinPoolMaxSize};
    // A raw pointer, so this object has to be alive when the skin pool is built and as long as the
    // pool uses it as root.
    Kestrel::Engine::Transform* skinRoot = &GetTransform();
    c.Bind<ResourceSkinPoolManager>()
        .FromMethod([skinSettings, skinRoot](Kestrel::Di::InjectContext& context) {
            return std::make_shared<ResourceSkinPoolManager>(context.Resolve<Kestrel::Di::Instantiator>(), skinSettings,
                                                             skinRoot);
        })
        .AsSingle()
        .NonLazy();
    // PickupFactory::Create throws when it has no IPickupPool, and this binding is what supplies
    // one; a single adapter is shared by all who resolve it.
    c.Bind<PickupFactory::IPickupPool>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            return std::make_shared<PooledPickups>(context.Resolve<PickupProvider::Pool>());
        })
        .AsSingle();
}

}  // namespace Cobbleton::Items
