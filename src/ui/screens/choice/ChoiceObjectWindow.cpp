/*
 * Fills the window's texts from the choice object's component and turns an answer into a request
 * on that same entity. Initialize stores the data and clears the answered flag, so it has to run
 * before an answer can have an effect. Choose then looks the entity up again, while the two
 * dismiss paths only report the close and leave the object untouched.
 */
#include "ui/screens/choice/ChoiceObjectWindow.h"

#include <utility>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "buildings/components/BuildingComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"

namespace Cobbleton::Ui {

using Kestrel::Ui::WindowTrigger;

void ChoiceObjectWindow::DeclareFields(Kestrel::Engine::FieldList<ChoiceObjectWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("title", &ChoiceObjectWindow::title)
        .Add("answer1", &ChoiceObjectWindow::answer1)
        .Add("answer2", &ChoiceObjectWindow::answer2)
        .Method("Choose1", &ChoiceObjectWindow::Choose1)
        .Method("Choose2", &ChoiceObjectWindow::Choose2)
        .Method("CloseOnButtonClick", &ChoiceObjectWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &ChoiceObjectWindow::CloseOnTapOutside);
}

void ChoiceObjectWindow::Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> sender,
                                   std::shared_ptr<Quest::QuestEventHandler> quests) {
    analyticEventsSender = std::move(sender);
    questEventHandler = std::move(quests);
}

void ChoiceObjectWindow::Initialize(const Data& windowData) {
    data = std::make_shared<const Data>(windowData);
    answered = false;
    Kestrel::Ecs::World* world = data->ChoiceObject.World();
    const auto* object = world != nullptr && world->IsAlive(data->ChoiceObject)
                             ? world->GetStash<Buildings::ChoiceObjectComponent>().TryGet(data->ChoiceObject)
                             : nullptr;
    // A gone world, a dead entity or a missing component leaves the texts as they were. The data
    // is already stored, so an answer can still close the window.
    if (object == nullptr) {
        return;
    }
    if (auto* text = title.Get()) {
        text->SetStringReference(object->title);
    }
    if (auto* text = answer1.Get()) {
        text->SetStringReference(object->answer1);
    }
    if (auto* text = answer2.Get()) {
        text->SetStringReference(object->answer2);
    }
}

void ChoiceObjectWindow::Choose(Content::ChoiceOption option) {
    // Stops a second click, on the same button or the other, from placing another request, and
    // ignores clicks that come before Initialize.
    if (answered || !data) {
        return;
    }
    answered = true;
    // The object may have died while the window was open. The answer then still closes the window,
    // but makes no request and fires no quest event.
    Kestrel::Ecs::World* world = data->ChoiceObject.World();
    const auto* object = world != nullptr && world->IsAlive(data->ChoiceObject)
                             ? world->GetStash<Buildings::ChoiceObjectComponent>().TryGet(data->ChoiceObject)
                             : nullptr;
    if (object != nullptr) {
        world->GetStash<Content::ChoiceObjectActionRequest>().Set(data->ChoiceObject,
                                                                  Content::ChoiceObjectActionRequest{option});
    }
    SendClose(WindowTrigger::Auto);
    // The request is already on the entity when the event fires, and the window closes only
    // afterwards.
    if (object != nullptr && questEventHandler) {
        questEventHandler->FireEvent(Quest::ChoiceDoneEvent(object->id));
    }
    Close();
}

void ChoiceObjectWindow::CloseOnButtonClick() {
    SendClose(WindowTrigger::CloseButton);
    Close();
}

void ChoiceObjectWindow::CloseOnTapOutside() {
    SendClose(WindowTrigger::TapOutOfWindow);
    Close();
}

void ChoiceObjectWindow::SendClose(WindowTrigger trigger) const {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, trigger);
    }
}

}  // namespace Cobbleton::Ui
