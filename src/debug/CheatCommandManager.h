#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/console/CommandPanel.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Console {
class DebugConsole;
}
namespace Kestrel::Engine {
class InputField;
class Transform;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine

namespace Cobbleton::Cheats {

class CheatCommandButton;

// The cheat panel: one button per console command under `content`, and one argument field whose
// typed letters read in upper case. The buttons live from Show until the panel is disabled.
class CheatCommandManager final : public Kestrel::Engine::Component {
public:
    // "content", "buttonTemplate", "argsInputField", "shouldClearOnExecute"; the methods "Show"
    // and "SetAutoClear".
    static void DeclareFields(Kestrel::Engine::FieldList<CheatCommandManager>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Console::DebugConsole>>;
    void Construct(std::shared_ptr<Kestrel::Console::DebugConsole> console);

    void Show();
    void SetAutoClear(bool autoClear);
    void Execute(const std::string& command, int parameterCount);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The buttons made by the last Show (destroyed ones are gone at the end of their frame).
    const std::vector<CheatCommandButton*>& Buttons() const { return buttons; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> content;
    Kestrel::Engine::Ref<CheatCommandButton> buttonTemplate;
    Kestrel::Engine::Ref<Kestrel::Engine::InputField> argsInputField;
    bool shouldClearOnExecute = false;

private:
    std::shared_ptr<Kestrel::Console::DebugConsole> console;
    std::unique_ptr<Kestrel::Console::CommandPanel> panel;
    std::vector<CheatCommandButton*> buttons;
};

// Upper case of a typed character: ASCII and Cyrillic letters; anything else stays as it is.
char32_t ToUpperInvariant(char32_t character);

// Scene marks of the debug panel with no behaviour of their own.
class DebugResetProgress final : public Kestrel::Engine::Component {};
class ServerStateSaveButton final : public Kestrel::Engine::Component {};

}  // namespace Cobbleton::Cheats
