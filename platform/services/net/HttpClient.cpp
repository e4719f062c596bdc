#include "platform/services/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <curl/curl.h>
#include <dlfcn.h>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace net {

namespace {

// libcurl and what it pulls in (TLS, Kerberos, LDAP, SSH: some thirty libraries) cost every start
// a good part of its time in the dynamic loader, while most runs make no exchange at all. So it is
// opened when the first exchange is about to begin.
struct Curl {
#define STICKERS_CURL_FUNCTIONS(X)                                                                           \
    X(easy_init)                                                                                             \
    X(easy_cleanup)                                                                                          \
    X(easy_setopt)                                                                                           \
    X(easy_getinfo)                                                                                          \
    X(easy_strerror)                                                                                         \
    X(multi_init)                                                                                            \
    X(multi_cleanup)                                                                                         \
    X(multi_add_handle)                                                                                      \
    X(multi_remove_handle)                                                                                   \
    X(multi_perform)                                                                                         \
    X(multi_poll)                                                                                            \
    X(multi_info_read)                                                                                       \
    X(multi_strerror)                                                                                        \
    X(slist_append)                                                                                          \
    X(slist_free_all)                                                                                        \
    X(global_init)
#define STICKERS_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;
    STICKERS_CURL_FUNCTIONS(STICKERS_CURL_MEMBER)
#undef STICKERS_CURL_MEMBER
    bool ready = false;
};

Curl openCurl() {
    Curl curl;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return curl;
    bool found = true;
#define STICKERS_CURL_LOOKUP(name)                                                                           \
    curl.name = reinterpret_cast<decltype(&curl_##name)>(dlsym(library, "curl_" #name));                     \
    found = found && curl.name;
    STICKERS_CURL_FUNCTIONS(STICKERS_CURL_LOOKUP)
#undef STICKERS_CURL_LOOKUP
    // Never closed: OpenSSL's state from the global set-up lives until the process ends.
    curl.ready = found && curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return curl;
}

const Curl& api() {
    static const Curl curl = openCurl();
    return curl;
}

// How long the worker waits for the socket before it looks at the cancel flag again.
constexpr int pollMilliseconds = 20;

struct Transfer {
    std::vector<std::uint8_t> body;
    std::multimap<std::string, std::string> headers;
    std::size_t limit = 0;
    bool tooLarge = false;
    // Why a callback stopped the transfer, when it was not the size cap.
    const char* failure = nullptr;
    const std::atomic<bool>* cancelFlag = nullptr;

    bool isCancelled() const { return cancelFlag && cancelFlag->load(); }
};

// libcurl's callbacks are C: nothing may be thrown through them. A failure there (the size cap,
// memory running out) answers a short count, which aborts the transfer with a write error.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (n > t->limit || t->body.size() > t->limit - n) {
        t->tooLarge = true;
        return 0;
    }
    try {
        t->body.insert(t->body.end(), data, data + n);
    } catch (const std::bad_alloc&) {
        t->failure = "out of memory";
        return 0;
    }
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    auto* t = static_cast<Transfer*>(user);
    try {
        std::string line(data, size * count);
        // A new status line (after a redirect or 100-continue) starts a new set of headers.
        if (line.rfind("HTTP/", 0) == 0)
            t->headers.clear();
        auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            std::string value = line.substr(colon + 1);
            auto first = value.find_first_not_of(" \t");
            auto last = value.find_last_not_of(" \t\r\n");
            value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
            t->headers.emplace(std::move(name), std::move(value));
        }
    } catch (const std::bad_alloc&) {
        t->failure = "out of memory";
        return 0;
    }
    return size * count;
}

// Called while data flows; the wait for data is bounded by pollMilliseconds in perform().
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
    return static_cast<Transfer*>(user)->isCancelled() ? 1 : 0;
}

// libcurl counts in milliseconds as a long; 0 means no limit.
long milliseconds(double seconds) {
    if (std::isnan(seconds) || seconds <= 0)
        seconds = 60;
    double ms = seconds * 1000;
    if (ms >= static_cast<double>(std::numeric_limits<long>::max()))
        return 0;
    return std::max(1L, static_cast<long>(ms));
}

