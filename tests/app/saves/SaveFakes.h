#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/backend/IBackendStateApi.h"
#include "app/network/IRequestHandler.h"
#include "core/lifecycle/IAppReloader.h"
#include "platform/async/CompletionSource.h"
#include "platform/web/WebRequestException.h"

namespace Cobbleton::App::Testing {

namespace Net = Kestrel::NetworkClient;

// An upload handle the test ends by hand.
class FakeUpload final : public Net::IRequestHandler {
public:
    explicit FakeUpload(std::string payload) : payload(std::move(payload)) {}

    Net::Status Status() const override { return status; }
    bool IsSuccess() const override { return status == Net::Status::Complete; }
    Kestrel::Task<std::shared_ptr<const Net::IResponse>> CompleteTask() const override {
        return source.Task();
    }
    // Counts only direct calls; an upload ended through its token leaves the count at 0.
    void Cancel() override {
        ++cancelCount;
        End(Net::Status::Cancelled);
    }
    void Dispose() override { disposed = true; }

    void Complete() { End(Net::Status::Complete); }
    // Sets the exception itself, because End would turn an Error status into a cancelled task.
    // Fail(500) gives the message "HTTP/1.1 500".
    void Fail(int code) {
        status = Net::Status::Error;
        source.TrySetException(std::make_exception_ptr(
            Kestrel::Engine::WebRequestException(Kestrel::Engine::WebRequestResult::ProtocolError, code,
                                                 "HTTP/1.1 " + std::to_string(code), "", {})));
    }
    void End(Net::Status ended) {
        // The status is set before the task ends, so code resumed by the task already sees the
        // final one. A completed upload carries a null response.
        status = ended;
        if (ended == Net::Status::Complete) {
            source.TrySetResult(nullptr);
        } else {
            source.TrySetCanceled();
        }
    }

    std::string payload;
    Net::Status status = Net::Status::Processing;
    int cancelCount = 0;
    bool disposed = false;
    Kestrel::CompletionSource<std::shared_ptr<const Net::IResponse>> source;
};

// Records every upload started and hands out the backend's snapshot when asked.
class FakeStateApi final : public Kestrel::Backend::IBackendStateApi {
public:
    // All callers wait on the same source, and the token is ignored.
    Kestrel::Task<std::string> GetState(Kestrel::CancellationToken) override { return state.Task(); }
    std::shared_ptr<Net::IRequestHandler> SaveState(std::string gameState,
                                                    Kestrel::CancellationToken token) override {
        auto upload = std::make_shared<FakeUpload>(std::move(gameState));
        uploads.push_back(upload);
        // The token is looked at only once, here; cancelling it later does not end the upload.
        if (token.IsCancellationRequested()) {
            upload->End(Net::Status::Cancelled);
        }
        return upload;
    }

    std::vector<std::shared_ptr<FakeUpload>> uploads;
    Kestrel::CompletionSource<std::string> state;
};

class FakeReloader final : public Kestrel::IAppReloader {
public:
    void Reload() override { ++reloads; }
    int reloads = 0;
};

}  // namespace Cobbleton::App::Testing
