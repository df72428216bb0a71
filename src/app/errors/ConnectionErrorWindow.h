#pragma once

#include <memory>

#include "platform/async/CompletionSource.h"
#include "platform/engine/objects/Component.h"

namespace Cobbleton::App {

// What stopped the game, so the window's template shows the matching text.
enum class ConnectionErrorKind {
    // The backend could not be reached.
    Connection = 0,
    // A local failure (unreadable save data, a program error): not a connection problem.
    DataFault = 1,
};

// The modal window offering the one way on after gameplay stopped: reload the application. Its
// template's reload button is wired to Reload().
class ConnectionErrorWindow : public Kestrel::Engine::Component {
public:
    // The window's data: the source its button completes, and the kind of failure.
    struct Data {
        Kestrel::CompletionSource<> completionSource;
        ConnectionErrorKind kind = ConnectionErrorKind::Connection;
        friend bool operator==(const Data& a, const Data& b) {
            return a.completionSource.Task().CorePointer() == b.completionSource.Task().CorePointer() &&
                   a.kind == b.kind;
        }
    };

    void Initialize(std::shared_ptr<Data> data) { data_ = std::move(data); }
    const std::shared_ptr<Data>& WindowData() const { return data_; }
    ConnectionErrorKind Kind() const { return data_ ? data_->kind : ConnectionErrorKind::Connection; }

    // The button: completes the data's source once; later presses find it completed.
    void Reload();

private:
    std::shared_ptr<Data> data_;
};

// What the handler needs of the window manager: open ConnectionErrorWindow with this data as a
// modal subwindow at priority 0, fire and forget.
class IErrorWindowOpener {
public:
    virtual ~IErrorWindowOpener() = default;
    virtual void OpenConnectionErrorWindow(std::shared_ptr<ConnectionErrorWindow::Data> data) = 0;
};

}  // namespace Cobbleton::App
