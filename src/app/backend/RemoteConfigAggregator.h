#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Kestrel::Backend {

// The records of one config set, one per config class.
template <class T>
using RemoteConfigMap = std::unordered_map<std::type_index, std::shared_ptr<T>>;

// One loaded config set: the set's hash and key ("version"), both empty for the default set.
template <class T>
struct RemoteConfigAggregator {
    std::string configHash;
    std::string version;
    RemoteConfigMap<T> configs;

    // The record of class C, or none.
    template <class C>
    std::shared_ptr<C> Get() const {
        const auto found = configs.find(std::type_index(typeid(C)));
        return found == configs.end() ? nullptr : std::static_pointer_cast<C>(found->second);
    }
};

}  // namespace Kestrel::Backend
