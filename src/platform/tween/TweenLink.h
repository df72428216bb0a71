#pragma once

#include <memory>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/tween/Handle.h"
#include "platform/tween/TweenCore.h"

namespace Kestrel::Tween {

// Kept on an object that KillOnDisable tweens are linked to: kills them when the object is
// deactivated. (Destruction reaches every linked tween through the object's destroy token.)
class TweenLink final : public Engine::Component {
public:
    TweenLink() { DropAllMessages(); }

    void Add(const std::shared_ptr<TweenCore>& tween);

private:
    void OnDisable() override;

    std::vector<std::weak_ptr<TweenCore>> links_;
};

}  // namespace Kestrel::Tween
