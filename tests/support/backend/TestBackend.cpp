/*
 * Runs a real HTTP or HTTPS server on a loopback port, so that client code can be tested over
 * actual connections. Worker threads enter through Serve, which records the request, gets a reply
 * from Dispatch and writes it out, with a delay or a deliberate fault if the reply asks for one.
 * Tests add routes and read requests from their own thread, so that shared state sits behind one
 * mutex. The constructor returns once the server is running, and Stop wakes delayed replies before
 * it joins the server thread.
 */
#include "support/backend/TestBackend.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace Kestrel::Testing {
namespace {

// Header names ignore case. The four-iterator form of equal also compares lengths, so a mere
// prefix does not match. The casts matter because tolower is undefined for negative char values.
bool NamesEqual(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// gzip written with zlib directly, so that the backend does not lean on the code under test.
std::string GzipOf(const std::string& data) {
    // Zeroed allocator fields make zlib use its default allocation functions.
    z_stream z{};
    // 15 selects the largest window, 32 KB, and adding 16 asks for a gzip header and trailer
    // instead of the zlib ones.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("test backend: deflateInit2");
    }
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete;
    // the string is cut to the real length afterwards.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // The stream is released before the status is checked, so the throw below does not leak it.
    deflateEnd(&z);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("test backend: deflate");
    }
    return out;
}

