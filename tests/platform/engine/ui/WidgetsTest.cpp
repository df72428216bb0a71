/*
 * Exercises toggles, sliders, scroll views, rich text, image fill, layout groups and input fields,
 * both as a user and as calling code would. Several tests record change notifications in a local
 * vector, so the values and the order or absence of callbacks are checked together. Input arrives
 * through the fixture's touches, one frame each, or for text through the field's own methods.
 * Expected pointer positions follow from the 1920 x 1080 overlay canvas, where an object at {0, 0}
 * is centred on {960, 540}.
 */
#include <string>
#include <vector>

#include <cwctype>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiFixture.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;

struct WidgetsTest : ::testing::Test, Testing::UiFixture {};

TEST_F(WidgetsTest, OneToggleOfAGroupIsOnAndSilentChangesTellNoOne) {
    auto& group = canvasObject.AddComponent<ToggleGroup>();
    auto& a = Make<Toggle>("A", canvasObject, {-300, 0});
    auto& b = Make<Toggle>("B", canvasObject, {300, 0});
    a.SetGroup(&group);
    // Toggles start on, so B joining with its state on forces A off; the listeners are added only
    // afterwards and see none of it.
    b.SetGroup(&group);
    EXPECT_TRUE(b.IsOn());
    EXPECT_FALSE(a.IsOn()) << "joining with it on turned the other off";
    std::vector<std::string> changes;
    a.OnValueChanged().AddListener([&](bool on) { changes.push_back(on ? "a:on" : "a:off"); });
    b.OnValueChanged().AddListener([&](bool on) { changes.push_back(on ? "b:on" : "b:off"); });

    Tap({660, 540});
    EXPECT_THAT(changes, ElementsAre("b:off", "a:on"));
    // Tapping the toggle that is on would turn it off; the group refuses, and no change is
    // reported.
    Tap({660, 540});
    EXPECT_TRUE(a.IsOn()) << "the group allows no switch-off";
    a.SetIsOnWithoutNotify(false);
    group.SetAllowSwitchOff(true);
    b.SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u);
    // Unlike the silent setters this one notifies, and only B changes, so one entry is added.
    group.SetAllTogglesOff();
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_THAT(changes, ElementsAre("b:off", "a:on", "b:off"));
}

TEST_F(WidgetsTest, ASliderKeepsItsValueInRangeAndFollowsThePointer) {
    auto& slider = Make<Slider>("Count", canvasObject, {0, 0}, {400, 40});
    std::vector<float> values;
    slider.OnValueChanged().AddListener([&](float value) { values.push_back(value); });
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    slider.SetValue(3.4f);
    slider.SetValue(42);
    slider.SetValueWithoutNotify(5);
    // 3.4 is rounded to 3 and 42 is cut to the maximum of 10; the silent 5 leaves no entry.
    EXPECT_THAT(values, ElementsAre(3, 10));
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);

    Touch(1, TouchPhase::Began, {860, 540});  // a quarter of the way
    // The slider spans x 760 to 1160: (860 - 760) / 400 * 10 = 2.5.
    EXPECT_FLOAT_EQ(slider.Value(), 2) << "2.5 rounds to even";
    Touch(1, TouchPhase::Moved, {1100, 540});
    EXPECT_FLOAT_EQ(slider.Value(), 8) << "dragging moves it with no threshold";
}

