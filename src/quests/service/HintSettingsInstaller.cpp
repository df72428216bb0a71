/*
 * Binds the settings asset assigned in the scene, or a default-built one.
 */
#include "quests/service/HintSettingsInstaller.h"

#include "core/assets/DataAssetFields.h"
#include "platform/di/Container.h"
#include "quests/hints/HintSettings.h"

namespace Cobbleton::Quest {

void HintSettingsInstaller::DeclareFields(Kestrel::Engine::FieldList<HintSettingsInstaller>& fields) {
    fields.Add("settings", &HintSettingsInstaller::settings);
}

void HintSettingsInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // The fallback goes to the container only; the settings field stays null, so other code should
    // take the settings from the container.
    c.BindInstance(settings ? settings : std::make_shared<HintSettings>());
}

}  // namespace Cobbleton::Quest
