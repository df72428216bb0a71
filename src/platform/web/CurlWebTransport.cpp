/*
 * Runs HTTP transfers on libcurl's multi socket interface without blocking the caller. Start
 * configures a handle and adds it; after that, progress happens inside Poll, where libcurl calls
 * back into OnHeader and OnBody to fill the response, and into OnSocket and OnTimer to say which
 * sockets and deadline to watch. Completed transfers are classified by Finish, detached by Remove
 * and handed to the caller. The callbacks share the transport's state without locks, so calls on
 * one transport must not overlap.
 */
#include "platform/web/CurlWebTransport.h"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "platform/base/Exceptions.h"

namespace Kestrel::Engine {

// State of one running transfer, owned by `active_`. libcurl, `paused_` and the transfer's
// transportHandle hold its raw address, so it must stay at one place on the heap until Remove. Its
// shared pointer also keeps the request alive, whose upload bytes libcurl reads without copying.
struct CurlWebTransport::Easy {
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    std::shared_ptr<WebTransfer> transfer;
    std::string statusLine;
    // Tells a write error caused by OnBody's limit from other write errors when Finish classifies
    // the result.
    bool limitExceeded = false;
    bool paused = false;
    CurlWebTransport* owner = nullptr;
    std::size_t index = 0;  // in `active_`
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Easy() {
        if (handle != nullptr) {
            curl_easy_cleanup(handle);
        }
        // The list goes after the handle, because libcurl refers to it rather than copying it.
        // Freeing a null list does nothing.
        curl_slist_free_all(headers);
    }
};

namespace {

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

void InitialiseCurlOnce() {
    // A function-local static is initialised once even with several threads arriving together. If
    // the lambda throws, it counts as uninitialised and the next transport tries again.
    static const bool initialised = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw InvalidOperationException("libcurl cannot be initialised");
        }
        return true;
    }();
    (void)initialised;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// libcurl calls this once per complete header line. Returning anything but the full length would
// abort the transfer, so lines that are not understood are skipped by returning the length too.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& easy = *static_cast<CurlWebTransport::Easy*>(context);
    const std::size_t length = size * count;
    const std::string_view line = Trim(std::string_view(data, length));
    WebResponseData& response = easy.transfer->response;
    if (line.starts_with("HTTP/")) {
        // A new answer (after an interim one): only the last one's headers count.
        easy.statusLine = line;
        response.headers.Clear();
        response.contentLength = -1;
        // In "HTTP/1.1 404 Not Found" the space is at 8, so the three characters from 9 give 404.
        // Without a readable number the code becomes 0, or stays as it was if there is no space.
        const std::size_t space = line.find(' ');
        if (space != std::string_view::npos) {
            std::int64_t code = 0;
            const std::string_view digits = line.substr(space + 1, 3);
            std::from_chars(digits.data(), digits.data() + digits.size(), code);
            response.responseCode = code;
        }
        return length;
    }
    const std::size_t colon = line.find(':');
    // The blank line that ends the headers also arrives here and has no colon.
    if (colon == std::string_view::npos || colon == 0) {
        return length;
    }
    const std::string_view name = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    response.headers.Append(name, value);
    if (WebHeaders::NamesEqual(name, "Content-Length")) {
        std::int64_t announced = -1;
        if (std::from_chars(value.data(), value.data() + value.size(), announced).ec == std::errc{}) {
            response.contentLength = announced;
            // Room for the announced body up front: growing a buffer of megabytes copies it, which
            // would cost a frame. Never more than the request's limit (or 64 MiB without one).
            const std::size_t limit = easy.transfer->request.maxDownloadBytes;
            const std::size_t ceiling = limit != 0 ? limit : std::size_t{64} << 20;
            if (announced > 0 && response.body.empty()) {
                response.body.reserve(std::min(static_cast<std::size_t>(announced), ceiling));
            }
        }
    }
    return length;
}