TEST_F(WidgetsTest, AScrollViewMapsItsContentToNormalizedPositions) {
    auto& view = MakeRect("Scroll", canvasObject, {0, 0}, {400, 400});
    view.GetGameObject().AddComponent<Image>();  // what the pointer hits
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    auto& content = MakeRect("Content", view.GetGameObject(), {0, 0}, {400, 1400});
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    // Set after the anchors: the width is the anchor span plus the delta, so the 400 from MakeRect
    // would make the content 800 wide.
    content.SetSizeDelta({0, 1400});
    content.SetAnchoredPosition({0, 0});
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    scroll.SetMovementType(MovementType::Clamped);
    std::vector<float> positions;
    scroll.OnValueChanged().AddListener([&](Vector2 p) { positions.push_back(p.y); });

    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1, 1e-4f) << "the content's top at the view's top";
    // The content is 1000 taller than the view, so position 0 is an offset of 1000 and 0.5 one of
    // 500.
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content.AnchoredPosition().y, 1000, 1e-3f);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content.AnchoredPosition().y, 500, 1e-3f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.5f, 1e-4f);

    Touch(1, TouchPhase::Began, {960, 540});
    // The drag starts from an offset of 500. It goes 1360 up in all, well past the 500 left, so
    // the offset must stop at 1000.
    Touch(1, TouchPhase::Moved, {960, 900});
    Touch(1, TouchPhase::Moved, {960, 1900});
    EXPECT_NEAR(content.AnchoredPosition().y, 1000, 1e-3f) << "clamped at the bottom of the content";
    Touch(1, TouchPhase::Ended, {960, 1900});
    scroll.StopMovement();
    engine.RunFrames(5);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(WidgetsTest, RichTextLinksAreFoundUnderThePointer) {
    auto& text = Make<Text>("Terms", canvasObject, {0, 0}, {600, 100});
    text.SetFontSize(20);  // characters 10 wide, lines 24 high
    text.SetText(R"(Read the <link="https://example.com/terms"><b>terms</b></link> now)");
    EXPECT_EQ(text.ParsedText(), "Read the terms now");
    ASSERT_EQ(text.LinkInfo().size(), 1u);
    EXPECT_EQ(text.LinkInfo()[0].id, "https://example.com/terms");
    EXPECT_EQ(text.LinkInfo()[0].text, "terms");
    // "Read the " has nine characters; tags do not count.
    EXPECT_EQ(text.LinkInfo()[0].firstCharacterIndex, 9);
    // The rectangle spans x 660..1260; the first line runs from y 590 down to 566.
    EXPECT_EQ(TextUtilities::FindIntersectingLink(text, {660 + 9 * 10 + 5, 580, 0}, nullptr), 0);
    // Character 3 is the d of Read, outside the link; the added 5 aims at the middle of a
    // character.
    EXPECT_EQ(TextUtilities::FindIntersectingLink(text, {660 + 3 * 10 + 5, 580, 0}, nullptr), -1);
    // Still inside the rectangle, which goes down to y 490, but under the only line.
    EXPECT_EQ(TextUtilities::FindIntersectingLink(text, {660 + 9 * 10 + 5, 500, 0}, nullptr), -1)
        << "below the line";
    // Seven characters come before the link, whose id has no quotes here; 7 + 3 = 10. Each
    // Cyrillic letter takes two bytes in UTF-8, so counting bytes would give 19.
    text.SetText("Привет <link=go>мир</link>");
    EXPECT_EQ(text.CharacterCount(), 10) << "characters, not bytes";
    EXPECT_EQ(TextUtilities::FindIntersectingLink(text, {660 + 8 * 10 + 5, 580, 0}, nullptr), 0);
}

TEST_F(WidgetsTest, AnImagesFillStaysWithinZeroAndOne) {
    auto& image = Make<Image>("Bar", canvasObject, {0, 0});
    image.SetType(ImageType::Filled);
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1);
    image.SetFillAmount(-0.5f);
    EXPECT_EQ(image.FillAmount(), 0);
}

