/*
 * Passes arguments and visibility on to the referenced component; arguments are stored before the
 * refresh, so that the text is built from the new ones.
 */
#include "core/localization/LocalizedTextArgumentDisplay.h"

#include "platform/engine/objects/GameObject.h"

namespace Kestrel {

void LocalizedTextArgumentDisplay::SetArguments(std::vector<Engine::LocalizedArgument> arguments) {
    localizeEvent->StringReference().SetArguments(std::move(arguments));
    localizeEvent->RefreshString();
}

void LocalizedTextArgumentDisplay::SetActive(bool isActive) {
    localizeEvent->GetGameObject().SetActive(isActive);
}

}  // namespace Kestrel
