/*
 * Answers whether a string reference is usable and which key it stands for. The lookup rules out
 * null and empty references first, then goes through the table to its shared data.
 */
#include "core/localization/LocalizedStringExtensions.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/localization/StringTable.h"

namespace Kestrel {

bool LocalizedStringExtensions::IsEmpty(const Engine::LocalizedString* s) {
    return s == nullptr || s->IsEmpty();
}

std::optional<std::string> LocalizedStringExtensions::TryResolveKeyName(const Engine::LocalizedString* ls) {
    if (IsEmpty(ls)) {
        return std::nullopt;
    }
    const auto* table = Engine::LocalizationSettings::Instance().StringDatabase().GetTable(ls->Table());
    if (table == nullptr) {
        Engine::Debug::LogError(
            fmt::format("Cannot obtain {0} for {1}", ls->Table().ToString(), ls->Entry().ToString()));
        return std::nullopt;
    }
    const std::string* key = ls->Entry().ResolveKeyName(table->SharedData());
    // Unlike a missing table, an unknown entry gives no result without a log line.
    if (key == nullptr) {
        return std::nullopt;
    }
    // Returned as a copy, so the result does not depend on the table staying loaded.
    return *key;
}

}  // namespace Kestrel
