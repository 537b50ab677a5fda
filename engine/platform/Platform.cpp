/*
 * Keeps the bookkeeping that platforms share: it hands out request handles, queues their answers
 * and runs the callbacks on the frame loop. A send or clipboard call takes an id, registers the
 * handle or callback under it, then calls a Start hook that a platform overrides. The Finish
 * functions only queue a result by id; the Input phase polls the platform, matches queued results
 * to what is still registered, and runs the callbacks. Removing a registration is therefore enough
 * to silence a late answer.
 */
#include "engine/platform/Platform.h"

#include <algorithm>

#include "engine/world/Screen.h"

namespace engine {

// The platform lets go of its shared handle during this call and the answer is written afterwards,
// so the caller must hold a handle of its own until it returns.
void HttpHeadRequest::Abort() {
    if (IsDone()) {
        return;
    }
    if (platform_ != nullptr) {
        platform_->Abort(*this);
    }
    response_ = HttpResponse{HttpResult::ConnectionError, 0, false, "Request aborted"};
    callback_ = nullptr;
}

Platform::Platform(Runtime& runtime, AppInfo info) : runtime_(runtime), info_(std::move(info)) {}

Platform::~Platform() {
    // Requests still running end as aborted; their holders may outlive the platform.
    for (auto& request : inFlight_) {
        // With the pointer cleared and the answer set, a later Abort on a surviving handle returns
        // at once instead of reaching a destroyed platform. Clipboard callbacks still waiting are
        // dropped without being run.
        request->platform_ = nullptr;
        request->response_ = HttpResponse{HttpResult::ConnectionError, 0, false, "Request aborted"};
        request->callback_ = nullptr;
    }
    for (auto& request : postsInFlight_) {
        request->platform_ = nullptr;
        request->response_ = HttpResponse{HttpResult::ConnectionError, 0, false, "Request aborted"};
        request->callback_ = nullptr;
    }
}

std::shared_ptr<HttpHeadRequest> Platform::SendHeadRequest(std::string url, float timeoutSeconds,
                                                           HttpHeadRequest::Callback callback) {
    // HEAD, POST and clipboard calls share this counter, so an id names one operation across all
    // of them.
    const std::uint64_t id = nextRequestId_++;
    // A negative time-out becomes 0, which means no limit: -5 is stored as 0.
    auto request = std::make_shared<HttpHeadRequest>(
        id, std::move(url), std::max(timeoutSeconds, 0.0f), std::move(callback));
    request->platform_ = this;
    // Deliver looks the request up here by id and drops an answer that has no entry, so even a
    // request that fails below must be listed.
    inFlight_.push_back(request);
    const std::string& address = request->Url();
    const bool web = address.starts_with("http://") || address.starts_with("https://");
    std::string error;
    if (!web) {
        // A refusal is queued like a real answer, so the caller gets its handle back first and
        // sees one path for success and failure.
        Finish(id, HttpResponse{HttpResult::ConnectionError, 0, false,
                                "Unsupported address (http or https only)"});
    } else if (!StartHead(*request, error)) {
        Finish(id, HttpResponse{HttpResult::ConnectionError, 0, false,
                                error.empty() ? "Cannot send" : error});
    }
    return request;
}

void Platform::Finish(std::uint64_t requestId, HttpResponse response) {
    finished_.emplace_back(requestId, std::move(response));
}

void Platform::Abort(HttpHeadRequest& request) {
    // This also runs for a request whose transfer never started, such as one with a refused
    // address aborted before delivery, so StopHead must accept a request it does not know.
    StopHead(request);
    request.platform_ = nullptr;
    // An answer may already be queued but not delivered; it goes together with the request.
    std::erase_if(finished_, [&](const auto& f) { return f.first == request.Id(); });
    // This may release the last handle, so `request` must not be used after it.
    std::erase_if(inFlight_, [&](const auto& r) { return r.get() == &request; });
}

void Platform::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) {
        return;
    }
    // Polling comes first so that transfers it finds finished are delivered in this same phase.
    Poll();
    Deliver();
    DeliverPosts();
    DeliverClipboard();
    WriteScreen();
}

void Platform::Deliver() {
    // Guards against a callback that runs the phase again: the nested call leaves the queue for
    // later.
    if (delivering_) {
        return;
    }
    delivering_ = true;
    // Answers recorded while callbacks run (a callback may send a new request) wait for the
    // next frame, so every answer arrives strictly after the call that asked for it.
    auto batch = std::move(finished_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    finished_.clear();
    for (auto& entry : batch) {
        const std::uint64_t id = entry.first;
        auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                               [id](const auto& r) { return r->Id() == id; });
        // Abort cannot reach the local batch, so this lookup is what stops a cancelled answer. If
        // the batch holds ids 4 and 5 and the callback of 4 aborts 5, then 5 is no longer listed
        // and is skipped.
        if (it == inFlight_.end()) {
            continue;  // aborted meanwhile
        }
        // This copy keeps the request alive through its callback once the list entry is gone. The
        // entry is erased first because the callback may send requests, which changes inFlight_
        // and would invalidate the iterator.
        std::shared_ptr<HttpHeadRequest> request = *it;
        inFlight_.erase(it);
        request->platform_ = nullptr;
        request->response_ = std::move(entry.second);
        // Moving the callback out lets it run only once and frees what it captured afterwards,
        // even if it captured its own handle.
        if (auto callback = std::move(request->callback_)) {
            request->callback_ = nullptr;
            callback(*request);
        }
    }
    delivering_ = false;
}

// [SECTION] POST requests ----------------------------------------------------------------------