struct EasyCleanup {
    void operator()(CURL* easy) const noexcept { api().easy_cleanup(easy); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const noexcept { api().multi_cleanup(multi); }
};
struct HeaderListFree {
    void operator()(curl_slist* list) const noexcept { api().slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListFree>;

// The easy handle inside the multi one; libcurl wants it taken out again before either handle is
// cleaned up.
class Attachment {
public:
    Attachment(CURLM* multi, CURL* easy)
        : m_multi(multi), m_easy(easy), m_result(api().multi_add_handle(multi, easy)) {}
    ~Attachment() {
        if (m_result == CURLM_OK)
            api().multi_remove_handle(m_multi, m_easy);
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    CURLMcode result() const { return m_result; }

private:
    CURLM* m_multi;
    CURL* m_easy;
    CURLMcode m_result;
};

// The request's header lines; null when memory ran out on the way (a failed append leaves the
// list as it was, and dropping a header the caller asked for is no option).
HeaderList headerList(const HttpRequest& request) {
    HeaderList list;
    auto append = [&list](const std::string& line) {
        curl_slist* longer = api().slist_append(list.get(), line.c_str());
        if (!longer)
            return false;
        // The same list when it had entries; release first so that reset does not free it.
        (void)list.release();
        list.reset(longer);
        return true;
    };
    for (auto& [name, value] : request.headers)
        if (!append(name + ": " + value))
            return nullptr;
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
    if (!append("Expect:"))
        return nullptr;
    return list;
}

void setTimeouts(CURL* easy, double timeoutSeconds) {
    long timeout = milliseconds(timeoutSeconds);
    api().easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    api().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout == 0 ? 30000L : std::min(timeout, 30000L));
}

void setMethodAndBody(CURL* easy, const HttpRequest& request) {
    if (request.method == "GET") {
        api().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (request.method == "HEAD") {
        api().easy_setopt(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    if (request.method != "POST")
        api().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    api().easy_setopt(easy, CURLOPT_POST, 1L);
    // An empty body must still be a buffer: a null one makes libcurl read standard input.
    api().easy_setopt(easy, CURLOPT_POSTFIELDS,
                      request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.bytes()));
    api().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
}

void configure(CURL* easy, const HttpRequest& request, curl_slist* headers, Transfer& transfer) {
    api().easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    api().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    api().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    api().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    api().easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    api().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    api().easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    api().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    if (transfer.cancelFlag) {
        api().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        api().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        api().easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    }
    setTimeouts(easy, request.timeoutSeconds);
    setMethodAndBody(easy, request);
}

// How the multi loop ended.
struct Outcome {
    CURLcode result = CURLE_OK;
    const char* multiFailure = nullptr;
    bool cancelled = false;
};

CURLcode finishedResult(CURLM* multi) {
    CURLcode result = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = api().multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    return result;
}

// The multi interface rather than curl_easy_perform: its wait for the socket is ours to bound,
// so a cancelled exchange ends within pollMilliseconds even while the server is silent.
Outcome run(CURLM* multi, const Transfer& transfer) {
    while (true) {
        int running = 0;
        CURLMcode mc = api().multi_perform(multi, &running);
        if (mc == CURLM_OK && running == 0)
            return {.result = finishedResult(multi)};
        if (mc == CURLM_OK && transfer.isCancelled())
            return {.cancelled = true};
        if (mc == CURLM_OK)
            mc = api().multi_poll(multi, nullptr, 0, pollMilliseconds, nullptr);
        if (mc != CURLM_OK)
            return {.multiFailure = api().multi_strerror(mc)};
    }
}

HttpResponse responseFor(const Outcome& outcome, CURL* easy, Transfer& transfer) {
    HttpResponse response;
    if (outcome.cancelled || outcome.result == CURLE_ABORTED_BY_CALLBACK) {
        response.cancelled = true;
        response.error = "cancelled";
    } else if (outcome.multiFailure) {
        response.error = outcome.multiFailure;
    } else if (outcome.result == CURLE_OK) {
        response.ok = true;
        api().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.timedOut = outcome.result == CURLE_OPERATION_TIMEDOUT;
        response.tooLarge = transfer.tooLarge;
        response.error = transfer.tooLarge  ? "response too large"
                         : transfer.failure ? transfer.failure
                                            : api().easy_strerror(outcome.result);
    }
    response.headers = std::move(transfer.headers);
    response.body = core::Data(std::move(transfer.body));
    return response;
}

} // namespace

bool HttpClient::prepare() {
    return api().ready;
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    if (!prepare()) {
        HttpResponse response;
        response.error = "libcurl cannot be loaded";
        return response;
    }
    // Destroyed in reverse: the easy handle leaves the multi one, then both go, then what the
    // easy handle pointed at (the header lines, the callbacks' transfer).
    Transfer transfer;
    transfer.limit = request.maxResponseBytes;
    transfer.cancelFlag = request.cancelFlag.get();
    HeaderList headers = headerList(request);
    MultiHandle multi(api().multi_init());
    EasyHandle easy(api().easy_init());
    if (!headers || !multi || !easy) {
        HttpResponse response;
        response.error = "cannot start a transfer";
        return response;
    }
    configure(easy.get(), request, headers.get(), transfer);
    Attachment attachment(multi.get(), easy.get());
    Outcome outcome = attachment.result() == CURLM_OK
                          ? run(multi.get(), transfer)
                          : Outcome{.multiFailure = api().multi_strerror(attachment.result())};
    return responseFor(outcome, easy.get(), transfer);
}

} // namespace net
