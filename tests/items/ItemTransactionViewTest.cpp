/*
 * Follows the visual side of one transfer, from taking a skin out of a pool to giving it back. The
 * view system reacts in the late phase to start and complete markers on the transfer entity, which
 * the test sets by hand. On start it adds a transition between the transforms of the two storages,
 * and on completion it removes that and returns the skin. The start marker has to be gone before
 * the second pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/components/ItemTemplate.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "items/transactions/ItemTransactionSystems.h"
#include "items/transactions/ResourceSkinPoolManager.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "world/transition/TransitionAnimation.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;

// Hands out one skin per template and records what comes back.
class RecordingSkinPool final : public ResourceSkinPoolManager {
public:
    RecordingSkinPool() : ResourceSkinPoolManager(nullptr, {}, nullptr) {}
    // The same skin goes out whatever the key, so skin must be set before the first pass; the keys
    // are kept to show which prefab was asked for.
    std::shared_ptr<Transform> GetElement(Transform* key) override {
        asked.push_back(key);
        return skin;
    }
    void ReturnElement(const std::shared_ptr<Transform>& instance, Transform* key) override {
        // Raw pointers are enough, since the tests compare identity only and the pool itself keeps
        // the skin alive.
        returned.push_back(instance.get());
        returnedKeys.push_back(key);
    }

    std::shared_ptr<Transform> skin;
    std::vector<Transform*> asked;
    std::vector<Transform*> returned;
    std::vector<Transform*> returnedKeys;
};

// Shares the ownership the transform already has instead of starting a second count on it, so the
// object must already be owned by a shared pointer.
std::shared_ptr<Transform> TransformOf(GameObject& object) {
    return std::static_pointer_cast<Transform>(object.GetTransform().shared_from_this());
}

TEST(ItemTransactionViewTest, AFlightTakesASkinFromGiverToReceiverAndGivesItBackReset) {
    // Declared first so that the engine outlives the world and the objects created below.
    Kestrel::Testing::EngineHarness harness;
    Testing::ItemWorld items;
    auto pool = std::make_shared<RecordingSkinPool>();
    auto prefab = TransformOf(GameObject::Create("RES_WOOD"));
    pool->skin = TransformOf(GameObject::Create("Skin"));
    auto from = TransformOf(GameObject::Create("Chest"));
    auto to = TransformOf(GameObject::Create("Market"));
    from->SetPosition({1, 0, 0});
    to->SetPosition({5, 0, 2});
    auto system = std::make_shared<ItemTransactionViewSystem>(pool, std::make_shared<ItemTransactionSettings>());
    items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage).Late(system).Build());
    items.Frame();

    auto& world = *items.world;
    const Entity wood = items.Template("RES_WOOD");
    // The template stores the game object, whereas the pool is keyed by that object's transform.
    world.GetStash<ItemTemplate>().Get(wood).prefab =
        std::static_pointer_cast<GameObject>(prefab->GetGameObject().shared_from_this());
    const Entity giver = world.CreateEntity();
    // Each storage is tied to a transform, and that is where the flight gets its ends: (1, 0, 0)
    // for the giver and (5, 0, 2) for the receiver.
    world.GetStash<ItemStorage>().Set(giver, ItemStorage::Create(from.get()));
    const Entity receiver = world.CreateEntity();
    world.GetStash<ItemStorage>().Set(receiver, ItemStorage::Create(to.get()));
    const Entity transfer = world.CreateEntity();
    world.GetStash<ItemTransaction>().Set(transfer, ItemTransaction{TransactionId::New(), giver, receiver, {wood, 2}});
    world.GetStash<ItemTransactionStartFrame>().Set(transfer, {});
    // Runs the late phase alone, the one the view system is installed in.
    world.LateUpdate(0.02f);

    ASSERT_EQ(pool->asked, (std::vector<Transform*>{prefab.get()}));
    const auto& transition = world.GetStash<Ecs::Transition::TransitionAnimation>().Get(transfer);
    EXPECT_EQ(transition.startPosition, from->Position());
    EXPECT_EQ(transition.endPosition, to->Position());
    // The end position is a snapshot, while the anchor points at the receiver's transform itself.
    EXPECT_EQ(world.GetStash<Ecs::Transition::AnchorFollowTransition>().Get(transfer).anchor.Get(), to.get());

    // No system in this group clears the marker; left in place, it would still announce a start in
    // the next pass.
    world.GetStash<ItemTransactionStartFrame>().Remove(transfer);
    // An odd scale makes the reset visible, as a skin that was already at one would pass without
    // it.
    pool->skin->SetLocalScale({3, 3, 3});
    world.GetStash<ItemTransactionCompleteFrame>().Set(transfer, {});
    world.LateUpdate(0.02f);
    EXPECT_EQ(pool->returned, (std::vector<Transform*>{pool->skin.get()}));
    // The skin goes back under the key it was taken with, so the pool can file it with the right
    // prefab.
    EXPECT_EQ(pool->returnedKeys, (std::vector<Transform*>{prefab.get()}));
    EXPECT_EQ(pool->skin->LocalScale(), Kestrel::Engine::Vector3::One());
    EXPECT_FALSE(world.GetStash<Ecs::Transition::TransitionAnimation>().Has(transfer));
    EXPECT_FALSE(world.GetStash<Ecs::Transition::AnchorFollowTransition>().Has(transfer));
    items.cobble->PopSystems();
}

}  // namespace
}  // namespace Cobbleton::Items
