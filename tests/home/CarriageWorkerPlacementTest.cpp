/*
 * Checks how CarriageWorkerPlacement spreads worker figures over the workplaces of a carriage skin
 * and keeps their animations in step. Placement builds the scene and turns strings such as "AB"
 * into lists of figure templates, so a case reads as the list before, the list after and what is
 * shown. The shown templates change as soon as a list is set, but destroyed copies leave the scene
 * only when the engine runs a frame. Tests therefore run a frame before they look at the figures
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/LinqExtensions.h"
#include "home/reception/CarriageWorkerPlacement.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Engine::Animation;
using Kestrel::Engine::AnimationClip;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;

// A skin with workplaces, each with its own animation, and figure templates "A" to "E".
struct Placement {
    explicit Placement(int places, bool random = false) {
        GameObject& skin = GameObject::Create("Skin");
        placement = &skin.AddComponent<CarriageWorkerPlacement>();
        placement->shouldUseRandomSlot = random;
        for (int i = 0; i < places; ++i) {
            GameObject& slot = GameObject::Create("Workplace_" + std::to_string(i), &skin.GetTransform());
            auto& bench = GameObject::Create("Bench", &skin.GetTransform()).AddComponent<Animation>();
            // Automatic play is off for benches and figures, so one that is playing was started by
            // the placement.
            bench.SetPlayAutomatically(false);
            bench.SetClip(std::make_shared<AnimationClip>("Saw", 1.0f, true));
            Workplace workplace;
            workplace.inhabitantSlot = &slot.GetTransform();
            workplace.slotAnimation = &bench;
            // The workplaces share one clip object, which lets a test compare a figure's clip with
            // it by pointer.
            workplace.inhabitantClip = work;
            placement->slots.push_back(workplace);
        }
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            GameObject& figure = GameObject::Create(name);
            // A height other than zero makes it visible if the local position is lost when the
            // copy is put under its workplace.
            figure.GetTransform().SetLocalPosition({0, 0.5f, 0});
            figure.AddComponent<Animation>().SetPlayAutomatically(false);
            figures[name] = &figure;
        }
    }

    CarriageWorkerPlacement::WorkerSkins Skins(const std::string& names) {
        CarriageWorkerPlacement::WorkerSkins skins;
        for (const char name : names) {
            // A repeated letter adds the same template twice, as for two workers with one figure.
            // A letter without a template makes at() throw.
            skins.emplace_back(*figures.at(std::string(1, name)));
        }
        return skins;
    }
    void Set(const std::string& names) { placement->SetInhabitants(Skins(names)); }
    // What each workplace shows: the template's name, or "-".
    std::string Shown() const {
        std::string shown;
        for (const Workplace& slot : placement->slots) {
            // Reads the template remembered by the workplace, not the copy in the scene, so it is
            // right straight after Set, before any frame has run.
            shown += slot.IsEmpty() ? std::string("-") : slot.inhabitantSkinPrefab->Name();
        }
        return shown;
    }
    float BenchTime(std::size_t slot) { return (*placement->slots[slot].slotAnimation)["Saw"]->time; }
    // The figure standing at a workplace once the frame's destructions are done.
    GameObject* Standing(std::size_t slot) {
        Transform* place = placement->slots[slot].inhabitantSlot.Get();
        // Looks at the first child only. Before a frame has run, that may still be a copy waiting
        // to be destroyed.
        return place->ChildCount() > 0 ? &place->GetChild(0).GetGameObject() : nullptr;
    }

    // Declared first, so the engine exists before the constructor creates scene objects and is the
    // last member to be destroyed.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<AnimationClip> work = std::make_shared<AnimationClip>("Work", 1.2f, true);
    CarriageWorkerPlacement* placement = nullptr;
    std::map<std::string, GameObject*> figures;
};

TEST(CarriageWorkerPlacementTest, AFigureStandsAtItsPlaceAndPlaysTheLoopingClipWithTheWorkplace) {
    Placement skin(2);
    skin.Set("A");
    skin.engine.RunFrame();
    GameObject* figure = skin.Standing(0);
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure, skin.figures["A"]) << "a copy of the template stands there";
    EXPECT_EQ(skin.figures["A"]->GetTransform().Parent(), nullptr) << "the template stays where it is";
    EXPECT_FLOAT_EQ(figure->GetTransform().LocalPosition().y, 0.5f) << "its local placement is kept";
    Animation* animation = figure->GetComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->Clip(), skin.work);
    EXPECT_TRUE(animation->IsPlaying("Work"));
    EXPECT_TRUE(skin.placement->slots[0].slotAnimation->IsPlaying());
    EXPECT_FALSE(skin.placement->slots[1].slotAnimation->IsPlaying());
    EXPECT_EQ(skin.Standing(1), nullptr);
}

// A figure already standing keeps its place and its copy; only what changed moves.
TEST(CarriageWorkerPlacementTest, ANewListMovesOnlyTheFiguresThatChanged) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::string shown;
    };
    // Figures in both lists stay put, and newcomers then fill the gaps. From "AB" to "BC", B stays
    // in slot 1 and C takes the place A left, which shows "CB". Figures beyond the number of
    // places are not shown: "ABC" on two places gives "AB".
    const Case cases[] = {
        {"the same figures", "AB", "AB", "AB"},
        {"the same figures in another order", "AB", "BA", "AB"},
        {"one fewer", "AB", "A", "A-"},
        {"the first one dropped", "AB", "B", "-B"},
        {"a kept figure is not taken over by a new one", "AB", "BC", "CB"},
        {"two workers of one figure", "AA", "A", "A-"},
        {"none", "AB", "", "--"},
        {"more figures than places", "", "ABC", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placement skin(2);
        skin.Set(c.before);
        // This frame also moves the benches' animations past zero, without which a kept animation
        // could not be told from a rewound one.
        skin.engine.RunFrame();
        const GameObject* before[] = {skin.Standing(0), skin.Standing(1)};
        skin.Set(c.after);
        // Taken before the next frame, which would move a restarted animation on from zero and
        // hide the restart.
        const float benchTimes[] = {skin.BenchTime(0), skin.BenchTime(1)};
        skin.engine.RunFrame();
        EXPECT_EQ(skin.Shown(), c.shown);
        for (std::size_t slot = 0; slot < 2; ++slot) {
            const char shown = c.shown[slot];
            GameObject* standing = skin.Standing(slot);
            if (shown == '-') {
                EXPECT_EQ(standing, nullptr) << "slot " << slot << " is cleared";
                EXPECT_EQ(benchTimes[slot], 0) << "slot " << slot << ": its animation is rewound";
                continue;
            }
            ASSERT_NE(standing, nullptr);
            // The size check is needed because the list before may be empty or shorter than the
            // two places.
            if (slot < c.before.size() && c.before[slot] == shown) {
                EXPECT_EQ(standing, before[slot]) << "slot " << slot << " keeps its figure";
                EXPECT_GT(benchTimes[slot], 0) << "slot " << slot << ": its animation runs on";
            }
            // One child means that a replaced copy is gone and that a kept figure was not copied
            // again.
            EXPECT_EQ(skin.placement->slots[slot].inhabitantSlot->ChildCount(), 1);
        }
    }
}

TEST(CarriageWorkerPlacementTest, RandomPlacesTakeAnEmptyOneAndKeepTheFiguresStanding) {
    Kestrel::LinqExtensions::ResetRandom();
    Placement skin(4, true);
    skin.Set("A");
    // The place is random, so the test notes where A landed and checks later lists against that
    // instead of a fixed slot.
    const std::string first = skin.Shown();
    ASSERT_EQ(std::count(first.begin(), first.end(), 'A'), 1);
    skin.Set("AB");
    const std::string second = skin.Shown();
    EXPECT_EQ(second.find('A'), first.find('A')) << "A keeps its place";
    EXPECT_EQ(std::count(second.begin(), second.end(), 'B'), 1);
    skin.Set("ABCD");
    skin.engine.RunFrame();
    const std::string full = skin.Shown();
    const std::size_t dPlace = full.find('D');
    // Four figures fill the four places, so once D is dropped its place is the only one free and
    // the outcome is certain even in random mode.
    skin.Set("ABCE");
    std::string expected = full;
    expected[dPlace] = 'E';
    EXPECT_EQ(skin.Shown(), expected) << "E takes the place D left, the only one not kept";
}

TEST(CarriageWorkerPlacementTest, UpdateAnimationsPlaysTheShownOnesAndClearSlotsForgetsWithoutDestroying) {
    Placement skin(2);
    skin.Set("A");
    skin.engine.RunFrame();
    GameObject* figure = skin.Standing(0);
    ASSERT_NE(figure, nullptr);
    // Both animations are stopped by hand, so their playing afterwards can only come from
    // UpdateAnimations.
    figure->GetComponent<Animation>()->Stop();
    skin.placement->slots[0].slotAnimation->Stop();
    skin.placement->UpdateAnimations();
    EXPECT_TRUE(figure->GetComponent<Animation>()->IsPlaying("Work"));
    EXPECT_TRUE(skin.placement->slots[0].slotAnimation->IsPlaying());
    EXPECT_FALSE(skin.placement->slots[1].slotAnimation->IsPlaying()) << "an empty place stays still";

    skin.placement->ClearSlots();
    // The frame gives any pending destruction time to happen; the figure still standing afterwards
    // shows that there was none.
    skin.engine.RunFrame();
    EXPECT_EQ(skin.Shown(), "--");
    EXPECT_EQ(skin.Standing(0), figure) << "the figure is not destroyed";
}

}  // namespace
}  // namespace Cobbleton::Home