// Takes one chunk of the body, or refuses it. The poll budget is asked before the size limit, so a
// paused chunk leaves the body untouched and is judged against the limit when it is delivered
// again.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& easy = *static_cast<CurlWebTransport::Easy*>(context);
    const std::size_t length = size * count;
    ByteBuffer& body = easy.transfer->response.body;
    const std::size_t limit = easy.transfer->request.maxDownloadBytes;
    if (!easy.owner->TakeIn(easy, length)) {
        return CURL_WRITEFUNC_PAUSE;  // libcurl keeps the data and hands it over again once resumed
    }
    // The min keeps the unsigned subtraction from wrapping. With a limit of 100 and 90 bytes
    // stored, 10 are left, so a chunk of 20 is over; an error answer still stores the first 10 of
    // them. A limit of 0 means none.
    if (limit != 0 && length > limit - std::min(limit, body.size())) {
        // An error answer keeps what fits (its first bytes explain it) and is still reported as the
        // error it is; any other answer fails as too long.
        if (easy.transfer->response.responseCode >= 400) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
            body.insert(body.end(), bytes, bytes + (limit - std::min(limit, body.size())));
        }
        easy.limitExceeded = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    body.insert(body.end(), bytes, bytes + length);
    return length;
}

// curl_easy_setopt is variadic and converts nothing, so T must be exactly the type the option
// expects. That is why callers write 1L or cast to curl_off_t.
template <class T>
void Option(CURL* handle, CURLoption option, T value) {
    if (curl_easy_setopt(handle, option, value) != CURLE_OK) {
        throw InvalidOperationException("libcurl refused option " + std::to_string(static_cast<int>(option)));
    }
}

// Turns libcurl's result and the HTTP status into the response's result and error text. The status
// is read even after a failure, because an error answer cut off at the limit must still be told
// apart from a successful one that was too long.
void Finish(CurlWebTransport::Easy& easy, CURLcode code) {
    WebResponseData& response = easy.transfer->response;
    long status = 0;
    curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &status);
    response.responseCode = status;
    if (code == CURLE_OK) {
        if (status >= 400) {
            response.result = WebRequestResult::ProtocolError;
            response.error = easy.statusLine.empty() ? "HTTP " + std::to_string(status) : easy.statusLine;
        } else {
            response.result = WebRequestResult::Success;
        }
        return;
    }
    if (code == CURLE_WRITE_ERROR && easy.limitExceeded && status >= 400) {
        response.result = WebRequestResult::ProtocolError;
        response.error = easy.statusLine.empty() ? "HTTP " + std::to_string(status) : easy.statusLine;
        return;
    }
    if (code == CURLE_WRITE_ERROR && easy.limitExceeded) {
        response.result = WebRequestResult::DataProcessingError;
        response.error = "Download exceeds the limit of " +
                         std::to_string(easy.transfer->request.maxDownloadBytes) + " bytes";
        return;
    }
    if (code == CURLE_BAD_CONTENT_ENCODING) {
        response.result = WebRequestResult::DataProcessingError;
        response.error = curl_easy_strerror(code);
        return;
    }
    response.result = WebRequestResult::ConnectionError;
    if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = "Request timeout";
    } else if (easy.errorBuffer[0] != '\0') {
        response.error = easy.errorBuffer;
    } else {
        response.error = curl_easy_strerror(code);
    }
}

}  // namespace

CurlWebTransport::CurlWebTransport() {
    InitialiseCurlOnce();
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) {
        throw InvalidOperationException("web transport: cannot create an epoll set");
    }
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
        // The destructor does not run when a constructor throws, so the epoll descriptor has to be
        // closed by hand here.
        close(epoll_);
        throw InvalidOperationException("libcurl: cannot create a multi handle");
    }
    curl_multi_setopt(Multi(multi_), CURLMOPT_SOCKETFUNCTION, &CurlWebTransport::OnSocket);
    // libcurl keeps this pointer for its callbacks, so the transport must stay at its address for
    // as long as the multi handle exists.
    curl_multi_setopt(Multi(multi_), CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(Multi(multi_), CURLMOPT_TIMERFUNCTION, &CurlWebTransport::OnTimer);
    curl_multi_setopt(Multi(multi_), CURLMOPT_TIMERDATA, this);
}

CurlWebTransport::~CurlWebTransport() {
    // Handles have to leave the multi handle before it is cleaned up. The epoll set is closed
    // last, since libcurl may still call OnSocket during the cleanup. Unfinished transfers are
    // dropped without a result.
    while (!active_.empty()) {
        Remove(*active_.back());
    }
    curl_multi_cleanup(Multi(multi_));
    close(epoll_);
}

