/*
 * Fills pooled price views with an icon and a missing count, and registers the price components by
 * name with the engine.
 */
#include "quests/prices/QuestPricePanel.h"

#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "ui/common/NumberFormatters.h"

namespace Cobbleton::Quest {

void QuestPriceView::Pool::Reinitialize(const std::shared_ptr<QuestPriceView>& item, Kestrel::Engine::Transform* parent,
                                        std::shared_ptr<Kestrel::Engine::Sprite> icon, int count) {
    // A pooled view may still carry the parent and data of its last use, so both are set on each
    // spawn.
    item->GetTransform().SetParent(parent, false);
    item->SetData(icon, count);
}

void QuestPriceView::DeclareFields(Kestrel::Engine::FieldList<QuestPriceView>& fields) {
    // These strings are the field names scene data refers to, so renaming one means changing the
    // scenes too.
    fields.Add("icon", &QuestPriceView::icon).Add("counter", &QuestPriceView::counter).Add("checkmark", &QuestPriceView::checkmark);
}

void QuestPriceView::SetData(const std::shared_ptr<Kestrel::Engine::Sprite>& iconSprite, int count) {
    // The mark and the counter are never both switched on: a count of 3 shows the number, while 0
    // or -2 shows the mark. Each reference is tested by itself, so a view lacking one part still
    // fills the others.
    if (Kestrel::Engine::Image* mark = checkmark.Get()) {
        mark->GetGameObject().SetActive(count <= 0);
    }
    if (Kestrel::Engine::Text* text = counter.Get()) {
        text->GetGameObject().SetActive(count > 0);
        if (count > 0) {
            text->SetText(Ui::NumberNotation::ToNotation(count));
        }
    }
    if (Kestrel::Engine::Image* image = icon.Get()) {
        image->SetSprite(iconSprite);
    }
}

void RegisterQuestPriceComponents() {
    Kestrel::Engine::RegisterComponent<QuestPriceView>("QuestPriceView");
    Kestrel::Engine::RegisterComponent<QuestPricePanelProvider>("QuestPricePanelProvider");
}

}  // namespace Cobbleton::Quest
