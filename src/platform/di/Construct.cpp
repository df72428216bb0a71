/*
 * Maps a component's dynamic type to the function that injects it, in one table shared by all
 * containers; a repeated registration overwrites its entry.
 */
#include "platform/di/Construct.h"

#include <typeindex>
#include <unordered_map>

namespace Kestrel::Di::Detail {

namespace {
std::unordered_map<std::type_index, ConstructFunction>& Registry() {
    // Built on first use, so registrations made during static initialization find it ready.
    static std::unordered_map<std::type_index, ConstructFunction> registry;
    return registry;
}
}  // namespace

void RegisterConstructFunction(const std::type_info& type, ConstructFunction function) {
    Registry()[std::type_index(type)] = function;
}

ConstructFunction FindConstructFunction(const std::type_info& type) {
    auto& registry = Registry();
    auto found = registry.find(std::type_index(type));
    return found == registry.end() ? nullptr : found->second;
}

}  // namespace Kestrel::Di::Detail
