// Platform — the services of the device the game runs on: opening an external address, the
// application's identifier and version, internet reachability, an HTTP HEAD request with a
// time-out, an HTTP POST of a text body, the screen's size and safe area, vibration, and the
// clipboard (copying a text out of the game and pasting one in).
//
// One implementation per target, chosen by the app: DesktopPlatform (libcurl, xdg-open, a
// simulated notch), WebPlatform (fetch, window.open, CSS safe-area insets, navigator.vibrate)
// and HeadlessPlatform (scripted answers for tests and tools). Install it under this interface,
// `runtime.SetService<Platform>(std::make_unique<DesktopPlatform>(...))`, so that game code
// finds it with `Platform::Of(runtime)` (or `GetService<Platform>()`) whichever target it is.
//
// Frame phase: Input. Each frame the platform collects finished HEAD and POST requests and calls
// their callbacks, then those of finished clipboard copies and pastes, then writes the surface
// size and safe area into the runtime's Screen service.
// Everything the game sees happens on the frame loop; a platform may use a worker thread or
// the browser's event loop underneath but never calls game code from there.
//
// Never: blocks the frame (requests are asynchronous), opens an address that ExternalUrl
// refuses, or reports a failed request as a success.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HttpHeadRequest.h"
#include "engine/platform/HttpPostRequest.h"

namespace engine {

/// What the device says about its network, as players' engines report it. It says nothing
/// about whether a server answers: use a HEAD request for that.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

/// The application's identity, given by the app (the store identifier and the version text).
struct AppInfo {
    std::string identifier;  ///< reverse-domain name, for example "com.rushline.metro"
    std::string version;     ///< for example "1.0"
};

/// What a copy to the clipboard came to.
enum class ClipboardCopy {
    Copied,       ///< the text is on the clipboard
    ShownToCopy,  ///< the clipboard refused; the text is shown, selected, for the player to copy
    Failed,       ///< no clipboard here
};

/// The drawing surface as the platform sees it.
struct SurfaceMetrics {
    int width = 0;     ///< pixels
    int height = 0;    ///< pixels
    float dpi = 0.0f;  ///< 0 when unknown
    Rect safeArea;     ///< pixels, origin bottom-left
    bool operator==(const SurfaceMetrics&) const = default;
};

class Platform : public FrameSystem {
public:
    Platform(Runtime& runtime, AppInfo info);
    ~Platform() override;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// The runtime's platform, or nullptr when the app installed none (plain headless runs).
    static Platform* Of(const Runtime& runtime) { return runtime.GetService<Platform>(); }

    const std::string& ApplicationIdentifier() const { return info_.identifier; }
    const std::string& ApplicationVersion() const { return info_.version; }

    /// Hands an address to the system browser (or store). `url` is an address ExternalUrl
    /// accepts or the name of one of the game's own pages ("privacy.html"), which opens from
    /// where the game's pages live. False when ExternalUrl refuses it or the system cannot open
    /// it; the reason is logged as a warning.
    virtual bool OpenUrl(const std::string& url) = 0;
    /// True where the device has something that opens addresses of `scheme` (any case): the
    /// store's "market" scheme only where the store's app is there. Callers that have a web
    /// address for the same page open that instead.
    virtual bool CanOpenScheme(std::string_view scheme) const = 0;

    /// Whether this platform can hand the player a file to keep (a browser's download).
    virtual bool CanOfferDownloads() const { return false; }
    /// Offers `contents` as a file named `fileName` of type `mimeType` (a browser's download);
    /// false where the platform cannot, or the offer failed (logged as a warning).
    virtual bool OfferDownload(const std::string& /*fileName*/, const std::string& /*mimeType*/,
                               const std::string& /*contents*/) {
        return false;
    }

    virtual NetworkReachability InternetReachability() const = 0;

    /// Sends an HTTP HEAD request to an http or https address. The answer arrives in the
    /// Input phase of a later frame (never inside this call), then `callback` (if any) runs
    /// once. `timeoutSeconds` > 0 limits the whole request in real time; 0 or less means no
    /// limit. Other schemes fail as a connection error, also in a later frame.
    std::shared_ptr<HttpHeadRequest> SendHeadRequest(std::string url, float timeoutSeconds,
                                                     HttpHeadRequest::Callback callback = {});
    /// Requests sent and not yet done.
    std::size_t PendingRequestCount() const { return inFlight_.size(); }