struct RouteEntry {
    std::string method;
    std::string path;
    TestBackend::Handler handler;
};

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    // If a header was sent more than once, the first recorded value is returned.
    for (const auto& [key, value] : headers) {
        if (NamesEqual(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

Reply Reply::Text(std::string body, int status) {
    Reply reply;
    reply.body = std::move(body);
    reply.status = status;
    return reply;
}

// Only the size and the byte are kept here; Serve produces the content in blocks, so a large
// answer never sits in memory whole.
Reply Reply::Filler(std::size_t bytes, char byte) {
    Reply reply;
    reply.fillerBytes = bytes;
    reply.fillerByte = byte;
    return reply;
}

Reply Reply::Json(std::string body, int status) {
    Reply reply = Text(std::move(body), status);
    reply.contentType = "application/json";
    return reply;
}

// Returning the reply itself lets calls be chained. A repeated name adds another header and does
// not replace the earlier one.
Reply& Reply::WithHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

Reply& Reply::Gzipped() {
    gzip = true;
    return *this;
}

Reply& Reply::Delayed(double seconds) {
    delaySeconds = seconds;
    return *this;
}

Reply& Reply::WithFault(Fault what) {
    fault = what;
    return *this;
}

// A throwaway self-signed certificate for 127.0.0.1 that no client trusts.
struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;

    SelfSigned() {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        if (key == nullptr || certificate == nullptr) {
            throw std::runtime_error("test backend: cannot make a certificate");
        }
        // The stored version number counts from zero, so 2 means X.509 version 3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // The certificate is valid from one hour before its creation to one hour after it.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Using the subject as issuer and signing with the certificate's own key is what makes it
        // self-signed. Signing comes last because the signature covers the fields set above.
        X509_set_issuer_name(certificate, name);
        if (X509_sign(certificate, key, EVP_sha256()) == 0) {
            throw std::runtime_error("test backend: cannot sign the certificate");
        }
    }
    ~SelfSigned() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

struct TestBackend::Impl {
    // The order of these members matters: the certificate must exist before the TLS server is
    // built from it, and the reference can bind only once the holder is filled.
    std::unique_ptr<SelfSigned> selfSigned;
    std::unique_ptr<httplib::Server> serverHolder;
    httplib::Server& server;
    bool tls = false;

    explicit Impl(bool withTls)
        : selfSigned(withTls ? std::make_unique<SelfSigned>() : nullptr),
          serverHolder(withTls
                           ? std::make_unique<httplib::SSLServer>(selfSigned->certificate, selfSigned->key)
                           : std::make_unique<httplib::Server>()),
          server(*serverHolder),
          tls(withTls) {}

    std::thread thread;
    int port = 0;

    // Guards stopping, routes, folders and requests. The port needs no lock, as it is set before
    // the server thread starts and not changed later.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<RouteEntry> routes;
    std::vector<std::pair<std::string, std::filesystem::path>> folders;
    std::vector<RecordedRequest> requests;

    // Folders are tried in the order they were added, and the first matching prefix decides, even
    // if its answer is 404. With prefix "/files", "/files/a/b.bin" becomes "a/b.bin", while
    // "/filesystem" does not match.
    std::optional<Reply> FromFolder(const std::string& path) {
        for (const auto& [prefix, folder] : folders) {
            if (!path.starts_with(prefix + "/")) {
                continue;
            }
            const std::filesystem::path relative(path.substr(prefix.size() + 1));
            // A doubled slash, as in "/files//x", leaves the absolute path "/x", and joining that
            // to the folder would discard the folder.
            if (relative.is_absolute() || relative.empty()) {
                return Reply::Text("bad path", 400);
            }
            for (const auto& part : relative) {
                // The check is per path component, so "a/../b" is refused while a name such as
                // "a..b" passes.
                if (part == "..") {
                    return Reply::Text("bad path", 400);
                }
            }
            std::ifstream file(folder / relative, std::ios::binary);
            if (!file) {
                return Reply::Text("not found", 404);
            }
            std::ostringstream content;
            content << file.rdbuf();
            Reply reply = Reply::Text(content.str());
            reply.contentType = "application/octet-stream";
            return reply;
        }
        return std::nullopt;
    }

    Reply Dispatch(const RecordedRequest& request) {
        // The handler is copied under the lock and called after it is released. It may therefore
        // run for long or call back into the backend, which would deadlock if the mutex were still
        // held.
        Handler handler;
        std::optional<Reply> served;
        {
            std::lock_guard lock(mutex);
            // The newest route for a method and path wins, so a test can replace one.
            for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
                if (it->method == request.method && it->path == request.path) {
                    handler = it->handler;
                    break;
                }
            }
            // Folders are consulted only for a GET that no route has claimed.
            if (!handler && request.method == "GET") {
                served = FromFolder(request.path);
            }
        }
        if (handler) {
            return handler(request);
        }
        return served ? std::move(*served) : Reply::Text("no route", 404);
    }

    void Serve(const httplib::Request& in, httplib::Response& out) {
        RecordedRequest request;
        request.method = in.method;
        request.path = in.path;
        const std::size_t question = in.target.find('?');
        if (question != std::string::npos) {
            // The query is kept as raw text: "/a?x=1&y=2" gives "x=1&y=2". Without a question mark
            // it stays empty.
            request.query = in.target.substr(question + 1);
        }
        for (const auto& [name, value] : in.headers) {
            // Headers the server library adds for its own bookkeeping are not what the client sent.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                name == "LOCAL_PORT") {
                continue;
            }
            request.headers.emplace_back(name, value);
        }
        request.body = in.body;
        // The server library would compress answers by itself for a client that accepts gzip; the
        // backend compresses only when a reply asks for it.
        const_cast<httplib::Request&>(in).headers.erase("Accept-Encoding");
        {
            std::lock_guard lock(mutex);
            // Recording comes before the reply is chosen, so a test can already see a request
            // whose answer is delayed or has no route.
            requests.push_back(request);
        }

        Reply reply = Dispatch(request);
        if (reply.delaySeconds > 0) {
            std::unique_lock lock(mutex);
            // The wait gives up the mutex, so other workers go on meanwhile. Stop ends it early,
            // and the request is then answered with 503.
            stopped.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds),
                             [&] { return stopping; });
            if (stopping) {
                out.status = 503;
                return;
            }
        }

        out.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            out.set_header(name, value);
        }
        // Filler replies leave here, so gzip and faults do not apply to them. For 150000 bytes the
        // provider sends 65536, 65536 and 18928. The block is shared because the provider is
        // called after Serve has returned.
        if (reply.fillerBytes > 0) {
            const std::size_t total = reply.fillerBytes;
            const auto block = std::make_shared<std::string>(64 * 1024, reply.fillerByte);
            out.set_content_provider(total, reply.contentType,
                                     [block, total](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         const std::size_t size = std::min(block->size(), total - offset);
                                         return sink.write(block->data(), size);
                                     });
            return;
        }
        std::string body = reply.body;
        // The two gzip faults compress the body even if Gzipped was not called, since they need
        // compressed data to damage.
        const bool gzipBody = reply.gzip || reply.fault == Reply::Fault::TruncatedGzip ||
                              reply.fault == Reply::Fault::CorruptGzip;
        if (gzipBody) {
            body = GzipOf(body);
            out.set_header("Content-Encoding", "gzip");
        }
        switch (reply.fault) {
            case Reply::Fault::None:
                out.set_content(body, reply.contentType);
                break;
            case Reply::Fault::TruncatedGzip:
                // The declared length matches the shortened body, so the transfer itself succeeds
                // and only decompression can notice the loss.
                body.resize(body.size() / 2);
                out.set_content(body, reply.contentType);
                break;
            case Reply::Fault::CorruptGzip:
                // Inverts up to eight bytes from one third on: for 90 bytes, positions 30 to 37.
                // The second condition keeps the last eight bytes, the gzip checksum and length,
                // unchanged.
                for (std::size_t i = body.size() / 3; i < body.size() / 3 + 8 && i + 8 < body.size(); ++i) {
                    body[i] = static_cast<char>(~body[i]);
                }
                out.set_content(body, reply.contentType);
                break;
            case Reply::Fault::DropConnection:
                // The headers promise at least one byte, even for an empty body, and the provider
                // fails before sending any, so the client is left waiting for data when the
                // connection ends.
                out.set_content_provider(std::max<std::size_t>(body.size(), 1), reply.contentType,
                                         [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                break;
            case Reply::Fault::TruncateBody: {
                auto shared = std::make_shared<std::string>(body);
                // Declares the full length but sends half: 10 bytes are announced and 5 sent. The
                // minimum of 2 keeps the answer incomplete even for an empty or one-byte body.
                out.set_content_provider(std::max<std::size_t>(shared->size(), 2), reply.contentType,
                                         [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                             if (offset == 0) {
                                                 sink.write(shared->data(), shared->size() / 2);
                                             }
                                             return false;
                                         });
                break;
            }
        }
    }
};

