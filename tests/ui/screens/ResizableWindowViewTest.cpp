/*
 * Checks how a ResizableWindowView turns a slot count into a content height, a scroll movement
 * type and the choice between the list and the empty-slot object. The fixture wires one view with
 * fixed measures, and each test runs a table of cases against that same view, so a case starts
 * from the state the previous one left.
 */
#include <gtest/gtest.h>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "support/EngineHarness.h"
#include "ui/screens/ResizableWindowView.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::MovementType;
using Kestrel::Engine::RectTransform;

// A frame of entries 100 high, 10 apart, padded 5 + 15 inside a 600 high mask with 20 + 30 kept free.
struct ResizableWindowViewTest : ::testing::Test {
    ResizableWindowViewTest() {
        GameObject& root = GameObject::Create("Frame");
        root.AddComponent<RectTransform>().SetSizeDelta({400, 600});
        frame = &root.AddComponent<ResizableWindowView>();
        // The root's own rectangle serves as the mask, so its 600 height is the space the list has
        // to fit into.
        frame->mask = root.GetComponent<RectTransform>();
        frame->scrollRect = &root.AddComponent<Kestrel::Engine::ScrollRect>();
        GameObject& list = GameObject::Create("Content", &root.GetTransform());
        content = &list.AddComponent<RectTransform>();
        // The width of 300 has to survive each resize, and the height of 50 shows up again where
        // no resize may happen.
        content->SetSizeDelta({300, 50});
        auto& layout = list.AddComponent<Kestrel::Engine::VerticalLayoutGroup>();
        layout.SetSpacing(10);
        layout.SetPadding({0, 0, 5, 15});
        frame->content = content;
        frame->layoutGroup = &layout;
        empty = &GameObject::Create("Empty", &root.GetTransform());
        frame->emptySlot = empty;
        frame->maxViews = 4;
        frame->viewSize = 100;
        frame->topPadding = 20;
        frame->bottomPadding = 30;
    }

    Kestrel::Testing::EngineHarness engine;
    ResizableWindowView* frame = nullptr;
    RectTransform* content = nullptr;
    GameObject* empty = nullptr;
};

TEST_F(ResizableWindowViewTest, TheFrameGrowsToItsMostEntriesThenScrollsElastically) {
    struct Case {
        int count;
        float height;  // of the content, when shown
        MovementType movement;
        bool listShown;
    };
    // Six slots are capped at maxViews, and exactly four already scroll elastically. Two give 2 ×
    // 100 + 10 + 20 = 230. The order of rows matters: 0 and -3 expect 120 because the row with one
    // slot ran just before them.
    const Case cases[] = {
        // 4 × 100 + 3 × 10 + 20 padding
        {6, 450, MovementType::Elastic, true},
        {4, 450, MovementType::Elastic, true},
        {2, 230, MovementType::Clamped, true},
        {1, 120, MovementType::Clamped, true},
        {0, 120, MovementType::Clamped, false},
        {-3, 120, MovementType::Clamped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        frame->SetSlotCount(c.count);
        EXPECT_EQ(frame->scrollRect->GetMovementType(), c.movement);
        EXPECT_EQ(content->GetGameObject().ActiveSelf(), c.listShown);
        EXPECT_EQ(empty->ActiveSelf(), !c.listShown);
        EXPECT_FLOAT_EQ(content->Size().y, c.height) << "an empty list keeps its last height";
        EXPECT_FLOAT_EQ(content->Size().x, 300);
    }
}

TEST_F(ResizableWindowViewTest, TheSizeIsClampedInsideTheMaskAndNeverBelowZero) {
    struct Case {
        float maskHeight;
        int entries;
        float size;
    };
    // Three entries need 3 × 100 + 2 × 10 + 20 = 340, below the 550 left by a 600 mask. A 40 mask
    // leaves 40 − 50 = −10, which becomes 0. No entries give 20 − 10 = 10.
    const Case cases[] = {
        {600, 3, 340},   // fits
        {300, 3, 250},   // 300 − 20 − 30
        {40, 3, 0},      // a mask smaller than its paddings
        {600, 0, 10},    // the paddings less one spacing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maskHeight);
        frame->mask->SetSizeDelta({400, c.maskHeight});
        EXPECT_FLOAT_EQ(frame->CalculateSize(c.entries), c.size);
    }
    // CalculateSize only returned numbers above, so the content still has its first height when
    // the mask is taken away.
    frame->mask = nullptr;
    frame->SetSlotCount(3);
    EXPECT_FLOAT_EQ(content->Size().y, 50) << "without a mask the content keeps its height";
}

}  // namespace
}  // namespace Cobbleton::Ui