// Sets up a transfer and queues it; adding the handle makes libcurl request a timer, and a later
// Poll does the work. Until the handle is added, a throw destroys the Easy and leaves `active_`
// and the transfer's transportHandle unchanged.
void CurlWebTransport::Start(const std::shared_ptr<WebTransfer>& transfer) {
    auto easy = std::make_unique<Easy>();
    easy->transfer = transfer;
    easy->owner = this;
    easy->handle = curl_easy_init();
    if (easy->handle == nullptr) {
        throw InvalidOperationException("libcurl: cannot create a transfer");
    }
    CURL* handle = easy->handle;
    const WebRequestData& request = transfer->request;

    Option(handle, CURLOPT_URL, request.url.c_str());
    Option(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    Option(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    Option(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for timeouts, which would affect the whole process and is
    // unsuitable with several threads.
    Option(handle, CURLOPT_NOSIGNAL, 1L);
    Option(handle, CURLOPT_ERRORBUFFER, easy->errorBuffer);
    // Lets Poll get from a finished libcurl handle back to its Easy.
    Option(handle, CURLOPT_PRIVATE, easy.get());
    Option(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
    Option(handle, CURLOPT_HEADERDATA, easy.get());
    Option(handle, CURLOPT_WRITEFUNCTION, &OnBody);
    Option(handle, CURLOPT_WRITEDATA, easy.get());
    if (request.timeoutSeconds > 0) {
        Option(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds) * 1000L);
    }

    const std::string& method = request.method;
    if (request.upload) {
        // The explicit size lets the body contain zero bytes; otherwise libcurl would measure it
        // as a C string. POSTFIELDS implies POST, so for another method, such as PUT, only the
        // verb is replaced below.
        Option(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.upload->size()));
        Option(handle, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(request.upload->data()));
        if (method != "POST") {
            Option(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
    } else if (method == "GET") {
        Option(handle, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // HEAD needs this option rather than a custom verb, because libcurl would otherwise wait
        // for a body that never comes.
        Option(handle, CURLOPT_NOBODY, 1L);
    } else {
        Option(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    const auto addHeader = [&](const std::string& line) {
        // On failure the append returns null and leaves the old list intact. Keeping the result
        // apart until it is checked lets the Easy still free that list.
        curl_slist* grown = curl_slist_append(easy->headers, line.c_str());
        if (grown == nullptr) {
            throw InvalidOperationException("libcurl: cannot add a header");
        }
        easy->headers = grown;
    };
    for (const auto& [name, value] : request.headers.Fields()) {
        addHeader(name + ": " + value);
    }
    // Nothing but what the caller set: no form content type for uploads, no 100-continue round trip.
    if (!request.headers.Has("Content-Type")) {
        // A name with nothing after the colon tells libcurl to leave out the header it would add
        // by itself.
        addHeader("Content-Type:");
    }
    addHeader("Expect:");
    Option(handle, CURLOPT_HTTPHEADER, easy->headers);

    if (curl_multi_add_handle(Multi(multi_), handle) != CURLM_OK) {
        throw InvalidOperationException("libcurl: cannot start a transfer");
    }
    // The index must match the slot that push_back fills below; Remove relies on it to find the
    // entry without a search.
    easy->index = active_.size();
    transfer->transportHandle = easy.get();
    active_.push_back(std::move(easy));
}

bool CurlWebTransport::TakeIn(Easy& easy, std::size_t length) {
    // The budget is checked before the chunk is counted, so the last accepted chunk may overshoot
    // it. With 1,048,000 bytes counted, 16,384 more are still taken, and the next chunk is
    // refused.
    if (bytesThisPoll_ >= BytesPerPoll) {
        // The flag keeps a transfer from entering `paused_` twice.
        if (!easy.paused) {
            easy.paused = true;
            paused_.push_back(&easy);
        }
        return false;
    }
    bytesThisPoll_ += length;
    return true;
}

// Detaches a transfer and destroys its Easy, so the reference is dead on return. The paused entry
// goes first, or the next Poll would resume a freed object, and the handle leaves the multi handle
// before its cleanup.
void CurlWebTransport::Remove(Easy& easy) {
    if (easy.paused) {
        std::erase(paused_, &easy);
        easy.paused = false;
    }
    curl_multi_remove_handle(Multi(multi_), easy.handle);
    easy.transfer->transportHandle = nullptr;
    const std::size_t index = easy.index;
    // Fills the gap with the last entry instead of shifting: removing index 1 of 4 moves the entry
    // at 3 to 1 and corrects its index. The order of `active_` therefore means nothing.
    if (index + 1 != active_.size()) {
        std::swap(active_[index], active_.back());
        active_[index]->index = index;
    }
    active_.pop_back();
}

void CurlWebTransport::Abort(WebTransfer& transfer) {
    // The handle is null before Start and after Remove, so aborting a finished transfer does
    // nothing. An aborted transfer is not reported by Poll, and its response keeps what had
    // arrived.
    if (auto* easy = static_cast<Easy*>(transfer.transportHandle)) {
        Remove(*easy);
    }
}

// libcurl calls this when its interest in a socket changes, and the epoll set is brought into
// line.
int CurlWebTransport::OnSocket(void* /*easy*/, int socket, int what, void* context, void* socketContext) {
    auto& self = *static_cast<CurlWebTransport*>(context);
    if (what == CURL_POLL_REMOVE) {
        // libcurl may already have closed the socket, which leaves the epoll set by itself.
        epoll_ctl(self.epoll_, EPOLL_CTL_DEL, socket, nullptr);
        curl_multi_assign(Multi(self.multi_), socket, nullptr);
        return 0;
    }
    epoll_event event{};
    event.data.fd = socket;
    event.events = ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u);
    // A socket libcurl has not told about before has no context yet.
    // A socket number can come back for a new connection; either call falls back on the other.
    const int first = socketContext == nullptr ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
    if (epoll_ctl(self.epoll_, first, socket, &event) != 0) {
        epoll_ctl(self.epoll_, first == EPOLL_CTL_ADD ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, socket, &event);
    }
    // The pointer serves only as a non-null mark: it comes back as socketContext next time and
    // selects MOD instead of ADD.
    curl_multi_assign(Multi(self.multi_), socket, &self);
    return 0;
}

int CurlWebTransport::OnTimer(void* /*multi*/, long timeoutMs, void* context) {
    auto& self = *static_cast<CurlWebTransport*>(context);
    // A negative timeout cancels the timer, and zero makes it due at once. There is a single
    // deadline for the whole multi handle, and each call replaces the earlier one.
    self.timerSet_ = timeoutMs >= 0;
    if (self.timerSet_) {
        self.timerDue_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    return 0;
}

void CurlWebTransport::Poll(std::vector<std::shared_ptr<WebTransfer>>& finished) {
    if (active_.empty()) {
        return;
    }
    // Event-driven: one zero-time look at an epoll set of the transfers' sockets; libcurl runs only
    // for the sockets that are ready and when its timer is due. Most frames nothing has arrived.
    bytesThisPoll_ = 0;
    if (!paused_.empty()) {
        // Resuming hands the held data over at once, which may pause the transfer again.
        resuming_.swap(paused_);
        for (Easy* easy : resuming_) {
            // Cleared before resuming, because TakeIn may pause the transfer again within the next
            // call and must then be able to list it.
            easy->paused = false;
            curl_easy_pause(easy->handle, CURLPAUSE_CONT);
        }
        resuming_.clear();
    }
    int running = 0;
    std::array<epoll_event, 64> events{};
    // Takes at most 64 events. The set is level-triggered, so sockets that remain ready are
    // reported again by a later poll.
    const int ready = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 0);
    for (int i = 0; i < ready; ++i) {
        const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
        int flags = 0;
        flags |= (what & EPOLLIN) ? CURL_CSELECT_IN : 0;
        flags |= (what & EPOLLOUT) ? CURL_CSELECT_OUT : 0;
        flags |= (what & (EPOLLERR | EPOLLHUP)) ? CURL_CSELECT_ERR : 0;
        curl_multi_socket_action(Multi(multi_), events[static_cast<std::size_t>(i)].data.fd, flags, &running);
    }
    // libcurl often asks to be called again at once (a zero timer) as a transfer moves from step to
    // step; a few rounds here save a frame of delay each, and the bound keeps the frame short.
    for (int round = 0; round < 8 && timerSet_ && std::chrono::steady_clock::now() >= timerDue_; ++round) {
        // Cleared before the call, since libcurl may set a new timer through OnTimer during it;
        // clearing afterwards would lose that deadline and could stall the transfer.
        timerSet_ = false;
        curl_multi_socket_action(Multi(multi_), CURL_SOCKET_TIMEOUT, 0, &running);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Easy* easy = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &easy);
        if (easy == nullptr) {
            continue;
        }
        // The message belongs to libcurl and becomes invalid once the handle is removed, so the
        // result is copied out first.
        const CURLcode code = message->data.result;
        Finish(*easy, code);
        // Remove destroys the Easy together with its reference to the transfer; this copy keeps
        // the transfer alive until the caller has it.
        std::shared_ptr<WebTransfer> transfer = easy->transfer;
        Remove(*easy);
        finished.push_back(std::move(transfer));
    }
}

}  // namespace Kestrel::Engine
