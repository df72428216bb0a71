#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "world/decor/BagCarousel.h"
#include "world/decor/Chicken.h"
#include "world/decor/FerrisWheelRotator.h"
#include "world/decor/Kickable.h"
#include "world/decor/Pigeon.h"
#include "world/decor/XRay.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Engine::GameObject;
using Engine::Vector3;
using Testing::PackRun;

struct DecorPackTest : ::testing::Test {
    DecorPackTest() { Testing::WriteAnEarlierRun(data); }
    Engine::Testing::TempFolder data;
};

template <class T>
T& Find() {
    T* found = GameObject::FindObjectOfType<T>();
    if (found == nullptr) {
        throw std::runtime_error("nothing of the kind in the stage");
    }
    return *found;
}

// LOC_1's decorations from the pack: the start tile's chickens, pigeon and X-ray wall answer the
// player's unit put beside them; the walk onto the neighbour opens the tiles of the crate, the wheel
// and the carousel, which then move.
TEST_F(DecorPackTest, TheStageDecorationsAnswerThePlayerAndMoveOnceTheirTilesOpen) {
    PackRun run(COBBLETON_ASSETS_DIR, data.Path());
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    run.engine.RunFrames(60);
    std::vector<Gameplay::ObjectAnimations::Chicken*> chickens;
    GameObject::FindObjectsOfType(chickens, true);
    ASSERT_EQ(chickens.size(), 2u);
    for (auto* chicken : chickens) {
        EXPECT_TRUE(chicken->agent.Get()->Enabled()) << chicken->Name();  // the start tile opened silently
    }
    auto& xray = Find<Gameplay::XRay::XRayVisibilityController>();
    EXPECT_EQ(xray.XRayValue(), 0.0f);
    Engine::Transform& player = *run.PlayerTransform();

    player.SetPosition({-2, 0, -1});  // inside the X-ray wall
    run.engine.RunFrames(40);
    EXPECT_FLOAT_EQ(xray.XRayValue(), 1.0f);

    auto& chicken = *chickens.front();
    const Vector3 before = chicken.GetTransform().Position();
    player.SetPosition(before + Vector3{-1.5f, 0, 0});
    run.engine.RunFrames(60);
    EXPECT_GT(Vector3::Distance(chicken.GetTransform().Position(), before), 0.3f);
    EXPECT_FLOAT_EQ(xray.XRayValue(), 0.0f);  // out of the wall again

    auto& pigeon = Find<Gameplay::ObjectAnimations::Pigeon>();
    EXPECT_TRUE(pigeon.pigeonCollider.Get()->Enabled());
    player.SetPosition(pigeon.GetTransform().Position() + Vector3{1.5f, 0, 0});
    run.engine.RunFrames(10);
    EXPECT_FALSE(pigeon.pigeonCollider.Get()->Enabled());  // flying off

    player.SetPosition({0, 0, 0});
    run.engine.RunFrames(5);
    ASSERT_TRUE(run.WalkOntoTheNeighbour());
    run.engine.RunFrames(180);
    ASSERT_TRUE(run.Tile("Tile_4").IsEnabled());
    auto& crate = Find<Gameplay::ObjectAnimations::Kickable>();
    EXPECT_TRUE(crate.IsWokenUp());
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.0f, 0.05f);  // resting on its tile's ground
    EXPECT_LT(Find<Gameplay::ObjectAnimations::BagsCarousel::BagCarouselController>().AvailableCount(), 3u);
    EXPECT_NE(Find<Gameplay::ObjectAnimations::FerrisWheelRotator>().wheel.Get()->LocalEulerAngles().z, 0.0f);
}

}  // namespace
}  // namespace Cobbleton
