/*
 * Declares the in-memory models repository, with one hash map for models, one for settings and
 * plain lists for unit actions and decisions. The public methods fill and read them, while the
 * protected lookups serve the base class's typed getters and its link binding.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "app/models/IModelsRepository.h"

namespace Cobbleton::App {

// Ids are compared ordinally without regard to ASCII letter case: "loc_home" finds "LOC_HOME".
class ModelsRepository final : public IModelsRepository {
public:
    ModelsRepository() = default;

    using IModelsRepository::GetModel;
    using IModelsRepository::HasSettings;

    void AddModels(const Models& models) override;
    void AddSettings(const SettingsList& settings) override;
    void AddModel(std::shared_ptr<BaseDataModel> model) override;
    void AddSetting(std::shared_ptr<BaseSettings> settings) override;
    void AddUnitActions(const UnitActions& actions) override;
    void AddUnitDecisions(const UnitDecisions& decisions) override;
    bool HasModel(std::string_view key) const override;
    // A reference to the live list: a later AddUnitActions shows through it and may invalidate
    // iterators into it.
    const UnitActions& GetAllUnitActions() const override { return unitActions; }
    const UnitDecisions& GetAllUnitDecisions() const override { return unitDecisions; }

    // The model stored under the id, of whatever kind (KeyNotFoundException when none is).
    std::shared_ptr<BaseDataModel> GetModel(std::string_view key) const;
    std::size_t ModelCount() const { return modelsCache.size(); }

protected:
    // Overriding this overload would hide the base's HasSettings template, hence the
    // using-declaration above.
    bool HasSettings(std::type_index type) const override;
    std::shared_ptr<BaseDataModel> FindModel(std::string_view key) const override;
    std::shared_ptr<BaseSettings> FindSettings(std::type_index type) const override;

private:
    // The is_transparent marks here and in IgnoreCaseEqual let find take a string_view without
    // building a string.
    struct IgnoreCaseHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept;
    };
    struct IgnoreCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };

    std::unordered_map<std::string, std::shared_ptr<BaseDataModel>, IgnoreCaseHash, IgnoreCaseEqual>
        modelsCache;
    std::unordered_map<std::type_index, std::shared_ptr<BaseSettings>> settingsCache;
    UnitActions unitActions;
    UnitDecisions unitDecisions;
};

}  // namespace Cobbleton::App
