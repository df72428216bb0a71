/*
 * Connects the console's command panel to scene objects. Construct builds the panel model, Show
 * turns its entries into buttons, and a button's click comes back through Execute, which passes
 * the argument text and the clear flag to the model before running the command. Disabling the
 * component hides the model and destroys the buttons, so the next Show starts from an empty list.
 * Without a console there is no model, and commands do nothing.
 */
#include "debug/CheatCommandManager.h"

#include "debug/CheatCommandButton.h"
#include "platform/console/DebugConsole.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/ui/InputField.h"

namespace Cobbleton::Cheats {

char32_t ToUpperInvariant(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - (U'a' - U'A');
    }
    // The basic Cyrillic small letters sit 0x20 above their capitals: U+0430 maps to U+0410.
    if (c >= U'\u0430' && c <= U'\u044F') {
        return c - 0x20;
    }
    // This letter lies outside that block, 0x50 above its capital, so it needs its own case.
    if (c == U'\u0451') {
        return U'\u0401';
    }
    return c;
}

void CheatCommandManager::DeclareFields(Kestrel::Engine::FieldList<CheatCommandManager>& fields) {
    fields.Add("content", &CheatCommandManager::content)
        .Add("buttonTemplate", &CheatCommandManager::buttonTemplate)
        .Add("argsInputField", &CheatCommandManager::argsInputField)
        .Add("shouldClearOnExecute", &CheatCommandManager::shouldClearOnExecute)
        .Method("Show", &CheatCommandManager::Show)
        .Method("SetAutoClear", &CheatCommandManager::SetAutoClear);
}

void CheatCommandManager::Construct(std::shared_ptr<Kestrel::Console::DebugConsole> debugConsole) {
    console = std::move(debugConsole);
    // The panel is built on a reference to the console, which the `console` member keeps alive.
    panel = console ? std::make_unique<Kestrel::Console::CommandPanel>(*console) : nullptr;
}

void CheatCommandManager::Awake() {
    if (auto* field = argsInputField.Get()) {
        field->SetOnValidateInput([](const std::string&, int, char32_t added) { return ToUpperInvariant(added); });
    }
}

void CheatCommandManager::OnDestroy() {
    if (auto* field = argsInputField.Get()) {
        field->SetOnValidateInput(nullptr);
    }
}

void CheatCommandManager::Show() {
    // The object is activated even without a panel, so the view still opens when no console was
    // injected.
    GetGameObject().SetActive(true);
    if (!panel) {
        return;
    }
    panel->Show();
    const CheatCommandButton* original = buttonTemplate.Get();
    if (original == nullptr) {
        return;
    }
    for (const Kestrel::Console::PanelButton& entry : panel->Buttons()) {
        CheatCommandButton& button = Kestrel::Engine::Instantiate(*original, content.Get());
        // The callback captures `this`, so a button must not be clicked after the manager is gone;
        // OnDisable destroys the buttons.
        button.SetCommand(
            entry.command, [this](const std::string& command, int count) { Execute(command, count); },
            entry.parameterCount);
        buttons.push_back(&button);
    }
}

void CheatCommandManager::SetAutoClear(bool autoClear) { shouldClearOnExecute = autoClear; }

void CheatCommandManager::Execute(const std::string& command, int parameterCount) {
    if (!panel) {
        return;
    }
    Kestrel::Engine::InputField* field = argsInputField.Get();
    // Text and flag are handed over on each run, so edits made since Show count.
    panel->SetArgumentText(field != nullptr ? field->GetText() : std::string());
    panel->SetAutoClear(shouldClearOnExecute);
    panel->Execute(command, parameterCount);
    // A command without parameters leaves the typed text in place for a later one.
    if (field != nullptr && parameterCount > 0 && shouldClearOnExecute) {
        field->SetText(std::string());
    }
}

void CheatCommandManager::OnDisable() {
    // Dropped before the objects are destroyed, so Buttons() doesn't hand out pointers to dying
    // buttons.
    buttons.clear();
    if (panel) {
        panel->Hide();
    }
    Kestrel::Engine::Transform* parent = content.Get();
    if (parent == nullptr) {
        return;
    }
    // Counting down visits each child once, whether or not a destroyed one leaves the list
    // immediately. Everything under `content` goes, not only what Show made.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        Kestrel::Engine::Object::Destroy(&parent->GetChild(i).GetGameObject());
    }
}

}  // namespace Cobbleton::Cheats
