#pragma once

namespace Cobbleton::Content {

// The comics flow's scene: the connection-error handler unloads a comic that may be up.
class ComicsSceneController {
public:
    virtual ~ComicsSceneController() = default;
    // Unloads the comics scene when one is loaded; nothing otherwise.
    virtual void UnloadScene() = 0;
};

}  // namespace Cobbleton::Content
