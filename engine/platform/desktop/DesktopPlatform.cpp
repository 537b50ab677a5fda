/*
 * Connects the platform interface to desktop facilities: curl for HTTP, a spawned program for
 * opening addresses, the interface list for reachability and two app-supplied functions for the
 * clipboard. HTTP work is handed to two transfer objects under the request's id, and Poll brings
 * the results back through Finish and FinishPost. Poll also collects opener processes that have
 * exited, so it has to keep running even when no request is active. Clipboard calls finish before
 * they return.
 */
#include "engine/platform/desktop/DesktopPlatform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/ExternalUrl.h"
#include "engine/platform/desktop/CurlHeadTransfers.h"
#include "engine/platform/desktop/CurlPostTransfers.h"

extern char** environ;

namespace engine {

// Members are built in the order the class declares them, so transfers_ comes before posts_. That
// order matters: the HEAD object initialises libcurl and the POST object relies on it.
DesktopPlatform::DesktopPlatform(Runtime& runtime, AppInfo info, std::vector<std::string> opener)
    : Platform(runtime, info),
      transfers_(std::make_unique<CurlHeadTransfers>("Rushline/" + info.version)),
      posts_(std::make_unique<CurlPostTransfers>("Rushline/" + info.version)),
      opener_(std::move(opener)) {}

// Has to be defined where both curl classes are complete, because the unique_ptr members delete
// them. Openers still running are not waited for.
DesktopPlatform::~DesktopPlatform() {
    ReapOpeners();
}

void DesktopPlatform::SetSurfaceSize(int width, int height, float dpi) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    dpi_ = std::max(dpi, 0.0f);
}

SurfaceMetrics DesktopPlatform::Surface() const {
    return SurfaceMetrics{width_, height_, dpi_, simulation_.SafeArea(width_, height_)};
}

bool DesktopPlatform::OpenUrl(const std::string& url) {
    // A page of the game takes its own path: it becomes a file address and skips the IsOpenable
    // check that other addresses must pass. True means that the opener was started, not that it
    // showed anything.
    if (ExternalUrl::IsOwnPage(url)) {
        const std::string address = OwnPageAddress(url);
        return !address.empty() && StartOpener(address);
    }
    std::string reason;
    if (!ExternalUrl::IsOpenable(url, &reason)) {
        Log::Warning("Platform: not opening '" + url + "': " + reason);
        return false;
    }
    return StartOpener(url);
}

bool DesktopPlatform::CanOpenScheme(std::string_view scheme) const {
    return ExternalUrl::IsAllowedScheme(scheme) && !ExternalUrl::IsStoreScheme(scheme);
}

std::string DesktopPlatform::OwnPageAddress(const std::string& name) const {
    if (pages_.empty()) {
        Log::Warning("Platform: no folder of the game's pages to open '" + name + "' from");
        return {};
    }
    // The error_code overloads report a bad path through error instead of throwing, so a missing
    // page ends in a warning and an empty string.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(pages_ / name, error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
        Log::Warning("Platform: the game's page '" + name + "' is not in " + pages_.string());
        return {};
    }
    return ExternalUrl::FileUrl(file);
}

bool DesktopPlatform::StartOpener(const std::string& address) {
    if (opener_.empty()) {
        Log::Warning("Platform: no program to open addresses with");
        return false;
    }
    // argv points into the strings of args, so args must be complete before the pointers are taken
    // and must outlive the spawn. With the default opener, argv is "xdg-open", the address, then
    // the null that ends the list.
    std::vector<std::string> args = opener_;
    args.push_back(address);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself and need not set errno, hence strerror(rc).
    if (rc != 0) {
        Log::Warning("Platform: cannot start '" + opener_[0] + "' to open '" + address +
                     "': " + std::strerror(rc));
        return false;
    }
    openers_.push_back(pid);
    return true;
}

void DesktopPlatform::ReapOpeners() {
    // Finished children stay as zombies until waited for. WNOHANG makes waitpid return 0 for one
    // still running, which stays in the list; ECHILD means that there is no such child left to
    // wait for, so its pid is dropped.
    std::erase_if(openers_, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

NetworkReachability DesktopPlatform::ReachabilityOf(
    const std::vector<NetworkInterfaceState>& interfaces) {
    const bool any =
        std::any_of(interfaces.begin(), interfaces.end(), [](const NetworkInterfaceState& i) {
            // One entry has to meet all four conditions; an address on one and a running link on
            // another do not add up.
            return i.up && i.running && !i.loopback && i.hasAddress;
        });
    return any ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
}

NetworkReachability DesktopPlatform::InternetReachability() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return NetworkReachability::NotReachable;
    }
    std::vector<NetworkInterfaceState> interfaces;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // getifaddrs lists an interface once per address, and ifa_addr may be null. Entries of
        // other families, such as link-layer ones, are kept but count as having no address.
        const int family = a->ifa_addr != nullptr ? a->ifa_addr->sa_family : AF_UNSPEC;
        interfaces.push_back(NetworkInterfaceState{
            (a->ifa_flags & IFF_UP) != 0, (a->ifa_flags & IFF_RUNNING) != 0,
            (a->ifa_flags & IFF_LOOPBACK) != 0, family == AF_INET || family == AF_INET6});
    }
    freeifaddrs(list);
    return ReachabilityOf(interfaces);
}

bool DesktopPlatform::StartHead(const HttpHeadRequest& request, std::string& error) {
    return transfers_->Start(request.Id(), request.Url(), request.TimeoutSeconds(), error);
}

void DesktopPlatform::StopHead(const HttpHeadRequest& request) {
    transfers_->Stop(request.Id());
}

void DesktopPlatform::Poll() {
    // Finished HEAD requests are reported before finished POSTs.
    transfers_->Poll(
        [this](std::uint64_t id, HttpResponse response) { Finish(id, std::move(response)); });
    posts_->Poll(
        [this](std::uint64_t id, HttpResponse response) { FinishPost(id, std::move(response)); });
    ReapOpeners();
}

bool DesktopPlatform::StartPost(const HttpPostRequest& request, std::string& error) {
    return posts_->Start(request.Id(), request.Url(), request.Body(), request.ContentType(),
                         request.TimeoutSeconds(), error);
}

void DesktopPlatform::StopPost(const HttpPostRequest& request) {
    posts_->Stop(request.Id());
}

void DesktopPlatform::StartCopy(std::uint64_t id, const std::string& text) {
    // An unset function counts as a failed copy; calling an empty std::function would throw.
    const bool copied = clipboard_.write && clipboard_.write(text);
    FinishCopy(id, copied ? ClipboardCopy::Copied : ClipboardCopy::Failed);
}

void DesktopPlatform::StartPaste(std::uint64_t id) {
    // Without a read function the paste still finishes, with no text, so the request does not stay
    // open.
    FinishPaste(id, clipboard_.read ? clipboard_.read() : std::nullopt);
}

}  // namespace engine
