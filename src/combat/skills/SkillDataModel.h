#pragma once

#include <memory>
#include <string>

#include "app/models/BaseDataModel.h"
#include "combat/skills/SkillRequests.h"
#include "core/assets/IAssetLoader.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Cobbleton::Combat {

// The editor data of one skill (ids "SKILL_..."); each kind builds its creation data from it,
// loading the assets it names.
class SkillDataModel : public App::BaseDataModel {
public:
    int priority = 0;
    float cooldown = 0;
    // The clip's own length, and how long it plays in the game.
    float skillClipDuration = 1;
    float skillClipSpedUpDuration = 1;
    // Normalized moment of the effect in the clip.
    float invokeEffectPointer = 0;
    SkillSlot slot = SkillSlot::Skill1;
    Kestrel::Engine::AssetReference areaDamageDrawer;

    // A sped-up length of 0 or less plays the clip at its own pace.
    float SkillSpeedMultiplier() const {
        return skillClipSpedUpDuration > 0 ? skillClipDuration / skillClipSpedUpDuration : 1.0f;
    }
    float ClipDuration() const { return skillClipSpedUpDuration > 0 ? skillClipSpedUpDuration : skillClipDuration; }

    virtual Kestrel::Task<std::shared_ptr<SkillCreationData>> Create(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                                      Kestrel::CancellationToken cancellation) = 0;

    template <class TDrawer>
    Kestrel::Task<std::shared_ptr<TDrawer>> LoadDrawer(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                       Kestrel::CancellationToken cancellation) const {
        return LoadGO<TDrawer>(areaDamageDrawer, std::move(assetLoader), std::move(cancellation));
    }

    // None for an empty reference. A failed load, or a template without the wanted component,
    // fails naming the key.
    template <class T>
    static Kestrel::Task<std::shared_ptr<T>> LoadGO(Kestrel::Engine::AssetReference reference,
                                                    std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                    Kestrel::CancellationToken cancellation) {
        if (!reference.RuntimeKeyIsValid()) {
            co_return nullptr;
        }
        std::shared_ptr<T> asset;
        std::string failure;
        try {
            auto load = assetLoader->LoadAsync<T>(reference.key, cancellation);
            asset = co_await load;
        } catch (const Kestrel::OperationCanceledException&) {
            throw;
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (!failure.empty()) {
            throw Kestrel::InvalidOperationException("The skill asset \"" + reference.key +
                                                     "\" failed to load: " + failure);
        }
        if (!asset) {
            throw Kestrel::InvalidOperationException("The skill asset \"" + reference.key + "\" has no " +
                                                     Kestrel::ShortTypeName(typeid(T)));
        }
        co_return asset;
    }

    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Combat
