// HttpHeadRequest — one HTTP HEAD request sent through the Platform service, and its answer.
//
// The handle is shared: the platform keeps it while the transfer runs, the caller may keep it
// to poll `IsDone()` from a routine. The answer is set, and the callback called, only on the
// frame loop (the Platform's Input phase), never inside the call that sent it and never on
// another thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Platform;

/// How a request ended, in the categories a game's networking code tells apart.
enum class HttpResult {
    InProgress,       ///< not finished yet
    Success,          ///< an HTTP answer with a status below 400 (redirects are not followed)
    ConnectionError,  ///< no HTTP answer: refused, unreachable, name not found, TLS, time-out,
                      ///< aborted
    ProtocolError,    ///< an HTTP answer with a status of 400 or more
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    int statusCode = 0;  ///< the HTTP status; 0 without an answer (or when the browser hides it)
    bool timedOut = false;
    std::string error;  ///< why a request failed; empty on success
};

class HttpHeadRequest {
public:
    using Callback = std::function<void(const HttpHeadRequest&)>;

    HttpHeadRequest(std::uint64_t id, std::string url, float timeoutSeconds, Callback callback)
        : id_(id),
          url_(std::move(url)),
          timeoutSeconds_(timeoutSeconds),
          callback_(std::move(callback)) {}
    HttpHeadRequest(const HttpHeadRequest&) = delete;
    HttpHeadRequest& operator=(const HttpHeadRequest&) = delete;

    std::uint64_t Id() const { return id_; }
    const std::string& Url() const { return url_; }
    /// Seconds of real time the whole request may take; 0 means no limit.
    float TimeoutSeconds() const { return timeoutSeconds_; }

    bool IsDone() const { return response_.result != HttpResult::InProgress; }
    const HttpResponse& Response() const { return response_; }

    /// Stops the transfer. The request is done at once, as a connection error "Request
    /// aborted", and its callback is not called. Nothing happens when it is already done.
    void Abort();

private:
    friend class Platform;
    std::uint64_t id_;
    std::string url_;
    float timeoutSeconds_;
    Callback callback_;
    HttpResponse response_;
    Platform* platform_ = nullptr;  // while in flight
};

}  // namespace engine
