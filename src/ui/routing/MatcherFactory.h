#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "ui/routing/IRouterManager.h"

namespace Cobbleton::Ui {

// Makes the matcher of an address step: one factory per matcher kind, given the step's id.
class MatcherFactory {
public:
    using Factory = std::function<std::shared_ptr<IMatcher>(const std::string& id)>;

    template <class TMatcher>
    void Register(Factory factory) {
        factories_[std::type_index(typeid(TMatcher))] = std::move(factory);
    }
    // An unregistered kind throws InvalidOperationException.
    std::shared_ptr<IMatcher> Create(const MatchBuildData& step) const;

private:
    std::unordered_map<std::type_index, Factory> factories_;
};

}  // namespace Cobbleton::Ui
