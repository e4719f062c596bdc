#include "platform/services/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <curl/curl.h>
#include <limits>
#include <new>

namespace net {

namespace {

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

// libcurl's global set-up belongs at the program's start, before other threads run, and OpenSSL
// ties what it allocates there to the calling thread: made on a worker, it was lost with the
// worker (a leak the sanitizer reports when the app ends with a transfer under way). So it runs
// while the program starts, on the main thread.
const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;

} // namespace

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpResponse response;
    CURL* curl = curlReady ? curl_easy_init() : nullptr;
    CURLM* multi = curlReady ? curl_multi_init() : nullptr;
    if (!curl || !multi) {
        if (curl)
            curl_easy_cleanup(curl);
        if (multi)
            curl_multi_cleanup(multi);
        response.error = "cannot start a transfer";
        return response;
    }
    Transfer transfer;
    transfer.limit = request.maxResponseBytes;
    transfer.cancelFlag = request.cancelFlag.get();
    curl_slist* headers = nullptr;
    for (auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    if (transfer.cancelFlag) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    }
    long timeout = milliseconds(request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout == 0 ? 30000L : std::min(timeout, 30000L));
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        if (request.method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An empty body must still be a buffer: a null one makes libcurl read standard input.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS,
                         request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.bytes()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    // The multi interface rather than curl_easy_perform: its wait for the socket is ours to
    // bound, so a cancelled exchange ends within pollMilliseconds even while the server is silent.
    curl_multi_add_handle(multi, curl);
    CURLcode rc = CURLE_OK;
    const char* multiFailure = nullptr;
    bool cancelled = false;
    while (true) {
        int running = 0;
        CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc == CURLM_OK && running == 0) {
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE)
                    rc = message->data.result;
            }
            break;
        }
        if (mc == CURLM_OK && transfer.isCancelled()) {
            cancelled = true;
            break;
        }
        if (mc == CURLM_OK)
            mc = curl_multi_poll(multi, nullptr, 0, pollMilliseconds, nullptr);
        if (mc != CURLM_OK) {
            multiFailure = curl_multi_strerror(mc);
            break;
        }
    }

    if (cancelled || rc == CURLE_ABORTED_BY_CALLBACK) {
        response.cancelled = true;
        response.error = "cancelled";
    } else if (multiFailure) {
        response.error = multiFailure;
    } else if (rc == CURLE_OK) {
        response.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        response.tooLarge = transfer.tooLarge;
        response.error = transfer.tooLarge  ? "response too large"
                         : transfer.failure ? transfer.failure
                                            : curl_easy_strerror(rc);
    }
    response.headers = std::move(transfer.headers);
    response.body = core::Data(std::move(transfer.body));
    curl_multi_remove_handle(multi, curl);
    curl_easy_cleanup(curl);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    return response;
}

} // namespace net