TEST_F(WidgetsTest, LayoutGroupsPlaceTheirActiveChildrenAndFittersSizeToThem) {
    auto& list = MakeRect("List", canvasObject, {0, 0}, {300, 100});
    auto& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The checks below show the order: left 10, right 10, top 20, bottom 5.
    group.SetPadding({10, 10, 20, 5});
    group.SetSpacing(8);
    group.SetChildControlHeight(false);
    group.SetChildForceExpandHeight(false);
    auto& fitter = list.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(FitMode::PreferredSize);
    auto& first = MakeRect("First", list.GetGameObject(), {}, {50, 40});
    auto& hidden = MakeRect("Hidden", list.GetGameObject(), {}, {50, 1000});
    auto& second = MakeRect("Second", list.GetGameObject(), {}, {50, 60});
    hidden.GetGameObject().SetActive(false);

    engine.RunFrame();
    // The inactive child adds neither its 1000 nor a second gap of 8: the sum is 133.
    EXPECT_NEAR(list.Size().y, 20 + 40 + 8 + 60 + 5, 1e-3f);
    EXPECT_NEAR(first.Size().x, 280, 1e-3f) << "width controlled and expanded to the padded width";
    const Rect listRect = list.GetRect();
    EXPECT_NEAR(first.GetTransform().LocalPosition().y + first.GetRect().YMax(), listRect.YMax() - 20, 1e-3f);
    EXPECT_NEAR(second.GetTransform().LocalPosition().y + second.GetRect().YMax(),
                listRect.YMax() - 20 - 40 - 8, 1e-3f);

    auto& grid = MakeRect("Grid", canvasObject, {0, 0}, {500, 500});
    auto& cells = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    cells.SetCellSize({100, 50});
    cells.SetSpacing({10, 10});
    cells.SetConstraint(GridConstraint::FixedColumnCount);
    cells.SetConstraintCount(2);
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(&MakeRect("Cell" + std::to_string(i), grid.GetGameObject(), {}, {1, 1}));
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    const Rect gridRect = grid.GetRect();
    // Distance from the grid's top left corner with y growing downwards, so cell steps read as 100
    // + 10 and 50 + 10.
    const auto topLeft = [&](RectTransform* rect) {
        const Vector3 local = rect->GetTransform().LocalPosition();
        return Vector2{local.x + rect->GetRect().XMin() - gridRect.XMin(),
                       gridRect.YMax() - (local.y + rect->GetRect().YMax())};
    };
    EXPECT_EQ(topLeft(items[0]), (Vector2{0, 0}));
    EXPECT_EQ(topLeft(items[1]), (Vector2{110, 0}));
    EXPECT_EQ(topLeft(items[2]), (Vector2{0, 60}));
    EXPECT_EQ(items[2]->Size(), (Vector2{100, 50}));
    // Axis 1 is the height: three cells in two columns need two rows, 2 * 50 + 10.
    EXPECT_NEAR(cells.PreferredSize(1), 110, 1e-3f);
}

TEST_F(WidgetsTest, AnInputFieldTakesTypedCharactersThroughItsFilterWhileFocused) {
    auto& field = Make<InputField>("Args", canvasObject, {0, 0});
    auto& shown = GameObject::Create("Shown", &field.GetTransform()).AddComponent<Text>();
    field.SetTextComponent(&shown);
    std::vector<std::string> events;
    field.OnValueChanged().AddListener([&](const std::string& text) { events.push_back("changed:" + text); });
    field.OnSubmit().AddListener([&](const std::string& text) { events.push_back("submit:" + text); });
    field.OnEndEdit().AddListener([&](const std::string& text) { events.push_back("end:" + text); });
    // Upper-cases what it can, drops spaces.
    field.SetOnValidateInput([](const std::string&, int, char32_t added) -> char32_t {
        // Zero means that the character is dropped. towupper follows the C locale in force, and
        // the checks below expect é unchanged, so a locale that can upper-case it would break
        // them.
        return added == U' ' ? 0 : static_cast<char32_t>(std::towupper(static_cast<wint_t>(added)));
    });

    field.TypeText("ignored");
    EXPECT_EQ(field.GetText(), "") << "not focused";
    Tap({960, 540});
    ASSERT_TRUE(field.IsFocused());
    field.TypeText("ab 1-");
    EXPECT_EQ(field.GetText(), "AB1-");
    EXPECT_EQ(shown.GetText(), "AB1-");
    field.SetCharacterLimit(7);
    // Four characters are there already, so x, é and y fit and z is dropped. The letter after \xA9
    // must not be a hex digit, or the escape would swallow it.
    field.TypeText("x\xC3\xA9yz");
    EXPECT_EQ(field.GetText(), "AB1-X\xC3\xA9Y") << "the limit counts characters, not bytes";
    field.Backspace();
    // Removes é whole, though it is two bytes.
    field.Backspace();
    field.Submit();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_THAT(events, ElementsAre("changed:AB1-", "changed:AB1-X\xC3\xA9Y", "changed:AB1-X\xC3\xA9",
                                    "changed:AB1-X", "submit:AB1-X", "end:AB1-X"));

    field.SetOnValidateInput({});
    field.SetTextWithoutNotify("a b");
    // The silent setter before this added no event; the cut from three characters to two does.
    field.SetCharacterLimit(2);
    EXPECT_EQ(field.GetText(), "a ");
    EXPECT_EQ(events.back(), "changed:a ") << "a limit that cuts the text tells the listeners";
}

}  // namespace
}  // namespace Kestrel::Engine
