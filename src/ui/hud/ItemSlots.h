#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/base/Event.h"
#include "platform/di/Factory.h"
#include "platform/di/Inject.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/Tweener.h"

namespace Kestrel::Engine {
class Image;
class LayoutGroup;
class RectTransform;
class Text;
class Transform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Items {
class InventoryModel;
}

namespace Cobbleton::Ui {

// A count written in one of two colours: `color1` for ordinary resources, `color2` for special ones.
struct DualCountText {
    Kestrel::Engine::Ref<Kestrel::Engine::Text> text;
    Kestrel::Engine::Color color1 = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color color2 = Kestrel::Engine::Color::White();

    // "text", "color1", "color2".
    static void DeclareFields(Kestrel::Engine::FieldList<DualCountText>& fields);
    void Write(const std::string& value, bool special) const;
};

// One resource's icon and the count the player holds; hidden at 0 unless `isShownWhenEmpty`.
// Once bound to its inventory it follows the changes of its item (same template id).
class ItemSlot : public Kestrel::Engine::Component {
public:
    // "icon", "specialBackground", "count", "onUpdated", "isShownWhenEmpty".
    static void DeclareFields(Kestrel::Engine::FieldList<ItemSlot>& fields);
    ~ItemSlot() override { Unbind(); }

    void UpdateData(int newCount);
    const Items::CountedEntityItem& Item() const { return item; }
    bool IsSpecial() const { return isSpecial; }
    // The count last written (formatted), empty while hidden before its first count.
    const std::string& CountText() const { return countText; }

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> specialBackground;
    DualCountText count;
    Kestrel::Engine::EngineEvent<> onUpdated;
    bool isShownWhenEmpty = false;

protected:
    // Shows the inventory's count of the item and follows its changes.
    void Bind(std::shared_ptr<Items::InventoryModel> inventory, Items::CountedEntityItem slotItem, bool special);
    void OnDestroy() override { Unbind(); }

private:
    void Unbind();
    void OnResourcesUpdate(const Items::CountedEntityItem& changed);

    std::shared_ptr<Items::InventoryModel> inventory;
    Items::CountedEntityItem item;
    bool isSpecial = false;
    std::string countText;
    Kestrel::EventSubscription subscription;
};

// A slot of the resources panel, made from the panel's template for one kind.
class DynamicItemSlot final : public ItemSlot {
public:
    // Instantiates the template under the default parent, its Construct given the item and flag.
    class Factory final
        : public Kestrel::Di::PlaceholderFactory<DynamicItemSlot, Kestrel::Engine::Ref<DynamicItemSlot>,
                                                 Items::CountedEntityItem, bool> {};

    static void DeclareFields(Kestrel::Engine::FieldList<DynamicItemSlot>& fields) {
        fields.Include<ItemSlot>();
    }
    using ConstructDependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Items::InventoryModel>, Items::CountedEntityItem, bool>;
    void Construct(std::shared_ptr<Items::InventoryModel> inventory, Items::CountedEntityItem slotItem,
                   bool special) {
        Bind(std::move(inventory), std::move(slotItem), special);
    }
};

// The panel's scroll area: MoveTo eases its content to an anchored position.
class ResourceScrollRect final : public Kestrel::Engine::Component {
public:
    // "content", "moveDuration", "moveCurve".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourceScrollRect>& fields);

    void MoveTo(Kestrel::Engine::Vector2 targetPosition);
    bool IsMoving() const { return moveTween.IsActive(); }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> content;
    float moveDuration = 0.3f;
    Kestrel::Engine::AnimationCurve moveCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);

private:
    void OnDisable() override;

    Kestrel::Tween::Tweener<Kestrel::Engine::Vector2> moveTween;
};

// The HUD's row of resource slots, in the order the resources mirror gives.
class ResourcesView final : public Kestrel::Engine::Component {
public:
    // "slotRoot", "scrollRect", "slotTemplate", "layoutGroup".
    static void DeclareFields(Kestrel::Engine::FieldList<ResourcesView>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<DynamicItemSlot::Factory>>;
    void Construct(std::shared_ptr<DynamicItemSlot::Factory> factory) { slotFactory = std::move(factory); }

    void SetupView(const std::vector<Items::CountedEntityItem>& sortedItems);
    void CreateSlot(const Items::CountedEntityItem& item);
    // Each listed kind's slot (made when missing) to the list's place; kinds no longer listed stay
    // behind the listed ones.
    void UpdateResourceView(const std::vector<Items::CountedEntityItem>& sortedItems);
    void ClearSlots();
    const std::vector<Kestrel::Engine::Ref<DynamicItemSlot>>& Slots() const { return slots; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> slotRoot;
    Kestrel::Engine::Ref<ResourceScrollRect> scrollRect;
    Kestrel::Engine::Ref<DynamicItemSlot> slotTemplate;
    Kestrel::Engine::Ref<Kestrel::Engine::LayoutGroup> layoutGroup;

private:
    void OnDestroy() override { ClearSlots(); }
    // Null when the slot could not be made.
    DynamicItemSlot* SlotOf(const Items::CountedEntityItem& item);

    std::shared_ptr<DynamicItemSlot::Factory> slotFactory;
    std::vector<Kestrel::Engine::Ref<DynamicItemSlot>> slots;
};

}  // namespace Cobbleton::Ui
