/*
 * Forwards a component's name, tag, transform and runtime to its game object, and passes changes
 * of its enabled state and message bits to the runtime's Lifecycle. The forwarding calls
 * dereference the object pointer, so they need an attached component; SetEnabled and DropMessage
 * check for the pointer and work on the component alone without it.
 */
#include "platform/engine/objects/Component.h"

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/objects/Transform.h"

namespace Kestrel::Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}
const std::string& Component::Name() const {
    return gameObject_->Name();
}
void Component::SetName(std::string name) {
    gameObject_->SetName(std::move(name));
}
Runtime& Component::OwnerRuntime() const {
    return gameObject_->OwnerRuntime();
}
const std::string& Component::Tag() const {
    return gameObject_->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (!CanBeDisabled()) {
        if (!enabled) {
            throw InvalidOperationException("A transform cannot be disabled");
        }
        // Enabling something that is never disabled changes nothing, so it is accepted silently.
        return;
    }
    if (enabled_ == enabled) {
        return;
    }
    // Without an object there is no runtime to tell, so just the flag is kept.
    if (gameObject_ == nullptr) {
        enabled_ = enabled;
        return;
    }
    OwnerRuntime().GetLifecycle().SetEnabled(*this, enabled);
}

void Component::DropMessage(Message message) {
    if (gameObject_ != nullptr) {
        OwnerRuntime().GetLifecycle().DropMessage(*this, message);
    } else {
        // Clears one bit: from AllMessages (63), dropping UpdateMessage (2) leaves 61.
        messages_ &= ~static_cast<std::uint32_t>(message);
    }
}

void Component::FixedUpdate() {
    DropMessage(FixedUpdateMessage);
}
void Component::Update() {
    DropMessage(UpdateMessage);
}
void Component::LateUpdate() {
    DropMessage(LateUpdateMessage);
}
void Component::OnApplicationFocus(bool) {
    DropMessage(FocusMessage);
}
void Component::OnApplicationPause(bool) {
    DropMessage(PauseMessage);
}
void Component::OnApplicationQuit() {
    DropMessage(QuitMessage);
}

}  // namespace Kestrel::Engine