void HttpPostRequest::Abort() {
    if (IsDone()) {
        return;
    }
    if (platform_ != nullptr) {
        platform_->AbortPost(*this);
    }
    response_ = HttpResponse{HttpResult::ConnectionError, 0, false, "Request aborted"};
    callback_ = nullptr;
}

std::shared_ptr<HttpPostRequest> Platform::SendPostRequest(std::string url, std::string body,
                                                           std::string contentType,
                                                           float timeoutSeconds,
                                                           HttpPostRequest::Callback callback) {
    const std::uint64_t id = nextRequestId_++;
    auto request = std::make_shared<HttpPostRequest>(
        id, std::move(url), std::move(body), std::move(contentType), std::max(timeoutSeconds, 0.0f),
        std::move(callback));
    request->platform_ = this;
    postsInFlight_.push_back(request);
    const std::string& address = request->Url();
    std::string error;
    if (!address.starts_with("http://") && !address.starts_with("https://")) {
        FinishPost(id, HttpResponse{HttpResult::ConnectionError, 0, false,
                                    "Unsupported address (http or https only)"});
    } else if (!StartPost(*request, error)) {
        FinishPost(id, HttpResponse{HttpResult::ConnectionError, 0, false,
                                    error.empty() ? "Cannot send" : error});
    }
    return request;
}

// Returning false makes SendPostRequest queue a connection error carrying this text.
bool Platform::StartPost(const HttpPostRequest& /*request*/, std::string& error) {
    error = "This platform sends no POST requests";
    return false;
}

void Platform::FinishPost(std::uint64_t requestId, HttpResponse response) {
    postsFinished_.emplace_back(requestId, std::move(response));
}

void Platform::AbortPost(HttpPostRequest& request) {
    StopPost(request);
    request.platform_ = nullptr;
    std::erase_if(postsFinished_, [&](const auto& f) { return f.first == request.Id(); });
    std::erase_if(postsInFlight_, [&](const auto& r) { return r.get() == &request; });
}

void Platform::DeliverPosts() {
    // POSTs have their own flag and queue, so a HEAD delivery in progress does not hold them back.
    if (deliveringPosts_) {
        return;
    }
    deliveringPosts_ = true;
    // As for HEAD requests: answers recorded while callbacks run wait for the next frame.
    auto batch = std::move(postsFinished_);
    postsFinished_.clear();
    for (auto& [id, response] : batch) {
        auto it = std::find_if(postsInFlight_.begin(), postsInFlight_.end(),
                               [id = id](const auto& r) { return r->Id() == id; });
        if (it == postsInFlight_.end()) {
            continue;  // aborted meanwhile
        }
        std::shared_ptr<HttpPostRequest> request = *it;
        postsInFlight_.erase(it);
        request->platform_ = nullptr;
        request->response_ = std::move(response);
        if (auto callback = std::move(request->callback_)) {
            request->callback_ = nullptr;
            callback(*request);
        }
    }
    deliveringPosts_ = false;
}

// [SECTION] clipboard --------------------------------------------------------------------------

void Platform::CopyText(std::string text, CopyDone done) {
    const std::uint64_t id = nextRequestId_++;
    // Registered before the start hook, which may finish at once; the result is only queued there,
    // so `done` does not run inside this call.
    copies_.emplace(id, std::move(done));
    StartCopy(id, text);
}

void Platform::PasteText(PasteDone done) {
    const std::uint64_t id = nextRequestId_++;
    pastes_.emplace(id, std::move(done));
    StartPaste(id);
}

void Platform::StartCopy(std::uint64_t id, const std::string& /*text*/) {
    FinishCopy(id, ClipboardCopy::Failed);
}

void Platform::StartPaste(std::uint64_t id) {
    FinishPaste(id, std::nullopt);
}

void Platform::FinishCopy(std::uint64_t id, ClipboardCopy result) {
    copiesFinished_.emplace_back(id, result);
}

void Platform::FinishPaste(std::uint64_t id, std::optional<std::string> text) {
    pastesFinished_.emplace_back(id, std::move(text));
}

void Platform::DeliverClipboard() {
    // As for requests: what finishes while the callbacks run waits for the next frame.
    auto copies = std::move(copiesFinished_);
    copiesFinished_.clear();
    // Both queues are taken before any callback runs, so a paste started by a copy callback waits
    // for the next frame even if it finishes at once.
    auto pastes = std::move(pastesFinished_);
    pastesFinished_.clear();
    for (auto& [id, result] : copies) {
        if (auto it = copies_.find(id); it != copies_.end()) {
            CopyDone done = std::move(it->second);
            // Removed before the call, so a second result for the same id finds nothing and is
            // ignored.
            copies_.erase(it);
            if (done) {
                done(result);
            }
        }
    }
    for (auto& [id, text] : pastes) {
        if (auto it = pastes_.find(id); it != pastes_.end()) {
            PasteDone done = std::move(it->second);
            pastes_.erase(it);
            if (done) {
                done(std::move(text));
            }
        }
    }
}

// [SECTION] screen -----------------------------------------------------------------------------

void Platform::WriteScreen() {
    Screen* screen = runtime_.GetService<Screen>();
    if (screen == nullptr) {
        return;
    }
    const SurfaceMetrics s = Surface();
    if (s.width <= 0 || s.height <= 0) {
        return;  // not known yet (no window): keep what the screen holds
    }
    // Each setter is called only when its value differs, so an unchanged surface costs just the
    // comparisons.
    if (screen->Width() != s.width || screen->Height() != s.height) {
        screen->SetSize(s.width, s.height);
    }
    if (screen->Dpi() != s.dpi) {
        screen->SetDpi(s.dpi);
    }
    if (!(screen->SafeArea() == s.safeArea)) {
        screen->SetSafeArea(s.safeArea);
    }
}

}  // namespace engine
