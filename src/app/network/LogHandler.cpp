#include "app/network/LogHandler.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/network/TimeoutException.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/base/IDisposable.h"
#include "platform/bytes/Utf8.h"
#include "platform/engine/FrameLoop.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::NetworkClient {
namespace {

std::string_view TargetOf(const RequestContext& ctx) {
    return ctx.URL().empty() ? std::string_view(ctx.Endpoint()) : std::string_view(ctx.URL());
}

std::chrono::system_clock::time_point UtcNow() {
    const Engine::FrameLoop* loop = Engine::FrameLoop::TryCurrent();
    return loop != nullptr ? loop->Time().UtcNow() : std::chrono::system_clock::now();
}

}  // namespace

LogHandler::LogHandler(std::shared_ptr<IMessageHandler> wrapped, std::shared_ptr<IClientLogger> clientLogger,
                       std::shared_ptr<INetworkClientSettings> settings, std::shared_ptr<Options> options,
                       std::shared_ptr<ICredentials> credentials)
    : wrapped_(std::move(wrapped)),
      clientLogger_(std::move(clientLogger)),
      settings_(std::move(settings)),
      detail_(options ? options->detail : Detail::Full),
      credentials_(std::move(credentials)) {
    if (!wrapped_ || !clientLogger_ || !settings_) {
        throw ArgumentNullException("LogHandler: a wrapped handler, a client logger and settings are needed");
    }
}

Task<AnyResponse> LogHandler::SendCoreAsync(RequestContextPtr ctx, ResultType result) {
    WriteRequest(*ctx);
    std::exception_ptr failure;
    try {
        auto send = wrapped_->SendCoreAsync(ctx, result);
        AnyResponse answer = co_await std::move(send);
        WriteAnswer(*ctx, answer);
        co_return std::move(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    WriteFailure(*ctx, failure);
    std::rethrow_exception(failure);
}

// The platform's default date form: month/day/year and a 24-hour time.
void LogHandler::AppendDate() {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(UtcNow());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", utc.tm_mon + 1,
                                     utc.tm_mday, utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    builder_.append(text, static_cast<std::size_t>(length));
    builder_ += ": ";
}

void LogHandler::WriteRequest(const RequestContext& ctx) {
    const Net::LogLevel level = settings_->LogLevel();
    if (level == Net::LogLevel::None) {
        return;
    }
    const bool verbose = level == Net::LogLevel::Verbose;
    if (verbose) {
        AppendDate();
    }
    builder_ += ctx.Method();
    builder_ += " request to ";
    builder_ += TargetOf(ctx);
    builder_ += '\n';
    const bool hasBody = ctx.BodyData() && !ctx.BodyData()->empty();
    if (detail_ == Detail::FirstLinesOnly || ctx.LogsFirstLinesOnly()) {
        // Nothing past the first line.
    } else if (!verbose) {
        if (hasBody) {
            AppendText(*ctx.BodyData());
            builder_ += '\n';
        }
    } else {
        builder_ += '\n';
        builder_ += "Headers: ";
        if (ctx.Headers().Empty()) {
            builder_ += "empty\n";
        } else {
            builder_ += '\n';
            for (const auto& [name, value] : ctx.Headers().Fields()) {
                builder_ += name;
                builder_ += ": ";
                builder_ += Engine::WebHeaders::NamesEqual(name, "Authorization") ? AuthorizationMask
                                                                                  : std::string_view(value);
                builder_ += " \n";
            }
        }
        builder_ += '\n';
        builder_ += "Body: ";
        if (hasBody) {
            builder_ += '\n';
            AppendText(*ctx.BodyData());
            builder_ += '\n';
        } else {
            builder_ += "empty\n";
        }
    }
    Flush();
}

void LogHandler::WriteAnswer(const RequestContext& ctx, const IResponse& answer) {
    const Net::LogLevel level = settings_->LogLevel();
    if (level == Net::LogLevel::None) {
        return;
    }
    const bool verbose = level == Net::LogLevel::Verbose;
    if (verbose) {
        AppendDate();
    }
    builder_ += ctx.Method();
    builder_ += " response ";
    builder_ += std::to_string(answer.ResponseCode());
    builder_ += " from ";
    builder_ += TargetOf(ctx);
    builder_ += '\n';
    const bool hasContent = !answer.Content().empty();
    if (detail_ == Detail::FirstLinesOnly || ctx.LogsFirstLinesOnly()) {
        // Nothing past the first line.
    } else if (!verbose) {
        if (hasContent) {
            AppendText(answer.Content());
            builder_ += '\n';
        }
    } else {
        builder_ += '\n';
        builder_ += "Content: ";
        if (hasContent) {
            builder_ += '\n';
            AppendText(answer.Content());
            builder_ += '\n';
        } else {
            builder_ += "empty\n";
        }
    }
    Flush();
}

void LogHandler::WriteFailure(const RequestContext& ctx, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceledException&) {
        builder_ += "Request Canceled: ";
        builder_ += ctx.Method();
        builder_ += ' ';
        builder_ += ctx.URL();
    } catch (const TimeoutException&) {
        builder_ += "Request Timeout: ";
        builder_ += ctx.Method();
        builder_ += ' ';
        builder_ += ctx.URL();
    } catch (const Engine::WebRequestException& webFailure) {
        builder_ += "Request Http Error code ";
        builder_ += std::to_string(webFailure.ResponseCode());
        builder_ += ": ";
        builder_ += ctx.Method();
        builder_ += ' ';
        builder_ += ctx.URL();
        builder_ += " Message:";
        const bool firstLinesOnly = detail_ == Detail::FirstLinesOnly || ctx.LogsFirstLinesOnly();
        builder_ += firstLinesOnly ? std::string_view(webFailure.Error()) : std::string_view(webFailure.what());
        builder_ += " Result:";
        builder_ += Engine::ToString(webFailure.Result());
    } catch (...) {
        return;
    }
    Flush();
}

void LogHandler::AppendText(ByteSpan bytes) {
    const std::string_view text = Utf8::SkipBom(AsText(bytes));
    if (text.size() <= MaxShownBytes) {
        Utf8::DecodeAppend(text, builder_);
        return;
    }
    Utf8::DecodeAppend(text.substr(0, Utf8::NextBoundary(text, MaxShownBytes)), builder_);
    builder_ += "… (" + std::to_string(bytes.size()) + " bytes)";
}

void LogHandler::Flush() {
    const ScopeGuard clear([this] { builder_.clear(); });
    CredentialMask::Apply(builder_, credentials_.get());
    clientLogger_->Log(builder_);
}

}  // namespace Kestrel::NetworkClient
