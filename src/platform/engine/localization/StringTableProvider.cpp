#include "platform/engine/localization/StringTableProvider.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/localization/StringTable.h"
#include "platform/engine/scenes/ContentFiles.h"

namespace Kestrel::Engine {

void FileStringTableProvider::LoadTable(const std::string& collection, const Locale& locale, Done done) {
    std::shared_ptr<StringTable> table;
    try {
        auto& shared = shared_[collection];
        if (!shared) {
            auto file = ReadContentFile(contentDir_, "localization", collection);
            if (!file) {
                throw KeyNotFoundException(fmt::format(
                    "No string table collection \"{}\" (localization/{}.json)", collection, collection));
            }
            shared = SharedTableData::FromJson(file->text, file->displayName);
        }
        const std::string key = collection + "_" + locale.code;
        auto file = ReadContentFile(contentDir_, "localization", key);
        if (!file) {
            throw KeyNotFoundException(
                fmt::format("No string table \"{}\" for locale \"{}\" (localization/{}.json)", collection,
                            locale.code, key));
        }
        table = StringTable::FromJson(file->text, file->displayName, shared, locale.code);
    } catch (...) {
        if (shared_[collection] == nullptr) {
            shared_.erase(collection);
        }
        done(nullptr, std::current_exception());
        return;
    }
    done(std::move(table), nullptr);
}

}  // namespace Kestrel::Engine
