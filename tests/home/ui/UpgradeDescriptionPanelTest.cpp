/*
 * Checks the table that lists what an upgrade changes, with a description, a value and a next
 * value in every row. The panel takes the cells of a row from three pools, finds rows again by
 * their key, and gives the cells back when a row is removed or the panel is disposed or disabled.
 * The fixture wires real pools to small cells built in code. The tests then compare the rows, the
 * cells' state and the pools' counts, because a cell that is lost or comes back with old state
 * shows up only there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "home/ui/UpgradeDescriptionPanel.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Engine::Color;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::LocalizedString;

// A panel with three columns over pools that make cells from hand-built templates; value texts
// start blue.
struct Table {
    // Each pool gets its object model first, then its size and its way of making a cell, and is
    // warmed up last, as warming already makes cells. The panel is initialized after that, before
    // any test sets a parameter.
    Table() {
        auto model = std::make_shared<Kestrel::Engine::EngineObjectModel>(engine.runtime);
        descriptions->SetObjects(model, nullptr);
        // The 2 is the number of cells made in advance, which the reuse test relies on when it
        // expects a total of two.
        descriptions->Setup({2}, [] {
            GameObject& cell = GameObject::Create("Description");
            auto& description = cell.AddComponent<CarriageUpgradeDescription>();
            GameObject& image = GameObject::Create("Image", &cell.GetTransform());
            description.image = &image.AddComponent<Kestrel::Engine::Image>();
            GameObject& text = GameObject::Create("Text", &cell.GetTransform());
            description.text = &text.AddComponent<Kestrel::Engine::LocalizeStringEvent>();
            // The pool is given shared ownership of the component. shared_from_this returns a
            // pointer to a base type, so it has to be cast back.
            return std::static_pointer_cast<CarriageUpgradeDescription>(description.shared_from_this());
        });
        // Used by both value pools. Each call makes a new cell, so the two columns never share
        // one.
        auto makeValue = [] {
            GameObject& cell = GameObject::Create("Value");
            auto& value = cell.AddComponent<CarriageUpgradeValue>();
            value.text = &cell.AddComponent<Kestrel::Engine::Text>();
            // Blue is a colour set on purpose, so a test can tell a cell in its original state
            // from one that was recoloured.
            value.text->SetColor(Color::Blue());
            return std::static_pointer_cast<CarriageUpgradeValue>(value.shared_from_this());
        };
        values->SetObjects(model, nullptr);
        values->Setup({2}, makeValue);
        nextValues->SetObjects(model, nullptr);
        nextValues->Setup({2}, makeValue);
        descriptions->Prewarm();
        values->Prewarm();
        nextValues->Prewarm();
        GameObject& object = GameObject::Create("Panel");
        panel = &object.AddComponent<UpgradeDescriptionPanel>();
        panel->descriptionRoot = &GameObject::Create("Descriptions").AddComponent<Kestrel::Engine::RectTransform>();
        panel->valueRoot = &GameObject::Create("Values").AddComponent<Kestrel::Engine::RectTransform>();
        panel->nextValueRoot = &GameObject::Create("NextValues").AddComponent<Kestrel::Engine::RectTransform>();
        panel->Initialize(std::make_shared<CarriageUpgradeDescriptionPool>(descriptions, values, nextValues));
    }

    // A row without an icon and with a fixed label, for the tests that care only about the two
    // values.
    static UpgradeDescriptionRow::Data Row(std::string value, std::string nextValue) {
        return {nullptr, LocalizedString{"UI", "capacity"}, std::move(value), std::move(nextValue)};
    }
    // Writes every row as key, value and next value in the panel's order, such as "A:3>4". It
    // reads the texts in the cells, not the data passed in, so a row that was stored but not shown
    // would be noticed.
    std::vector<std::string> Values() const {
        std::vector<std::string> shown;
        for (const UpgradeDescriptionRow& row : panel->Rows()) {
            shown.push_back(row.id + ":" + row.componentData.value->text->GetText() + ">" +
                            row.componentData.nextValue->text->GetText());
        }
        return shown;
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<CarriageUpgradeDescription::Pool> descriptions = std::make_shared<CarriageUpgradeDescription::Pool>();
    std::shared_ptr<CarriageUpgradeValue::Pool> values = std::make_shared<CarriageUpgradeValue::Pool>();
    std::shared_ptr<CarriageUpgradeValue::Pool> nextValues = std::make_shared<CarriageUpgradeValue::Pool>();
    UpgradeDescriptionPanel* panel = nullptr;
};

TEST(UpgradeDescriptionPanelTest, RowsAreKeyedUpdatedInPlaceAndKeepTheOrderTheyWereAddedIn) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, UpgradeDescriptionRow::Data>> sets;
        std::vector<std::string> shown;
    };
    // In the second case the third call finds A again and rewrites its row in place. A therefore
    // stays ahead of B with 7 and 8, and two value cells are in use, not three.
    const std::vector<Case> cases = {
        {"one key twice", {{"A", Table::Row("1", "2")}, {"A", Table::Row("3", "4")}}, {"A:3>4"}},
        {"A, B, A",
         {{"A", Table::Row("1", "2")}, {"B", Table::Row("5", "6")}, {"A", Table::Row("7", "8")}},
         {"A:7>8", "B:5>6"}},
    };
    for (const Case& c : cases) {
        // A new table for each case, as rows left from the last one would change both the order
        // and the count.
        Table table;
        for (const auto& [id, data] : c.sets) {
            table.panel->SetParameter(data, id);
        }
        EXPECT_EQ(table.Values(), c.shown) << c.name;
        EXPECT_EQ(table.values->NumActive(), static_cast<int>(c.shown.size())) << c.name;
    }
}

TEST(UpgradeDescriptionPanelTest, CellsGoBackOnDisposeAndRemoveAndAreReusedForAFreshTable) {
    Table table;
    table.panel->SetParameter(Table::Row("1", "2"), "parameter_0");
    table.panel->SetParameter(Table::Row("3", "4"), "parameter_1");
    // Removing an unknown key must do nothing: parameter_0 is still expected below.
    table.panel->RemoveParameter("missing");
    table.panel->RemoveParameter("parameter_1");
    EXPECT_EQ(table.Values(), (std::vector<std::string>{"parameter_0:1>2"}));
    EXPECT_EQ(table.nextValues->NumActive(), 1);

    table.panel->Dispose();
    EXPECT_TRUE(table.panel->Rows().empty());
    // Adding the three counts is enough, since none can be negative: a sum of zero means that
    // every pool has all its cells back.
    EXPECT_EQ(table.descriptions->NumActive() + table.values->NumActive() + table.nextValues->NumActive(), 0);
    // The panel must be usable again after Dispose without a second Initialize.
    table.panel->SetParameter(Table::Row("9", "10"), "parameter_0");
    EXPECT_EQ(table.values->NumTotal(), 2) << "no cell is made beyond the pool's warm size";
    EXPECT_EQ(table.Values(), (std::vector<std::string>{"parameter_0:9>10"}));
}

TEST(UpgradeDescriptionPanelTest, AValueColouredAtTheLastLevelReturnsInItsTemplateColour) {
    Table table;
    table.panel->SetParameter(Table::Row("1", "2"), "A");
    table.panel->SetValuesColor(Color::Red());
    // This reference is valid only while the row exists, so it is read before the panel is
    // disabled below.
    const UpgradeDescriptionRow& row = table.panel->Rows()[0];
    EXPECT_EQ(row.componentData.value->text->GetColor(), Color::Red());
    EXPECT_EQ(row.componentData.nextValue->text->GetColor(), Color::Blue()) << "the next value keeps its colour";

    // Disabling the panel gives every row back.
    table.panel->GetGameObject().SetActive(false);
    table.panel->GetGameObject().SetActive(true);
    EXPECT_TRUE(table.panel->Rows().empty());
    table.panel->SetParameter(Table::Row("1", "2"), "A");
    // Two rows, because the pool holds two value cells: together they take both, including the one
    // that was red, in whatever order the pool hands them out. With a single row the red cell
    // might stay in the pool unseen.
    table.panel->SetParameter(Table::Row("3", "4"), "B");
    for (const UpgradeDescriptionRow& again : table.panel->Rows()) {
        EXPECT_EQ(again.componentData.value->text->GetColor(), Color::Blue()) << again.id;
    }
}

TEST(UpgradeDescriptionPanelTest, TextOnlyIconOnlyAndEmptyValueRowsHideTheMissingParts) {
    const auto icon = std::make_shared<Kestrel::Engine::Sprite>();
    struct Case {
        const char* name;
        UpgradeDescriptionRow::Data data;
        bool textShown;
        bool imageShown;
        bool valueShown;
    };
    // The data is given as icon, label, value and next value. A null icon hides the image object,
    // a missing label hides the text object, and an empty value switches off the value's text.
    const std::vector<Case> cases = {
        {"text only", {nullptr, LocalizedString{"UI", "speed"}, "5", "6"}, true, false, true},
        {"icon only", {icon, std::nullopt, "5", "6"}, false, true, true},
        {"empty value", {icon, LocalizedString{"UI", "speed"}, "", "6"}, true, true, false},
    };
    for (const Case& c : cases) {
        Table table;
        table.panel->SetParameter(c.data, "A");
        const UpgradeDescriptionRow& row = table.panel->Rows()[0];
        EXPECT_EQ(row.componentData.description->text->GetGameObject().ActiveSelf(), c.textShown) << c.name;
        EXPECT_EQ(row.componentData.description->image->GetGameObject().ActiveSelf(), c.imageShown) << c.name;
        // The value's text sits on the cell object itself, unlike the description's image and
        // text, which have objects of their own. So it is the component that is checked here, not
        // whether the object is active.
        EXPECT_EQ(row.componentData.value->text->Enabled(), c.valueShown) << c.name;
    }
}

TEST(UpgradeDescriptionPanelTest, EachColumnTakesItsCellAsItsLastChildSoRowsStayAligned) {
    Table table;
    table.panel->SetParameter(Table::Row("1", "2"), "A");
    table.panel->SetParameter(Table::Row("3", "4"), "B");
    Kestrel::Engine::Transform& values = table.panel->valueRoot->GetTransform();
    ASSERT_EQ(values.ChildCount(), 2);
    // B was added last, so its cell must be the last child. If one column put its cells in another
    // order, values would stand next to the wrong description.
    EXPECT_EQ(&values.GetChild(1), &table.panel->Rows()[1].componentData.value->GetTransform());
    EXPECT_EQ(table.panel->nextValueRoot->GetTransform().ChildCount(), 2);
    EXPECT_EQ(table.panel->descriptionRoot->GetTransform().ChildCount(), 2);
}

}  // namespace
}  // namespace Cobbleton::Home
