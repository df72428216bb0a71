#pragma once

#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "quests/hints/service/HintArrow.h"

namespace Cobbleton::Quest {

// The stage's hints: the service, its locker and the highlighter in a sub-container of their own
// (so they are initialized and disposed with it), the hint arrows' pool made from `hintArrow`, and
// the hint factory. {"type": "HintInstaller", "fields": {"hintArrow": {"template": ...}}}.
class HintInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static constexpr const char* ArrowPoolGroup = "Pools/HintArrowPool";

    static void DeclareFields(Kestrel::Engine::FieldList<HintInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    Kestrel::Engine::Ref<HintArrow> hintArrow;
};

// Registers the hints' scene components by name.
void RegisterHintComponents();

}  // namespace Cobbleton::Quest
