// CurlPostTransfers — HTTP POSTs over libcurl's multi interface, driven from the frame loop.
// Internal to DesktopPlatform, beside the HEAD transfers.
//
// `Poll` lets curl do the work that is ready without waiting (curl_multi_perform never blocks),
// then hands back the transfers that ended. The body is copied in and kept until the transfer
// ends; the server's answer body is read and thrown away. No thread of ours, no callback from
// curl into the game.
#pragma once

#include <curl/curl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/HttpHeadRequest.h"

namespace engine {

class CurlPostTransfers {
public:
    explicit CurlPostTransfers(std::string userAgent);
    ~CurlPostTransfers();
    CurlPostTransfers(const CurlPostTransfers&) = delete;
    CurlPostTransfers& operator=(const CurlPostTransfers&) = delete;

    /// False (with a reason) when curl refuses the request.
    bool Start(std::uint64_t id, const std::string& url, const std::string& body,
               const std::string& contentType, float timeoutSeconds, std::string& error);
    void Stop(std::uint64_t id);
    /// Calls `finished(id, response)` for each transfer that ended since the last poll.
    void Poll(const std::function<void(std::uint64_t, HttpResponse)>& finished);
    std::size_t RunningCount() const { return transfers_.size(); }

private:
    struct Transfer {
        std::uint64_t id = 0;
        std::string body;
        curl_slist* headers = nullptr;
        std::array<char, CURL_ERROR_SIZE> error{};
    };
    void Release(CURL* easy);

    CURLM* multi_;
    std::string userAgent_;
    std::map<CURL*, Transfer> transfers_;
};

}  // namespace engine
