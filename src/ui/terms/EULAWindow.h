#pragma once

#include <memory>
#include <string>

#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"

namespace Cobbleton::App {
class EulaURLs;
}

namespace Cobbleton::Ui {

// The data the terms window is opened with: a fresh completion source per record, completed with
// true when the player accepts. Copies share the source; records are equal when they share it.
class EULAWindowData final : public Kestrel::Ui::WindowDataOf<EULAWindowData> {
public:
    EULAWindowData();

    // Ends with true once the player has accepted.
    Kestrel::Task<bool> CompletionResult() const { return completionSource->Task(); }
    // Completes with true; a second call does nothing.
    void SetResult() const;
    // "Data { CompletionResult = (Pending) }".
    std::string ToString() const;

    friend bool operator==(const EULAWindowData& a, const EULAWindowData& b) {
        return a.completionSource == b.completionSource;
    }

private:
    std::shared_ptr<Kestrel::CompletionSource<bool>> completionSource;
};

// The terms-acceptance window of the first run: no close button; the accept button (Confirm)
// completes the data and closes the window.
class EULAWindow final : public Kestrel::Ui::BaseDataWindow<EULAWindowData> {
public:
    using Data = EULAWindowData;

    static void DeclareFields(Kestrel::Engine::FieldList<EULAWindow>& fields);

    void Confirm();

    const std::shared_ptr<const Data>& GetData() const { return data; }

protected:
    void Initialize(const Data& windowData) override;

private:
    std::shared_ptr<const Data> data;
};

// The two link buttons of the terms window.
class EULAPanel final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<EULAPanel>& fields);

    // The links may be unbound (a boot scene without the settings installer): the buttons then do nothing.
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::EulaURLs>>;
    void Construct(std::shared_ptr<App::EulaURLs> eulaURLs);

    void OpenTermsOfUse();
    void OpenPrivacyPolicy();

private:
    std::shared_ptr<App::EulaURLs> eulaUrLs;
};

// Registers the terms window's scene components.
void RegisterTermsComponents();

}  // namespace Cobbleton::Ui
