/*
 * Declares the parameter table of a carriage window and the pooled cells it is built from. Cells
 * are engine components, while a row is a plain value that holds its cells through shared_ptr.
 * Data flows one way: a caller hands the panel a key and a Data, the panel finds or spawns the
 * row, and the row passes each part to its cell. The pools set cells up on the way out, so the
 * panel itself deals in rows.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Image;
class LocalizeStringEvent;
class RectTransform;
class Sprite;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Home {

// A description cell: an optional icon and an optional localized text.
class CarriageUpgradeDescription final : public Kestrel::Engine::Component {
public:
    // Spawned with (parent, icon, text); either may be none.
    class Pool final : public Kestrel::Di::ObjectMemoryPool<CarriageUpgradeDescription, Kestrel::Engine::RectTransform*,
                                                            std::shared_ptr<Kestrel::Engine::Sprite>,
                                                            std::optional<Kestrel::Engine::LocalizedString>> {
    protected:
        void Reinitialize(const std::shared_ptr<CarriageUpgradeDescription>& item, Kestrel::Engine::RectTransform* parent,
                          std::shared_ptr<Kestrel::Engine::Sprite> sprite,
                          std::optional<Kestrel::Engine::LocalizedString> text) override;
    };

    // "image", "text".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageUpgradeDescription>& fields);

    void SetData(const std::shared_ptr<Kestrel::Engine::Sprite>& icon,
                 const std::optional<Kestrel::Engine::LocalizedString>& value);

    Kestrel::Engine::Ref<Kestrel::Engine::Image> image;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> text;
};

// A value cell; its colour goes back to the template's when it returns to the pool.
class CarriageUpgradeValue final : public Kestrel::Engine::Component {
public:
    // Spawned with (parent, value).
    class Pool final
        : public Kestrel::Di::ObjectMemoryPool<CarriageUpgradeValue, Kestrel::Engine::RectTransform*, std::string> {
    protected:
        void Reinitialize(const std::shared_ptr<CarriageUpgradeValue>& item, Kestrel::Engine::RectTransform* parent,
                          std::string value) override;
        // Works as a pair with Reinitialize: that one records the label's colour as the cell goes
        // out, this one restores it as the cell comes back.
        void OnDespawned(const Item& item) override;
    };

    // "text".
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageUpgradeValue>& fields);

    void SetData(const std::string& value);
    void SetColor(Kestrel::Engine::Color color);
    void ResetColor();

    Kestrel::Engine::Ref<Kestrel::Engine::Text> text;

private:
    // White until the first spawn with a label, which stores the label's own colour here. Calling
    // ResetColor before that would paint the text white.
    Kestrel::Engine::Color defaultColor = Kestrel::Engine::Color::White();
    friend class Pool;
};

// Tells the two value pools apart.
enum class CarriageUpgradeDescriptionValues { Value = 0, NextValue = 1 };

// One row of the table: its three cells and its key.
class UpgradeDescriptionRow {
public:
    // What one row displays. A missing sprite or description hides that part, and an empty string
    // blanks a value.
    struct Data {
        std::shared_ptr<Kestrel::Engine::Sprite> sprite;
        std::optional<Kestrel::Engine::LocalizedString> description;
        std::string value;
        std::string nextValue;
        // Sprites compare by pointer, so two separate objects with the same picture make the data
        // differ.
        friend bool operator==(const Data&, const Data&) = default;
    };
    // The live cells of a row. Each may be null, and the row's setters then skip it.
    struct ComponentData {
        std::shared_ptr<CarriageUpgradeDescription> description;
        std::shared_ptr<CarriageUpgradeValue> value;
        std::shared_ptr<CarriageUpgradeValue> nextValue;
    };

    // Overwrites the content of the cells the row already has; the id is not touched and no cell
    // is spawned.
    void SetData(const Data& data);
    void SetValueColor(Kestrel::Engine::Color color);

    ComponentData componentData;
    // The key by which the panel finds the row. SetParameter keeps it unique by updating a row
    // whose id is already present.
    std::string id;
};

// The three cell pools behind every description panel of a carriage window.
class CarriageUpgradeDescriptionPool {
public:
    // The parents for one row's three cells. The pointers are borrowed, so the objects must
    // outlive their use in Spawn.
    struct TransformData {
        Kestrel::Engine::RectTransform* descriptionRoot = nullptr;
        Kestrel::Engine::RectTransform* valueRoot = nullptr;
        Kestrel::Engine::RectTransform* nextValueRoot = nullptr;
    };

    CarriageUpgradeDescriptionPool(std::shared_ptr<CarriageUpgradeDescription::Pool> descriptionPool,
                                   std::shared_ptr<CarriageUpgradeValue::Pool> valuePool,
                                   std::shared_ptr<CarriageUpgradeValue::Pool> nextValuePool);

    UpgradeDescriptionRow Spawn(const TransformData& transformData, const UpgradeDescriptionRow::Data& data,
                                std::string id);
    // Null is accepted and does nothing.
    void Despawn(const UpgradeDescriptionRow* row);

private:
    std::shared_ptr<CarriageUpgradeDescription::Pool> descriptionPool;
    // Both value pools have the same type, so the compiler will not catch a mix-up; a cell has to
    // go back to the pool it came from.
    std::shared_ptr<CarriageUpgradeValue::Pool> valuePool;
    std::shared_ptr<CarriageUpgradeValue::Pool> nextValuePool;
};

// Process-wide: each description row set (its key, value and next value).
Kestrel::Event<const std::string&, const std::string&, const std::string&>& DescriptionRowsSet();

// A module's table of the carriage's parameters: one row per key, three aligned columns.
class UpgradeDescriptionPanel final : public Kestrel::Engine::Component {
public:
    // "descriptionRoot", "valueRoot", "nextValueRoot".
    static void DeclareFields(Kestrel::Engine::FieldList<UpgradeDescriptionPanel>& fields);

    void Initialize(std::shared_ptr<CarriageUpgradeDescriptionPool> value);
    void SetParameter(const UpgradeDescriptionRow::Data& data, const std::string& id);
    void RemoveParameter(const std::string& id);
    void SetValuesColor(Kestrel::Engine::Color color);
    void Dispose();
    // Refers to the live vector, so adding or removing a parameter can invalidate references and
    // iterators taken from it.
    const std::vector<UpgradeDescriptionRow>& Rows() const { return rows; }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> descriptionRoot;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> valueRoot;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> nextValueRoot;

protected:
    void OnDisable() override;

private:
    std::shared_ptr<CarriageUpgradeDescriptionPool> pool;
    std::optional<CarriageUpgradeDescriptionPool::TransformData> transformData;
    std::vector<UpgradeDescriptionRow> rows;
};

}  // namespace Cobbleton::Home
