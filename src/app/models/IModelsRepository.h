#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "app/models/BaseSettings.h"
#include "app/models/UnitAction.h"
#include "app/models/UnitDecision.h"
#include "platform/base/Exceptions.h"

namespace Cobbleton::App {

// Every data model by id (letter case ignored), every settings asset by its exact class, and the
// unit actions and decisions in load order. Filled once at start-up; read by every subsystem.
class IModelsRepository {
public:
    using Models = std::vector<std::shared_ptr<BaseDataModel>>;
    using SettingsList = std::vector<std::shared_ptr<BaseSettings>>;
    using UnitActions = std::vector<std::shared_ptr<Units::UnitAction>>;
    using UnitDecisions = std::vector<std::shared_ptr<Units::UnitDecision>>;

    virtual ~IModelsRepository() = default;

    virtual void AddModels(const Models& models) = 0;
    virtual void AddSettings(const SettingsList& settings) = 0;
    // Throws when a model with the same id (any case) is stored already.
    virtual void AddModel(std::shared_ptr<BaseDataModel> model) = 0;
    // Throws when settings of the same class are stored already.
    virtual void AddSetting(std::shared_ptr<BaseSettings> settings) = 0;
    virtual void AddUnitActions(const UnitActions& actions) = 0;
    virtual void AddUnitDecisions(const UnitDecisions& decisions) = 0;
    virtual bool HasModel(std::string_view key) const = 0;

    template <class T>
    bool HasSettings() const {
        return HasSettings(typeid(T));
    }
    // KeyNotFoundException for an id that is not stored; InvalidCastException when the model is
    // not a T.
    template <class T>
    std::shared_ptr<T> GetModel(std::string_view key) const;
    // KeyNotFoundException when no settings of exactly the class T are stored.
    template <class T>
    std::shared_ptr<T> GetSettings() const;

    // The repository's own lists.
    virtual const UnitActions& GetAllUnitActions() const = 0;
    virtual const UnitDecisions& GetAllUnitDecisions() const = 0;

    // Binds every model link the assets hold to the stored model of its id (else to the unit action
    // or decision of that name), in one pass, then lets every asset check what it links to
    // (DataAsset::OnLinksBound). A link to an
    // id that is not stored, or to a model of another kind, throws naming the asset's file, the field
    // and the id; links bound before it stay bound.
    void ResolveLinks(const std::vector<std::shared_ptr<Kestrel::DataAsset>>& assets) const;

protected:
    virtual bool HasSettings(std::type_index type) const = 0;
    virtual std::shared_ptr<BaseDataModel> FindModel(std::string_view key) const = 0;
    virtual std::shared_ptr<BaseSettings> FindSettings(std::type_index type) const = 0;
};

[[noreturn]] void ThrowMissingKey(std::string_view key);
[[noreturn]] void ThrowModelOfOtherKind(const BaseDataModel& model, std::string_view wanted);

template <class T>
std::shared_ptr<T> IModelsRepository::GetModel(std::string_view key) const {
    static_assert(std::is_base_of_v<BaseDataModel, T>);
    std::shared_ptr<BaseDataModel> model = FindModel(key);
    if (!model) {
        ThrowMissingKey(key);
    }
    auto typed = std::dynamic_pointer_cast<T>(std::move(model));
    if (!typed) {
        ThrowModelOfOtherKind(*FindModel(key), Kestrel::ShortTypeName(typeid(T)));
    }
    return typed;
}

template <class T>
std::shared_ptr<T> IModelsRepository::GetSettings() const {
    static_assert(std::is_base_of_v<BaseSettings, T>);
    std::shared_ptr<BaseSettings> settings = FindSettings(typeid(T));
    if (!settings) {
        ThrowMissingKey(Kestrel::ShortTypeName(typeid(T)));
    }
    return std::static_pointer_cast<T>(std::move(settings));
}

}  // namespace Cobbleton::App
