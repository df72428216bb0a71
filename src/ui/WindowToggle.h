/*
 * Queues an open of TWindow on the injected manager when the control fires. Despite the name it
 * only opens: a second call queues another open instead of closing the window.
 */
#pragma once

#include <memory>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/WindowManager.h"

namespace Kestrel::Ui {

// Opens its window from a control (a button's click wired to "OnToggle").
template <class TWindow>
class WindowToggle : public Engine::Component {
public:
    template <class Self>
    static void DeclareFields(Engine::FieldList<Self>& fields) {
        fields.Method("OnToggle", &WindowToggle::OnToggle);
    }

    // Keeps a Ref, not a share in ownership, so OpenSubwindow checks it before use.
    void Construct(std::shared_ptr<WindowManager> manager) { windowManager = manager.get(); }

    // A click has nobody to await the task, so it is let go.
    void OnToggle() { OpenSubwindow().Forget(); }

    Task<void> OpenSubwindow() {
        if (!windowManager) {
            co_return;
        }
        auto open = windowManager->template OpenSubwindow<TWindow>(0);
        co_await open;
    }

private:
    Engine::Ref<WindowManager> windowManager;
};

}  // namespace Kestrel::Ui
