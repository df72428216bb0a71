#include "platform/engine/localization/LocalizedString.h"

#include "platform/engine/localization/LocalizationSettings.h"

namespace Kestrel::Engine {

std::string LocalizedString::GetLocalizedString(const Locale* locale) const {
    return LocalizationSettings::Instance().StringDatabase().GetLocalizedString(table_, entry_, arguments_,
                                                                                locale);
}

std::shared_ptr<TableOperation> LocalizedString::LoadTableAsync(const Locale* locale) const {
    return LocalizationSettings::Instance().StringDatabase().GetTableAsync(table_, locale);
}

}  // namespace Kestrel::Engine
