#pragma once

#include <memory>
#include <vector>

#include "platform/di/MemoryPool.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Image;
class Sprite;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Quest {

// One price item of the current quest: its icon and the count still missing, or a check mark once
// nothing of it is missing.
class QuestPriceView final : public Kestrel::Engine::Component {
public:
    // Spawned with (parent, icon, count).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<QuestPriceView, Kestrel::Engine::Transform*,
                                                            std::shared_ptr<Kestrel::Engine::Sprite>, int> {
    protected:
        void Reinitialize(const std::shared_ptr<QuestPriceView>& item, Kestrel::Engine::Transform* parent,
                          std::shared_ptr<Kestrel::Engine::Sprite> icon, int count) override;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<QuestPriceView>& fields);

    // The check mark when count <= 0, else the count in notation.
    void SetData(const std::shared_ptr<Kestrel::Engine::Sprite>& iconSprite, int count);

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> counter;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> checkmark;
};

// One price panel of the UI; `root` is the parent of its item views, `views` exactly those shown.
struct QuestPricePanel {
    static void DeclareFields(Kestrel::Engine::FieldList<QuestPricePanel>& fields) {
        fields.Add("root", &QuestPricePanel::root);
    }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> root;
    std::vector<std::shared_ptr<QuestPriceView>> views;
};

// Scene side: {"type": "QuestPricePanelProvider", "fields": {"root": {"ref": N}}}.
class QuestPricePanelProvider final : public Kestrel::Ecs::ComponentProvider<QuestPricePanel> {};

}  // namespace Cobbleton::Quest