TestBackend::TestBackend() : TestBackend(Options{}) {}

TestBackend::TestBackend(Options options) : impl_(std::make_unique<Impl>(options.tls)) {
    Impl& impl = *impl_;
    // Enough workers that many slow answers can wait side by side.
    impl.server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // The catch-all patterns hand these methods to Serve, so routes added later need no change to
    // the server.
    const auto serve = [&impl](const httplib::Request& in, httplib::Response& out) { impl.Serve(in, out); };
    impl.server.Get(".*", serve);
    impl.server.Post(".*", serve);
    impl.server.Put(".*", serve);
    impl.server.Patch(".*", serve);
    impl.server.Delete(".*", serve);
    impl.server.Options(".*", serve);
    // Binding is separate from listening, so the port chosen by the system is known before the
    // thread starts.
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) {
        throw std::runtime_error("test backend: cannot bind 127.0.0.1");
    }
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // Stop() must not run before the accept loop, or the loop would never end.
    while (!impl.server.is_running()) {
        std::this_thread::yield();
    }
}

TestBackend::~TestBackend() {
    // The server thread uses the Impl, so it has to be joined before the members are destroyed.
    Stop();
}

void TestBackend::Stop() {
    {
        std::lock_guard lock(impl_->mutex);
        // The flag is set under the mutex so that a worker about to wait cannot miss both the flag
        // and the notification.
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    // After the first Stop the thread is no longer joinable, so the destructor can call Stop again
    // without joining twice.
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

int TestBackend::Port() const {
    return impl_->port;
}

std::string TestBackend::BaseUrl() const {
    return (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl_->port);
}

void TestBackend::Route(std::string method, std::string path, Reply reply) {
    Route(std::move(method), std::move(path), [reply](const RecordedRequest&) { return reply; });
}

void TestBackend::Route(std::string method, std::string path, std::vector<Reply> replies) {
    // An empty list has no last reply to repeat, and size() - 1 below would wrap around.
    if (replies.empty()) {
        throw std::invalid_argument("test backend: a route needs a reply");
    }
    struct Turns {
        std::mutex mutex;
        std::vector<Reply> replies;
        std::size_t next = 0;
    };
    // Dispatch copies the handler for each request; the shared pointer makes all copies advance
    // one counter. The separate mutex is needed because handlers run outside the backend's lock.
    auto turns = std::make_shared<Turns>();
    turns->replies = std::move(replies);
    Route(std::move(method), std::move(path), [turns](const RecordedRequest&) {
        std::lock_guard lock(turns->mutex);
        // The last reply repeats once the list is used up: with two replies the indexes run 0, 1,
        // 1, and so on.
        const std::size_t index = std::min(turns->next, turns->replies.size() - 1);
        ++turns->next;
        return turns->replies[index];
    });
}

void TestBackend::Route(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes.push_back(RouteEntry{std::move(method), std::move(path), std::move(handler)});
}

void TestBackend::ServeFolder(std::string prefix, std::filesystem::path folder) {
    // FromFolder adds the slash itself, so "/files/" is stored as "/files", and "/" becomes empty
    // and covers paths from the root.
    while (prefix.ends_with('/')) {
        prefix.pop_back();
    }
    std::lock_guard lock(impl_->mutex);
    impl_->folders.emplace_back(std::move(prefix), std::move(folder));
}

std::vector<RecordedRequest> TestBackend::Requests() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, so the caller can go through it while workers record further requests.
    return impl_->requests;
}

std::size_t TestBackend::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

std::vector<RecordedRequest> TestBackend::RequestsTo(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> matching;
    for (const auto& request : impl_->requests) {
        // The path is compared without its query and must match exactly, including case.
        if (request.path == path) {
            matching.push_back(request);
        }
    }
    return matching;
}

void TestBackend::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    // Only the record is emptied; routes and folders stay in force.
    impl_->requests.clear();
}

}  // namespace Kestrel::Testing
