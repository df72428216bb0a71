#pragma once

#include <string>

#include "platform/engine/objects/Component.h"

namespace Cobbleton::Stages {

// A tile of the exploration stage in the scene.
class TileView : public Kestrel::Engine::Component {
public:
    const std::string& Id() const { return id; }
    std::string id;
};

// The tile an entity belongs to.
struct TileParent {
    std::string id;
};

}  // namespace Cobbleton::Stages
