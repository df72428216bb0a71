/*
 * Stores data models by id and settings by class, and binds the links between assets. Single adds
 * refuse null and duplicates, and the list versions of models and settings go through them.
 * Lookups end in the Find methods, which return null for a missing entry; the callers decide
 * whether that is an error. ResolveLinks needs the linked models to be stored beforehand.
 */
#include "app/models/ModelsRepository.h"

#include <string>

namespace Cobbleton::App {
namespace {

// Raises ASCII letters only, whatever the locale: 'b' is 98 - 97 + 65 = 66, 'B'. Other bytes, such
// as those of UTF-8 letters, stay as they are.
constexpr char Fold(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

void ThrowMissingKey(std::string_view key) {
    throw Kestrel::KeyNotFoundException("The given key '" + std::string(key) +
                                        "' was not present in the dictionary.");
}

void ThrowModelOfOtherKind(const BaseDataModel& model, std::string_view wanted) {
    throw Kestrel::InvalidCastException("The model " + model.Id() + " is a " +
                                        Kestrel::ShortTypeName(typeid(model)) + ", not a " +
                                        std::string(wanted));
}

std::size_t ModelsRepository::IgnoreCaseHash::operator()(std::string_view key) const noexcept {
    // FNV-1a over the folded letters.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : key) {
        // Folds just as IgnoreCaseEqual does, since keys that compare equal must hash equal. The
        // cast keeps a negative char from spreading its sign over the upper bits.
        hash = (hash ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
    }
    return hash;
}

bool ModelsRepository::IgnoreCaseEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) {
            return false;
        }
    }
    return true;
}

// Stops at the first model AddModel refuses; those before it stay stored.
void ModelsRepository::AddModels(const Models& models) {
    for (const auto& model : models) {
        AddModel(model);
    }
}

void ModelsRepository::AddSettings(const SettingsList& settings) {
    for (const auto& setting : settings) {
        AddSetting(setting);
    }
}

void ModelsRepository::AddModel(std::shared_ptr<BaseDataModel> model) {
    if (!model) {
        throw Kestrel::ArgumentNullException("model");
    }
    const std::string& key = model->Id();
    if (HasModel(key)) {
        throw Kestrel::Exception("В репозитории уже есть объект " + key);
    }
    // The map keeps its own copy of the id, in the letter case it was first stored with.
    modelsCache.emplace(key, std::move(model));
}

void ModelsRepository::AddSetting(std::shared_ptr<BaseSettings> settings) {
    if (!settings) {
        throw Kestrel::ArgumentNullException("settings");
    }
    // The class of the object itself, not BaseSettings. Settings of a derived class therefore do
    // not clash with those of their base, and GetSettings can cast statically because the key
    // names the exact class.
    const std::type_index type = typeid(*settings);
    if (settingsCache.contains(type)) {
        throw Kestrel::Exception("В репозитории уже есть настройки с типом " +
                                 Kestrel::ShortTypeName(typeid(*settings)));
    }
    settingsCache.emplace(type, std::move(settings));
}

void ModelsRepository::AddUnitActions(const UnitActions& actions) {
    unitActions.insert(unitActions.end(), actions.begin(), actions.end());
}

void ModelsRepository::AddUnitDecisions(const UnitDecisions& decisions) {
    unitDecisions.insert(unitDecisions.end(), decisions.begin(), decisions.end());
}

void IModelsRepository::ResolveLinks(const std::vector<std::shared_ptr<Kestrel::DataAsset>>& assets) const {
    for (const auto& asset : assets) {
        for (const auto& link : asset->Links()) {
            const auto model = FindModel(link->Id());
            const std::string where = (asset->Source().empty() ? asset->Name() : asset->Source()) +
                                      ": field \"" + link->Field() + "\": ";
            if (!model) {
                throw Kestrel::Exception(where + "no data model has the id \"" + link->Id() + "\"");
            }
            // Bind returns false when the model is not of the link's type, and the message then
            // names both types.
            if (!link->Bind(model)) {
                throw Kestrel::Exception(where + "the data model \"" + link->Id() + "\" is a " +
                                         Kestrel::ShortTypeName(typeid(*model)) + ", not a " +
                                         link->ExpectedType());
            }
        }
    }
    // A second pass, so that an asset checking its links can also follow those of assets later in
    // the list. It is not reached when a link fails.
    for (const auto& asset : assets) {
        asset->OnLinksBound();
    }
}

bool ModelsRepository::HasModel(std::string_view key) const {
    return modelsCache.find(key) != modelsCache.end();
}

bool ModelsRepository::HasSettings(std::type_index type) const {
    return settingsCache.contains(type);
}

std::shared_ptr<BaseDataModel> ModelsRepository::GetModel(std::string_view key) const {
    auto model = FindModel(key);
    if (!model) {
        ThrowMissingKey(key);
    }
    return model;
}

std::shared_ptr<BaseDataModel> ModelsRepository::FindModel(std::string_view key) const {
    const auto found = modelsCache.find(key);
    return found == modelsCache.end() ? nullptr : found->second;
}

std::shared_ptr<BaseSettings> ModelsRepository::FindSettings(std::type_index type) const {
    const auto found = settingsCache.find(type);
    return found == settingsCache.end() ? nullptr : found->second;
}

}  // namespace Cobbleton::App