    /// Sends `body` to an http or https address as an HTTP POST with the given Content-Type.
    /// The answer arrives as for a HEAD request (Input phase of a later frame, callback once);
    /// a platform that cannot send POSTs fails it as a connection error, also in a later frame.
    std::shared_ptr<HttpPostRequest> SendPostRequest(std::string url, std::string body,
                                                     std::string contentType, float timeoutSeconds,
                                                     HttpPostRequest::Callback callback = {});
    /// POST requests sent and not yet done.
    std::size_t PendingPostCount() const { return postsInFlight_.size(); }

    /// True where the device can vibrate.
    virtual bool SupportsVibration() const = 0;
    /// The platform's default short vibration; nothing where it has none.
    virtual void Vibrate() = 0;

    /// The surface as the platform currently sees it (written to Screen every frame).
    virtual SurfaceMetrics Surface() const = 0;

    using CopyDone = std::function<void(ClipboardCopy)>;
    using PasteDone = std::function<void(std::optional<std::string>)>;
    /// Puts `text` on the device's clipboard, for the player to paste elsewhere. `done` runs
    /// once, in the Input phase of a later frame (never inside this call).
    void CopyText(std::string text, CopyDone done);
    /// Reads the clipboard's text, the player's paste. `done` runs once, in the Input phase of a
    /// later frame, with nullopt when there is no text, it cannot be read, or the player
    /// cancelled (a browser asks for the paste in a box of the page where it will not hand the
    /// clipboard over).
    void PasteText(PasteDone done);

    void OnPhase(FramePhase phase) override;
    std::uint32_t Phases() const override { return PhaseBit(FramePhase::Input); }

protected:
    /// Starts the transfer of `request`; false (with a reason) when it cannot start, and the
    /// request then fails as a connection error.
    virtual bool StartHead(const HttpHeadRequest& request, std::string& error) = 0;
    /// Stops the transfer of a request that is still running; no Finish follows.
    virtual void StopHead(const HttpHeadRequest& request) = 0;
    /// Collects finished transfers (calling Finish for each) and any other platform events.
    virtual void Poll() = 0;
    /// Records the answer of a running request; it is delivered in this frame's Input phase.
    void Finish(std::uint64_t requestId, HttpResponse response);

    /// Starts the transfer of a POST; false (with a reason) when it cannot start. The default
    /// refuses: a platform without a network stack sends nothing.
    virtual bool StartPost(const HttpPostRequest& request, std::string& error);
    /// Stops the transfer of a POST that is still running; no FinishPost follows.
    virtual void StopPost(const HttpPostRequest& /*request*/) {}
    /// Records the answer of a running POST; delivered in this frame's Input phase.
    void FinishPost(std::uint64_t requestId, HttpResponse response);

    /// Starts copying `text` to the clipboard; FinishCopy(id, …) when it is done, at once or
    /// later. The default has no clipboard (Failed).
    virtual void StartCopy(std::uint64_t id, const std::string& text);
    /// Starts reading the clipboard; FinishPaste(id, …) when it is done. The default has none.
    virtual void StartPaste(std::uint64_t id);
    void FinishCopy(std::uint64_t id, ClipboardCopy result);
    void FinishPaste(std::uint64_t id, std::optional<std::string> text);

    Runtime& GetRuntime() const { return runtime_; }

private:
    friend class HttpHeadRequest;
    friend class HttpPostRequest;
    void Abort(HttpHeadRequest& request);
    void Deliver();
    void AbortPost(HttpPostRequest& request);
    void DeliverPosts();
    void DeliverClipboard();
    void WriteScreen();

    Runtime& runtime_;
    AppInfo info_;
    std::uint64_t nextRequestId_ = 1;
    std::vector<std::shared_ptr<HttpHeadRequest>> inFlight_;
    std::vector<std::pair<std::uint64_t, HttpResponse>> finished_;
    bool delivering_ = false;
    std::vector<std::shared_ptr<HttpPostRequest>> postsInFlight_;
    std::vector<std::pair<std::uint64_t, HttpResponse>> postsFinished_;
    bool deliveringPosts_ = false;
    std::map<std::uint64_t, CopyDone> copies_;
    std::map<std::uint64_t, PasteDone> pastes_;
    std::vector<std::pair<std::uint64_t, ClipboardCopy>> copiesFinished_;
    std::vector<std::pair<std::uint64_t, std::optional<std::string>>> pastesFinished_;
};

}  // namespace engine
