#pragma once

#include <memory>

#include "content/choice/ChoiceObjectComponents.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "ui/WindowProvider.h"
#include "ui/WindowTrigger.h"

namespace Kestrel::Engine {
class LocalizeStringEvent;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}

namespace Cobbleton::Ui {

// The choice object whose question the window asks.
class ChoiceObjectWindowData final : public Kestrel::Ui::WindowDataOf<ChoiceObjectWindowData> {
public:
    explicit ChoiceObjectWindowData(Kestrel::Ecs::Entity choiceObject) : ChoiceObject(choiceObject) {}

    friend bool operator==(const ChoiceObjectWindowData&, const ChoiceObjectWindowData&) = default;

    Kestrel::Ecs::Entity ChoiceObject;
};

// Asks a choice object's question; an answer asks the object to run its actions, tells the quests
// and closes the window. It answers once per opening.
class ChoiceObjectWindow final : public Kestrel::Ui::BaseDataWindow<ChoiceObjectWindowData>,
                                 public Kestrel::Ui::IWorldWindow {
public:
    using Data = ChoiceObjectWindowData;
    static constexpr const char* WindowName = "ChoiceObjectWindow";

    static void DeclareFields(Kestrel::Engine::FieldList<ChoiceObjectWindow>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                                                      Kestrel::Di::Optional<Quest::QuestEventHandler>>;
    void Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   std::shared_ptr<Quest::QuestEventHandler> questEventHandler);
    // The window reaches the world through its object's entity, safe to test once the world is gone.
    void InjectWorld(Kestrel::Ecs::World&) override {}

    void Choose1() { Choose(Content::ChoiceOption::Answer1); }
    void Choose2() { Choose(Content::ChoiceOption::Answer2); }
    void CloseOnButtonClick();
    void CloseOnTapOutside();

    const std::shared_ptr<const Data>& GetData() const { return data; }

    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> title;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> answer1;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> answer2;

protected:
    void Initialize(const Data& windowData) override;

private:
    void Choose(Content::ChoiceOption option);
    void SendClose(Kestrel::Ui::WindowTrigger trigger) const;

    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<Quest::QuestEventHandler> questEventHandler;
    std::shared_ptr<const Data> data;
    bool answered = false;
};

// On the window's entity (with WindowOpenedFlag while it is open).
struct ChoiceObjectWindowComponent : Kestrel::Ui::IEcsWindowComponent<ChoiceObjectWindow> {};

class ChoiceObjectWindowComponentProvider final
    : public Kestrel::Ui::WindowProvider<ChoiceObjectWindow, ChoiceObjectWindowComponent> {};

}  // namespace Cobbleton::Ui
