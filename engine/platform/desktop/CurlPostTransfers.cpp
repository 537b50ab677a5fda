/*
 * Sends request bodies over a curl multi handle of its own and reports how each request ended.
 * Each map entry owns what curl only points to during a transfer: the body, the header list and
 * the error buffer. Start fills an entry, and Poll, Stop and the destructor all give it back
 * through Release. libcurl has to be initialised before an object is made, since nothing here does
 * it.
 */
#include "engine/platform/desktop/CurlPostTransfers.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The answer's body is not wanted; without this curl would write it to standard output.
std::size_t DiscardBody(char* /*data*/, std::size_t size, std::size_t count, void* /*user*/) {
    // Any other count would make curl abort the transfer with a write error.
    return size * count;
}

HttpResponse ResponseOf(CURL* easy, CURLcode code, const char* errorText) {
    HttpResponse response;
    if (code != CURLE_OK) {
        response.result = HttpResult::ConnectionError;
        response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        // The error buffer holds the more detailed text but may be empty, in which case curl's
        // general text for the code is used.
        response.error = response.timedOut      ? "Request timeout"
                         : errorText[0] != '\0' ? std::string(errorText)
                                                : std::string(curl_easy_strerror(code));
        return response;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = static_cast<int>(status);
    // An HTTP error is still a completed transfer for curl, so 404 and 500 arrive here with
    // CURLE_OK. Statuses below 400 count as success, including redirects, which Start tells curl
    // not to follow.
    response.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
    if (status >= 400) {
        response.error = "HTTP status " + std::to_string(status);
    }
    return response;
}

}  // namespace

CurlPostTransfers::CurlPostTransfers(std::string userAgent) : userAgent_(std::move(userAgent)) {
    // The HEAD transfers made by the same platform have initialised libcurl already.
    multi_ = curl_multi_init();
}

CurlPostTransfers::~CurlPostTransfers() {
    // Release erases the entry it is given, so begin() is fetched anew each time round instead of
    // stepping an iterator.
    while (!transfers_.empty()) {
        Release(transfers_.begin()->first);
    }
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
}

// Ends a transfer and frees all it holds; an unknown handle is ignored. The order matters: the
// easy handle leaves the multi handle first, and the headers and body go only after the easy
// handle that points to them. Iterators to the entry are invalid afterwards.
void CurlPostTransfers::Release(CURL* easy) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) {
        return;
    }
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(it->second.headers);
    transfers_.erase(it);
}

bool CurlPostTransfers::Start(std::uint64_t id, const std::string& url, const std::string& body,
                              const std::string& contentType, float timeoutSeconds,
                              std::string& error) {
    CURL* easy = multi_ != nullptr ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        error = "libcurl could not start a transfer";
        return false;
    }
    Transfer& transfer = transfers_[easy];
    transfer.id = id;
    // CURLOPT_POSTFIELDS stores a pointer and copies nothing, so the body has to live in the
    // entry, whose address is fixed while it is in the map. It must not be changed before the
    // transfer ends.
    transfer.body = body;
    transfer.headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    // No "Expect: 100-continue" round trip before a larger body: send it at once.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
    // With an explicit size the body may contain zero bytes; otherwise curl would measure it with
    // strlen and cut it short.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer.body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error.data());
    if (timeoutSeconds > 0.0f) {
        // At least 1 ms, because curl reads 0 as no limit: 0.0004 s would round to 0. A timeout of
        // zero or less skips this and leaves the transfer unlimited.
        const long ms = std::max(1L, std::lround(timeoutSeconds * 1000.0f));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    }
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_slist_free_all(transfer.headers);
        transfers_.erase(easy);
        curl_easy_cleanup(easy);
        error = "libcurl could not queue the transfer";
        return false;
    }
    return true;
}

void CurlPostTransfers::Stop(std::uint64_t id) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [id](const auto& entry) { return entry.second.id == id; });
    // A stopped transfer is never passed to finished. An id that is not in the map, such as one
    // already reported, is ignored.
    if (it != transfers_.end()) {
        Release(it->first);
    }
}

void CurlPostTransfers::Poll(const std::function<void(std::uint64_t, HttpResponse)>& finished) {
    if (transfers_.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) {
            continue;
        }
        // Response and id are taken before Release, which frees the error buffer and invalidates
        // both message and it. The callback comes last, so it finds the transfer already gone and
        // may start another.
        const HttpResponse response =
            ResponseOf(easy, message->data.result, it->second.error.data());
        const std::uint64_t id = it->second.id;
        Release(easy);
        finished(id, response);
    }
}

}  // namespace engine
