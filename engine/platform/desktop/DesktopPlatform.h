// DesktopPlatform — the platform services on a desktop computer.
//
// Addresses open with the desktop's opener (xdg-open, started without a shell). A desktop has no
// store app, so only http, https and mailto count as openable schemes. The game's own pages
// ("privacy.html") are files of the page folder the app names (SetPagesDirectory); they open as
// file: addresses of that folder and nowhere else. HEAD requests
// go through libcurl; reachability is "on a local network" when an interface other than
// loopback is up with an address; POSTs go through libcurl too, on their own transfers; there is no
// vibration. The surface size comes from the window (the app passes it on); the safe area is the
// whole surface unless a SafeAreaSimulation (the `--notch` or `--safe-area-insets` flag) cuts
// insets from it. The clipboard is the window's (the app hands over its two calls); without a
// window there is none.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SafeAreaSimulation.h"

namespace engine {

class CurlHeadTransfers;
class CurlPostTransfers;

/// One network interface as the reachability check sees it.
struct NetworkInterfaceState {
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;  ///< an IPv4 or IPv6 address
};

class DesktopPlatform : public Platform {
public:
    /// `opener` is the program (and leading arguments) that opens an address; the address is
    /// appended as the last argument.
    DesktopPlatform(Runtime& runtime, AppInfo info, std::vector<std::string> opener = {"xdg-open"});
    ~DesktopPlatform() override;

    /// The window's framebuffer size in pixels and its density (0 when unknown).
    void SetSurfaceSize(int width, int height, float dpi = 0.0f);
    void SetSafeAreaSimulation(const SafeAreaSimulation& simulation) { simulation_ = simulation; }
    /// The folder that holds the game's own pages; empty (the default): there are none.
    void SetPagesDirectory(std::filesystem::path directory) { pages_ = std::move(directory); }

    /// The window system's clipboard: a write that says whether it took the text, and a read.
    struct ClipboardAccess {
        std::function<bool(const std::string&)> write;
        std::function<std::optional<std::string>()> read;
    };
    void SetClipboard(ClipboardAccess access) { clipboard_ = std::move(access); }

    bool OpenUrl(const std::string& url) override;
    bool CanOpenScheme(std::string_view scheme) const override;
    NetworkReachability InternetReachability() const override;
    bool SupportsVibration() const override { return false; }
    void Vibrate() override {}
    SurfaceMetrics Surface() const override;

    /// The reachability that a set of interfaces gives.
    static NetworkReachability ReachabilityOf(const std::vector<NetworkInterfaceState>& interfaces);
    /// Opener processes started and not yet finished.
    std::size_t RunningOpenerCount() const { return openers_.size(); }

protected:
    bool StartHead(const HttpHeadRequest& request, std::string& error) override;
    void StopHead(const HttpHeadRequest& request) override;
    void Poll() override;
    bool StartPost(const HttpPostRequest& request, std::string& error) override;
    void StopPost(const HttpPostRequest& request) override;
    void StartCopy(std::uint64_t id, const std::string& text) override;
    void StartPaste(std::uint64_t id) override;

private:
    bool StartOpener(const std::string& address);
    /// The file: address of one of the game's pages; empty (with a warning) when it is missing.
    std::string OwnPageAddress(const std::string& name) const;
    void ReapOpeners();

    std::unique_ptr<CurlHeadTransfers> transfers_;
    std::unique_ptr<CurlPostTransfers> posts_;
    std::vector<std::string> opener_;
    std::vector<pid_t> openers_;
    SafeAreaSimulation simulation_;
    std::filesystem::path pages_;
    ClipboardAccess clipboard_;
    int width_ = 0;
    int height_ = 0;
    float dpi_ = 0.0f;
};

}  // namespace engine
