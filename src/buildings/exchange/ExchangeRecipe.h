#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "items/components/CountedItems.h"
#include "platform/base/OrderedDictionary.h"

namespace Cobbleton::Buildings {

// One trade of an exchange building: `price` (item template and count per exchange) for `result`.
// A value: equal when the id and both items (entity and count) are, so it serves as a key.
struct ExchangeRecipe {
    std::string id;
    Items::CountedEntityItem price;
    Items::CountedEntityItem result;

    friend bool operator==(const ExchangeRecipe& a, const ExchangeRecipe& b) {
        return a.id == b.id && a.price.item == b.price.item && a.price.count == b.price.count &&
               a.result.item == b.result.item && a.result.count == b.result.count;
    }
};

struct ExchangeRecipeHash {
    std::size_t operator()(const ExchangeRecipe& recipe) const {
        std::size_t hash = std::hash<std::string>{}(recipe.id);
        const auto mix = [&hash](std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
        mix(std::hash<Kestrel::Ecs::Entity>{}(recipe.price.item));
        mix(std::hash<int>{}(recipe.price.count));
        mix(std::hash<Kestrel::Ecs::Entity>{}(recipe.result.item));
        mix(std::hash<int>{}(recipe.result.count));
        return hash;
    }
};

// How many times to apply each recipe, in the order the recipes were added.
using CountedRecipes = Kestrel::OrderedDictionary<ExchangeRecipe, int, ExchangeRecipeHash>;

}  // namespace Cobbleton::Buildings
