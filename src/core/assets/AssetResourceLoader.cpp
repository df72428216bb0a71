#include "core/assets/AssetResourceLoader.h"

#include "platform/async/FrameWaits.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"

namespace Kestrel {
namespace {

// The template's root, or null when the pack has no template at the path.
std::shared_ptr<Engine::GameObject> FindTemplate(const std::string& path, bool required) {
    Engine::TemplateLibrary& templates = Engine::Runtime::Current().GetTemplates();
    Engine::Template* found = templates.Find(path);
    if (found == nullptr) {
        try {
            found = &templates.Load(path);
        } catch (const KeyNotFoundException&) {
            if (required) {
                throw;
            }
            return nullptr;
        }
    }
    return std::static_pointer_cast<Engine::GameObject>(found->Root().shared_from_this());
}

}  // namespace

Task<std::any> AssetResourceLoader::LoadContentAsync(std::string guid, AssetType type,
                                                     CancellationToken token) {
    // The load completes on the frame loop, as the engine's asynchronous resource loads do.
    co_await Yield(FramePoint::Update, token);
    const bool isTemplate = type.contentType == std::type_index(typeid(Engine::GameObject));
    std::shared_ptr<Engine::GameObject> root = FindTemplate(guid, type.component);
    if (!root) {
        co_return std::any{};
    }
    if (!isTemplate) {
        throw InvalidCastException("The resource " + guid + " is an object template, not the type asked for");
    }
    co_return std::any(std::move(root));
}

}  // namespace Kestrel
