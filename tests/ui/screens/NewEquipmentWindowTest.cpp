/*
 * Feeds a NewEquipmentWindow its data, opens and closes it, and compares what its labels, image
 * and analytics lines hold afterwards. The fixture wires the window to child labels by hand and
 * injects a recording analytics sender. Each opening hands over the data first, then starts OnOpen
 * and runs one frame before a test looks at the result. A separate test without the fixture covers
 * equality and text of the data object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/EngineHarness.h"
#include "ui/screens/ScreensDoubles.h"
#include "ui/screens/equipment/NewEquipmentWindow.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::LocalizedString;
using Kestrel::Engine::LocalizeStringEvent;
using Units::WearableSlot;

// Two calls with the same entry compare equal, so an expectation can rebuild a string reference
// instead of keeping the one that was passed in.
LocalizedString Ui(const char* entry) {
    return LocalizedString(Kestrel::Engine::TableReference("UI"), Kestrel::Engine::TableEntryReference(entry));
}

// The window with kind names for weapons and helmets only.
struct NewEquipmentWindowTest : ::testing::Test {
    NewEquipmentWindowTest() {
        GameObject& root = GameObject::Create("NewEquipmentWindow");
        root.AddComponent<Kestrel::Engine::RectTransform>();
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<NewEquipmentWindow>();
        const auto label = [&](const char* name) {
            return &GameObject::Create(name, &root.GetTransform()).AddComponent<LocalizeStringEvent>();
        };
        window->equipmentType.text = label("Kind");
        window->equipmentType.localizations = {{WearableSlot::Weapon, Ui("kind_weapon")},
                                               {WearableSlot::Helmet, Ui("kind_helmet")}};
        window->title = label("Title");
        window->description = label("Description");
        window->image = &GameObject::Create("Image", &root.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        window->Construct(analytics);
    }
    void Open(WearableSlot slot) {
        window->HandleData(std::make_shared<NewEquipmentWindowData>(slot, Ui("bat"), Ui("bat_text"), true, sprite));
        // The returned task stays in a local until the frame has run, then goes away when the
        // method returns.
        auto opening = window->OnOpen({});
        engine.RunFrames(1);
    }

    // Declared first, so it is constructed before the sprite and the objects made in the
    // constructor body, and destroyed after the other members.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    std::shared_ptr<Kestrel::Engine::Sprite> sprite =
        Kestrel::Engine::Sprite::Create(std::make_shared<Kestrel::Engine::Texture2D>(4, 4), {0, 0, 4, 4});
    NewEquipmentWindow* window = nullptr;
};

TEST_F(NewEquipmentWindowTest, OpeningShowsTheKindNameTextAndPictureAndReportsAuto) {
    Open(WearableSlot::Helmet);
    EXPECT_EQ(window->equipmentType.text->StringReference(), Ui("kind_helmet"));
    EXPECT_EQ(window->title->StringReference(), Ui("bat"));
    EXPECT_EQ(window->description->StringReference(), Ui("bat_text"));
    EXPECT_EQ(window->image->GetSprite(), sprite);
    // The number is the WindowTrigger value cast to int by RecordingAnalytics, so renumbering that
    // enum changes this text.
    EXPECT_EQ(analytics->lines.back(), "open NewEquipmentWindow 7");
    window->CloseOnButtonClick();
    EXPECT_EQ(analytics->lines.back(), "close NewEquipmentWindow 2");
}

TEST_F(NewEquipmentWindowTest, AKindWithoutALocalizationKeepsTheText) {
    Open(WearableSlot::Weapon);
    window->CloseStackImmediate();
    // Armor has no entry in localizations. The label therefore still holds kind_weapon from the
    // first opening, which is what tells kept text apart from text that was never set.
    Open(WearableSlot::Armor);
    EXPECT_EQ(window->equipmentType.text->StringReference(), Ui("kind_weapon"));
}

TEST(NewEquipmentWindowDataTest, ValueEqualityAndText) {
    const NewEquipmentWindowData a(WearableSlot::Weapon, Ui("bat"), Ui("bat_text"), true, nullptr);
    const NewEquipmentWindowData b(WearableSlot::Weapon, Ui("bat"), Ui("bat_text"), true, nullptr);
    const NewEquipmentWindowData c(WearableSlot::Armor, Ui("bat"), Ui("bat_text"), true, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
    // The slot prints by name, a localized string as table/entry, the bool as True and a null
    // sprite as null.
    EXPECT_EQ(a.ToString(),
              "Data { equipmentType = Weapon, description = { name = UI/bat, description = UI/bat_text, "
              "shouldOpenNewEquipmentWindow = True, sprite = null } }");
}

}  // namespace
}  // namespace Cobbleton::Ui
