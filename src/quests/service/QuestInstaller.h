#pragma once

#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Quest {

// The boot scene's quest bindings: the quest service (from a container of its own, with the model
// factory), the quest event bus and the saved quest state.
class QuestInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<QuestInstaller>&) {}
    void InstallBindings(Kestrel::Di::Container& c) override;
};

// The quests' scene components.
void RegisterQuestComponents();

}  // namespace Cobbleton::Quest
