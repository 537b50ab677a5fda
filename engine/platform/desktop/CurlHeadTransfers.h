// CurlHeadTransfers — HEAD requests over libcurl's multi interface, driven from the frame loop.
// Internal to DesktopPlatform.
//
// `Poll` lets curl do whatever work is ready without waiting (curl_multi_perform never blocks;
// names are resolved by curl's own resolver thread), then hands back the transfers that ended.
// No thread of ours, no callback from curl into the game.
#pragma once

#include <curl/curl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/HttpHeadRequest.h"

namespace engine {

class CurlHeadTransfers {
public:
    /// `userAgent` is sent with every request.
    explicit CurlHeadTransfers(std::string userAgent);
    ~CurlHeadTransfers();
    CurlHeadTransfers(const CurlHeadTransfers&) = delete;
    CurlHeadTransfers& operator=(const CurlHeadTransfers&) = delete;

    /// False (with a reason) when curl refuses the request.
    bool Start(std::uint64_t id, const std::string& url, float timeoutSeconds, std::string& error);
    void Stop(std::uint64_t id);
    /// Calls `finished(id, response)` for each transfer that ended since the last poll.
    void Poll(const std::function<void(std::uint64_t, HttpResponse)>& finished);
    std::size_t RunningCount() const { return transfers_.size(); }

private:
    struct Transfer {
        std::uint64_t id;
        std::array<char, CURL_ERROR_SIZE> error{};
    };
    static HttpResponse ResponseOf(CURL* easy, CURLcode code, const Transfer& transfer);

    CURLM* multi_;
    std::string userAgent_;
    std::map<CURL*, Transfer> transfers_;
};

}  // namespace engine
