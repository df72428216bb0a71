#include "platform/engine/localization/LocalizedStringDatabase.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/localization/StringTable.h"

namespace Kestrel::Engine {

std::shared_ptr<TableOperation> LocalizedStringDatabase::GetTableAsync(const TableReference& table,
                                                                       const Locale* locale) {
    const Locale& target = locale != nullptr ? *locale : settings_.SelectedLocale();
    auto key = std::make_pair(table.TableCollectionName(), target.code);
    if (const auto at = tables_.find(key); at != tables_.end() && !at->second->Failed()) {
        return at->second;
    }
    auto operation = std::make_shared<TableOperation>();
    if (table.IsEmpty()) {
        operation->Fail(std::make_exception_ptr(
            ArgumentException("No string table is named (an empty table reference)")));
        return operation;
    }
    tables_.insert_or_assign(key, operation);
    std::weak_ptr<TableOperation> weak = operation;
    settings_.TableProvider().LoadTable(
        table.TableCollectionName(), target,
        [weak](std::shared_ptr<StringTable> loaded, std::exception_ptr error) {
            auto op = weak.lock();
            if (!op) {
                return;
            }
            if (error) {
                op->Fail(error);
            } else {
                op->Succeed(std::move(loaded));
            }
        });
    return operation;
}

StringTable* LocalizedStringDatabase::GetTable(const TableReference& table, const Locale* locale) {
    auto operation = GetTableAsync(table, locale);
    return operation->IsDone() && !operation->Failed() ? operation->Result().get() : nullptr;
}

std::shared_ptr<LocalizationOperation> LocalizedStringDatabase::PreloadTables(
    const std::vector<TableReference>& tables, const Locale* locale) {
    struct Preload {
        std::shared_ptr<LocalizationOperation> all = std::make_shared<LocalizationOperation>();
        std::vector<std::exception_ptr> errors;
        std::size_t remaining = 0;
    };
    auto preload = std::make_shared<Preload>();
    preload->errors.resize(tables.size());
    preload->remaining = tables.size();
    auto all = preload->all;
    if (tables.empty()) {
        all->Succeed();
        return all;
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        GetTableAsync(tables[i], locale)->OnCompleted([preload, i](LocalizationOperation& load) {
            preload->errors[i] = load.Error();
            if (--preload->remaining != 0) {
                return;
            }
            for (const auto& error : preload->errors) {
                if (error) {
                    preload->all->Fail(error);
                    return;
                }
            }
            preload->all->Succeed();
        });
    }
    return all;
}

std::string LocalizedStringDatabase::GetLocalizedString(const TableReference& table,
                                                        const TableEntryReference& entry,
                                                        const std::vector<LocalizedArgument>& arguments,
                                                        const Locale* locale) {
    const StringTable* loaded = table.IsEmpty() ? nullptr : GetTable(table, locale);
    const StringTableEntry* found = nullptr;
    if (loaded != nullptr) {
        const std::int64_t id = entry.ResolveKeyId(loaded->SharedData());
        found = id != 0 ? loaded->GetEntry(id) : nullptr;
    }
    if (found == nullptr) {
        const std::string& name = entry.HasKey() ? entry.Key() : std::to_string(entry.KeyId());
        Debug::LogWarning(
            fmt::format("No translation found for '{}' in {}", name, table.TableCollectionName()));
        return {};
    }
    std::string problem;
    std::string text = found->GetLocalizedString(arguments, &problem);
    if (!problem.empty()) {
        Debug::LogWarning(fmt::format("{} '{}' in {}: {}", "Localized string", found->key,
                                      table.TableCollectionName(), problem));
    }
    return text;
}

std::size_t LocalizedStringDatabase::LoadedCount() const {
    std::size_t count = 0;
    for (const auto& [key, operation] : tables_) {
        if (operation->IsDone() && !operation->Failed()) {
            ++count;
        }
    }
    return count;
}

}  // namespace Kestrel::Engine
