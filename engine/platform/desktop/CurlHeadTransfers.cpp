/*
 * Runs HTTP requests that fetch no body side by side on one curl multi handle, with a map from
 * each easy handle to its caller's id and error buffer. Start adds an entry, Poll advances the
 * network and removes ended entries before reporting them, and Stop removes one without a report.
 * Data moves only inside Poll, so it has to be called regularly while transfers are outstanding.
 */
#include "engine/platform/desktop/CurlHeadTransfers.h"

#include <cmath>

namespace engine {
namespace {

void InitialiseCurlOnce() {
    // Not thread-safe in libcurl; the game has one thread and this runs before any transfer.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

}  // namespace

CurlHeadTransfers::CurlHeadTransfers(std::string userAgent) : userAgent_(std::move(userAgent)) {
    InitialiseCurlOnce();
    multi_ = curl_multi_init();
}

CurlHeadTransfers::~CurlHeadTransfers() {
    // Easy handles have to leave the multi handle before they are cleaned up, and the multi handle
    // goes last. Transfers still running end without a report.
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
    }
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
}

bool CurlHeadTransfers::Start(std::uint64_t id, const std::string& url, float timeoutSeconds,
                              std::string& error) {
    // Without a multi handle no easy handle is made, so the map stays empty and Poll returns
    // before it reaches curl.
    CURL* easy = multi_ != nullptr ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        error = "libcurl could not start a transfer";
        return false;
    }
    // curl keeps a pointer to this entry's error buffer. Map nodes stay put when others are added
    // or erased, so the pointer holds as long as the entry does.
    Transfer& transfer = transfers_[easy];
    transfer.id = id;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);  // HEAD
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error.data());
    // curl takes a timeout of 0 as no limit, so a tiny positive value is raised to 1 ms: 0.0004 s
    // rounds to 0 and becomes 1, while 2.5 s becomes 2500. Zero or less sets no limit.
    if (timeoutSeconds > 0.0f) {
        const long ms = std::max(1L, std::lround(timeoutSeconds * 1000.0f));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    }
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        transfers_.erase(easy);
        curl_easy_cleanup(easy);
        error = "libcurl could not queue the transfer";
        return false;
    }
    return true;
}

void CurlHeadTransfers::Stop(std::uint64_t id) {
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
        // The map is keyed by handle, so the id needs a scan; an id that has already ended matches
        // nothing and is ignored.
        if (it->second.id == id) {
            curl_multi_remove_handle(multi_, it->first);
            curl_easy_cleanup(it->first);
            transfers_.erase(it);
            return;
        }
    }
}

HttpResponse CurlHeadTransfers::ResponseOf(CURL* easy, CURLcode code, const Transfer& transfer) {
    HttpResponse response;
    if (code != CURLE_OK) {
        response.result = HttpResult::ConnectionError;
        response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        response.error = response.timedOut           ? "Request timeout"
                         : transfer.error[0] != '\0' ? std::string(transfer.error.data())
                                                     : std::string(curl_easy_strerror(code));
        return response;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = static_cast<int>(status);
    // curl reports CURLE_OK for a 404 as well, so the status decides here. Redirects are not
    // followed, so a 301 comes back as a success with statusCode 301.
    if (status >= 400) {
        response.result = HttpResult::ProtocolError;
        response.error = "HTTP status " + std::to_string(status);
    } else {
        response.result = HttpResult::Success;
    }
    return response;
}

void CurlHeadTransfers::Poll(const std::function<void(std::uint64_t, HttpResponse)>& finished) {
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
        const CURLcode code = message->data.result;
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) {
            continue;
        }
        // Removing the handle invalidates message, so its handle and result were copied out above.
        // The entry is gone before finished runs, so the callback may start or stop transfers
        // without upsetting this loop.
        const HttpResponse response = ResponseOf(easy, code, it->second);
        const std::uint64_t id = it->second.id;
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        transfers_.erase(it);
        finished(id, response);
    }
}

}  // namespace engine
