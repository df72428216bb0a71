#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/network/IResponse.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::NetworkClient {

// What every answer carries. Body and headers are shared, so a response made over another one
// copies no bytes.
class ResponseBase : public IResponse {
public:
    const ByteBuffer& Content() const override { return *content_; }
    std::int64_t ResponseCode() const override { return responseCode_; }
    const Engine::WebHeaders& ResponseHeaders() const override { return *responseHeaders_; }
    const std::string& Error() const override { return error_; }
    const std::shared_ptr<const ByteBuffer>& SharedContent() const { return content_; }

protected:
    ResponseBase(std::shared_ptr<const ByteBuffer> content, std::int64_t responseCode,
                 std::shared_ptr<const Engine::WebHeaders> responseHeaders, std::string error)
        : content_(content ? std::move(content) : std::make_shared<const ByteBuffer>()),
          responseCode_(responseCode),
          responseHeaders_(responseHeaders ? std::move(responseHeaders)
                                           : std::make_shared<const Engine::WebHeaders>()),
          error_(std::move(error)) {}
    // Over another response: its code, headers and error; `content` when given, else its content.
    ResponseBase(const ResponseBase& response, std::optional<ByteBuffer> content)
        : content_(content ? std::make_shared<const ByteBuffer>(std::move(*content)) : response.content_),
          responseCode_(response.responseCode_),
          responseHeaders_(response.responseHeaders_),
          error_(response.error_) {}

private:
    std::shared_ptr<const ByteBuffer> content_;
    std::int64_t responseCode_;
    std::shared_ptr<const Engine::WebHeaders> responseHeaders_;
    std::string error_;
};

// The chain's answer before it reaches the caller's type: the value is whatever the handlers made
// of it for the caller (empty: none was made, the caller gets the default of its type).
class AnyResponse final : public ResponseBase {
public:
    AnyResponse(std::shared_ptr<const ByteBuffer> content, std::int64_t responseCode,
                std::shared_ptr<const Engine::WebHeaders> responseHeaders, std::string error)
        : ResponseBase(std::move(content), responseCode, std::move(responseHeaders), std::move(error)) {}
    AnyResponse(ByteBuffer content, std::int64_t responseCode, Engine::WebHeaders responseHeaders,
                std::string error)
        : AnyResponse(std::make_shared<const ByteBuffer>(std::move(content)), responseCode,
                      std::make_shared<const Engine::WebHeaders>(std::move(responseHeaders)),
                      std::move(error)) {}
    AnyResponse(const AnyResponse& response, std::any value, std::optional<ByteBuffer> content = std::nullopt)
        : ResponseBase(response, std::move(content)), value_(std::move(value)) {}
    AnyResponse(const AnyResponse&) = default;
    AnyResponse(AnyResponse&&) noexcept = default;
    AnyResponse& operator=(const AnyResponse&) = default;
    AnyResponse& operator=(AnyResponse&&) noexcept = default;

    bool HasValue() const { return value_.has_value(); }
    const std::any& Value() const { return value_; }
    std::any& Value() { return value_; }

private:
    std::any value_;
};

// The chain's answer as the caller's type T: `Value` is the default of T when no handler made one.
template <class T>
class MessageResponse final : public ResponseBase {
public:
    MessageResponse(ByteBuffer content, std::int64_t responseCode, Engine::WebHeaders responseHeaders,
                    std::string error)
        : ResponseBase(std::make_shared<const ByteBuffer>(std::move(content)), responseCode,
                       std::make_shared<const Engine::WebHeaders>(std::move(responseHeaders)),
                       std::move(error)) {}
    MessageResponse(const ResponseBase& response, T value, std::optional<ByteBuffer> content = std::nullopt)
        : ResponseBase(response, std::move(content)), value_(std::move(value)) {}
    explicit MessageResponse(AnyResponse response) : ResponseBase(response, std::nullopt) {
        if (response.HasValue()) {
            T* value = std::any_cast<T>(&response.Value());
            if (value == nullptr) {
                throw InvalidCastException(
                    "The network answer holds a value of another type than the caller's");
            }
            value_ = std::move(*value);
        }
    }

    const T& Value() const& { return value_; }
    T Value() && { return std::move(value_); }

private:
    T value_{};
};

}  // namespace Kestrel::NetworkClient
