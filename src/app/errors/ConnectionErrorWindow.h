#pragma once

#include <memory>

#include "platform/async/CompletionSource.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"

namespace Kestrel::Ui {
class WindowManager;
}

namespace Cobbleton::App {

// What stopped the game, so the window's template shows the matching text.
enum class ConnectionErrorKind {
    // The backend could not be reached.
    Connection = 0,
    // A local failure (unreadable save data, a program error): not a connection problem.
    DataFault = 1,
};

// The window's data: the source its button completes, and the kind of failure.
struct ConnectionErrorWindowData final : Kestrel::Ui::WindowDataOf<ConnectionErrorWindowData> {
    Kestrel::CompletionSource<> completionSource;
    ConnectionErrorKind kind = ConnectionErrorKind::Connection;
    friend bool operator==(const ConnectionErrorWindowData& a, const ConnectionErrorWindowData& b) {
        return a.completionSource.Task().CorePointer() == b.completionSource.Task().CorePointer() &&
               a.kind == b.kind;
    }
};

// The modal window offering the one way on after gameplay stopped: reload the application. Its
// template's reload button is wired to Reload().
class ConnectionErrorWindow : public Kestrel::Ui::BaseDataWindow<struct ConnectionErrorWindowData> {
public:
    using Data = ConnectionErrorWindowData;

    static void DeclareFields(Kestrel::Engine::FieldList<ConnectionErrorWindow>& fields);

    // Keeps the data (a copy shares the completion source).
    void Initialize(std::shared_ptr<Data> data) { data_ = std::move(data); }
    const std::shared_ptr<Data>& WindowData() const { return data_; }
    ConnectionErrorKind Kind() const { return data_ ? data_->kind : ConnectionErrorKind::Connection; }

    // The button: completes the data's source once; later presses find it completed.
    void Reload();

protected:
    void Initialize(const Data& data) override;

private:
    void ShowKind();

    std::shared_ptr<Data> data_;
    // The texts of the two kinds; the template may leave them out.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> connectionText_;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> localFaultText_;
};

// What the handler needs of the window manager: open ConnectionErrorWindow with this data as a
// modal subwindow at priority 0, fire and forget.
class IErrorWindowOpener {
public:
    virtual ~IErrorWindowOpener() = default;
    virtual void OpenConnectionErrorWindow(std::shared_ptr<ConnectionErrorWindow::Data> data) = 0;
};

// Opens the window through the boot scene's window manager.
class ErrorWindowOpener final : public IErrorWindowOpener {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Ui::WindowManager>>;
    explicit ErrorWindowOpener(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager);

    void OpenConnectionErrorWindow(std::shared_ptr<ConnectionErrorWindow::Data> data) override;

private:
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
};

}  // namespace Cobbleton::App
