/*
 * Declares a factory that makes a shared request context from one call's arguments, with a
 * shortcut for each of three verbs over a general Create. Strings, payload, query and token are
 * taken by value so that they can be moved into the context, while the headers come by reference
 * and are copied.
 */
#pragma once

#include <memory>
#include <string>

#include "app/network/INetworkClientSettings.h"
#include "app/network/RequestContext.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {

// Builds the caller's context of each request: the client's default headers, "Content-Type" JSON
// unless a default header names another, "Accept-Encoding" gzip when the call allows compression,
// and the settings' retry values.
class RequestContextFactory {
public:
    using Dependencies = Di::Inject<std::shared_ptr<INetworkClientSettings>>;
    // Throws ArgumentNullException for null settings, so the other methods use them unchecked.
    explicit RequestContextFactory(std::shared_ptr<INetworkClientSettings> settings);

    RequestContextPtr CreateGet(std::string endpoint, const Engine::WebHeaders& headers,
                                CancellationToken cancellationToken, bool requireAuthentication,
                                bool supportCompression, QueryParameters query) const;
    RequestContextPtr CreatePost(std::string endpoint, Payload payload, const Engine::WebHeaders& headers,
                                 CancellationToken cancellationToken, bool requireAuthentication,
                                 bool supportCompression, QueryParameters query) const;
    RequestContextPtr CreatePut(std::string endpoint, Payload payload, const Engine::WebHeaders& headers,
                                CancellationToken cancellationToken, bool requireAuthentication,
                                bool supportCompression, QueryParameters query) const;
    // For verbs without a shortcut; the method text goes into the context as given, with no check
    // or change of case.
    RequestContextPtr Create(std::string method, std::string endpoint, Payload payload,
                             const Engine::WebHeaders& headers, CancellationToken cancellationToken,
                             bool requireAuthentication, bool supportCompression,
                             QueryParameters query) const;

private:
    // Not null once the constructor has returned.
    std::shared_ptr<INetworkClientSettings> settings_;
};

}  // namespace Kestrel::NetworkClient
