/*
 * One process-wide map links names to factories: registration fills it and creation looks a name
 * up.
 */
#include "core/storage/PatchTypes.h"

#include <map>

namespace Kestrel {
namespace {

// Built on first use, so registering from another file's static initializer finds a ready map.
std::map<std::string, PatchFactory, std::less<>>& Factories() {
    static std::map<std::string, PatchFactory, std::less<>> factories;
    return factories;
}

}  // namespace

void RegisterPatchType(std::string name, PatchFactory factory) {
    Factories()[std::move(name)] = std::move(factory);
}

std::shared_ptr<BasePatch> CreatePatch(std::string_view name) {
    const auto& factories = Factories();
    const auto found = factories.find(name);
    return found == factories.end() ? nullptr : found->second();
}

}  // namespace Kestrel
