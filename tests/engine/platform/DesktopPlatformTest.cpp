/*
 * Exercises the desktop platform service against real system facilities: HTTP over loopback
 * sockets, child processes that open addresses, temporary files and the network interfaces.
 * Requests start at the call but finish only while the runtime ticks, so the tests send, run
 * frames until a condition holds, and then read the response. The loopback server answers by path
 * on its own thread and records what it received, which lets a test check both ends of an
 * exchange. A small shell script stands in for the program that opens addresses and writes its
 * arguments to a file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "LoopbackHttpServer.h"
#include "engine/platform/ExternalUrl.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/world/Screen.h"

using namespace engine;
using rushline_test::LoopbackHttpServer;

namespace {

// Runs frames until `done` (the network needs real time to answer; nothing here measures it).
bool RunUntil(Runtime& rt, const std::function<bool()>& done, int maxFrames = 3000) {
    // With the default limit this gives up after 3000 sleeps of at least 2 ms, so no sooner than 6
    // s of real time. That leaves room for the 5 s time-outs used below.
    for (int i = 0; i < maxFrames && !done(); ++i) {
        rt.Tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked again after the loop, so a condition met by the last frame still counts. `done` may
    // therefore be called once more after it was true and must have no side effects.
    return done();
}

class DesktopPlatformTest : public ::testing::Test {
protected:
    Runtime rt;
    // Initialised from `rt`, so it must stay declared after it. Members are destroyed in reverse
    // order: the server stops first, then the runtime goes with the platform it owns.
    DesktopPlatform& platform =
        rt.EmplaceService<DesktopPlatform>(rt, AppInfo{"com.rushline.test", "1.2"});
    LoopbackHttpServer server;
};

}  // namespace

TEST_F(DesktopPlatformTest, HeadRequestsGetTheServersAnswer) {
    const struct {
        const char* path;
        HttpResult result;
        int status;
    } cases[] = {
        {"/ok", HttpResult::Success, 200},
        {"/moved", HttpResult::Success, 301},  // not followed
        {"/missing", HttpResult::ProtocolError, 404},
        {"/broken", HttpResult::ProtocolError, 500},
    };
    for (const auto& c : cases) {
        int calls = 0;
        auto request = platform.SendHeadRequest(server.Url(c.path), 5.0f,
                                                [&](const HttpHeadRequest&) { ++calls; });
        // Even a server on the same machine cannot finish a request inside the call; completion
        // comes with a later tick.
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(RunUntil(rt, [&] { return request->IsDone(); })) << c.path;
        EXPECT_EQ(request->Response().result, c.result) << c.path;
        EXPECT_EQ(request->Response().statusCode, c.status) << c.path;
        EXPECT_FALSE(request->Response().timedOut) << c.path;
        EXPECT_EQ(calls, 1) << c.path;
    }
    const auto lines = server.RequestLines();
    // Four requests, four lines: had the redirect been followed, its Location of /ok would have
    // added a fifth.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "HEAD /ok HTTP/1.1");
    EXPECT_EQ(lines[1], "HEAD /moved HTTP/1.1");
}

TEST_F(DesktopPlatformTest, ASilentServerTimesOutAndAClosedPortIsAConnectionError) {
    // The server accepts this connection and never answers, so only the 0.3 s limit can end the
    // request.
    auto silent = platform.SendHeadRequest(server.Url("/hang"), 0.3f);
    auto refused = platform.SendHeadRequest(
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/", 5.0f);
    ASSERT_TRUE(RunUntil(rt, [&] { return silent->IsDone() && refused->IsDone(); }));
    // Both failures have the same result; `timedOut` is what tells a silent server from a refused
    // connection.
    EXPECT_EQ(silent->Response().result, HttpResult::ConnectionError);
    EXPECT_TRUE(silent->Response().timedOut);
    EXPECT_EQ(silent->Response().error, "Request timeout");
    EXPECT_EQ(refused->Response().result, HttpResult::ConnectionError);
    EXPECT_FALSE(refused->Response().timedOut);
    EXPECT_FALSE(refused->Response().error.empty());
    // Zero, because no HTTP answer ever arrived to take a status from.
    EXPECT_EQ(refused->Response().statusCode, 0);
}

TEST_F(DesktopPlatformTest, AbortingOrClosingMidTransferIsClean) {
    int calls = 0;
    auto aborted = platform.SendHeadRequest(server.Url("/hang"), 10.0f,
                                            [&](const HttpHeadRequest&) { ++calls; });
    // The server records the line before it holds the connection, so once it appears the abort is
    // sure to hit a transfer under way.
    RunUntil(rt, [&] { return !server.RequestLines().empty(); });
    aborted->Abort();
    // Frames after the abort, in which a late callback would show up.
    rt.RunFrames(3, 1.0 / 60.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(aborted->Response().error, "Request aborted");

    // The platform goes away with a transfer running: the holder sees it aborted.
    auto other = std::make_unique<Runtime>();
    auto& p = other->EmplaceService<DesktopPlatform>(*other, AppInfo{"x", "1"});
    auto running =
        p.SendHeadRequest(server.Url("/hang"), 10.0f, [&](const HttpHeadRequest&) { ++calls; });
    other->RunFrames(2, 1.0 / 60.0);
    // Destroys the runtime together with its platform while `running` is still held, so the
    // request object has to outlive both.
    other.reset();
    EXPECT_TRUE(running->IsDone());
    EXPECT_EQ(calls, 0);
}

TEST_F(DesktopPlatformTest, OpenUrlStartsTheOpenerWithTheAddressAsOneArgument) {
    // The process id keeps test runs that go on at the same time from sharing a file.
    const auto out =
        std::filesystem::temp_directory_path() / ("rushline-opened-" + std::to_string(getpid()));
    std::filesystem::remove(out);
    Runtime local;
    // For `sh -c`, the first argument after the script becomes $0, here the output file, and the
    // address appended by the platform becomes $@. The script prints a bar after each argument, so
    // an address split in two would leave two bars.
    auto& p = local.EmplaceService<DesktopPlatform>(
        local, AppInfo{"x", "1"},
        std::vector<std::string>{"/bin/sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out.string()});
    // Holds characters a shell would act on (&, $, brackets, a semicolon), so any expansion on the
    // way would change the recorded text.
    const std::string url = "https://rushline.example/privacy?a=1&b=$(touch%20x);";
    ASSERT_TRUE(p.OpenUrl(url));
    // The file is written by a child process, so it is read only after that process has ended.
    ASSERT_TRUE(RunUntil(local, [&] { return p.RunningOpenerCount() == 0; }));
    std::ifstream in(out);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, url + "|") << "one argument, untouched by any shell";
    std::filesystem::remove(out);

    EXPECT_FALSE(p.OpenUrl("file:///etc/passwd"));
    // An opener that cannot be started is reported by the return value of OpenUrl itself, not in a
    // later frame.
    auto& missing = local.EmplaceService<DesktopPlatform>(
        local, AppInfo{"x", "1"}, std::vector<std::string>{"/nonexistent/opener"});
    EXPECT_FALSE(missing.OpenUrl("https://rushline.example/"));
}

TEST_F(DesktopPlatformTest, TheGamesOwnPagesOpenAsFilesOfThePageFolderOnly) {
    // The space in the folder name is deliberate: the last check looks for it as %20 in the file
    // address.
    const auto dir =
        std::filesystem::temp_directory_path() / ("rushline-pages " + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "legal");
    std::ofstream(dir / "privacy.html") << "<p>privacy</p>";
    std::ofstream(dir / "legal" / "terms.html") << "<p>terms</p>";
    const auto out = dir / "opened.txt";
    Runtime local;
    // Appends, unlike the script in the test above, because two pages are opened and both must be
    // found in the file.
    auto& p = local.EmplaceService<DesktopPlatform>(
        local, AppInfo{"x", "1"},
        std::vector<std::string>{"/bin/sh", "-c", "printf '%s|' \"$@\" >> \"$0\"", out.string()});

    EXPECT_FALSE(p.OpenUrl("privacy.html")) << "no page folder given yet";
    p.SetPagesDirectory(dir);
    EXPECT_TRUE(p.OpenUrl("privacy.html"));
    EXPECT_TRUE(p.OpenUrl("legal/terms.html"));
    EXPECT_FALSE(p.OpenUrl("missing.html"));
    EXPECT_FALSE(p.OpenUrl("../privacy.html"));
    // The page exists and would open by its relative name, but a complete file address is refused
    // all the same.
    EXPECT_FALSE(p.OpenUrl("file://" + (dir / "privacy.html").string()));
    ASSERT_TRUE(RunUntil(local, [&] { return p.RunningOpenerCount() == 0; }));

    std::ifstream in(out);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string folder = ExternalUrl::FileUrl(dir);
    // Exactly two entries: the refused calls started no opener, or they would have left text here
    // too.
    EXPECT_EQ(seen, folder + "/privacy.html|" + folder + "/legal/terms.html|");
    EXPECT_NE(folder.find("rushline-pages%20"), std::string::npos) << folder;
    std::filesystem::remove_all(dir);
}

TEST_F(DesktopPlatformTest, ADesktopHasNoStoreApp) {
    EXPECT_FALSE(platform.CanOpenScheme("market"));
    EXPECT_TRUE(platform.CanOpenScheme("https"));
    EXPECT_TRUE(platform.CanOpenScheme("HTTP"));
    EXPECT_TRUE(platform.CanOpenScheme("mailto"));
    EXPECT_FALSE(platform.CanOpenScheme("file"));
}

TEST_F(DesktopPlatformTest, ReachabilityNeedsAnInterfaceBesidesLoopbackThatIsUpWithAnAddress) {
    using S = NetworkInterfaceState;
    // In this table the third flag is set only for loopback and the fourth is clear only for
    // `noAddress`. `ethernet` alone has the first, second and fourth set with the third clear, and
    // it alone makes the network reachable.
    const S loopback{true, true, true, true};
    const S ethernet{true, true, false, true};
    const S cableOut{true, false, false, true};
    const S down{false, false, false, true};
    const S noAddress{true, true, false, false};
    EXPECT_EQ(DesktopPlatform::ReachabilityOf({}), NetworkReachability::NotReachable);
    EXPECT_EQ(DesktopPlatform::ReachabilityOf({loopback, cableOut, down, noAddress}),
              NetworkReachability::NotReachable);
    EXPECT_EQ(DesktopPlatform::ReachabilityOf({loopback, ethernet}),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    // The live answer is one of the two (this machine's network is not ours to assume).
    const auto live = platform.InternetReachability();
    EXPECT_NE(live, NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(DesktopPlatformTest, TheWindowSizeAndASimulatedNotchReachTheScreen) {
    Screen& screen = rt.EmplaceService<Screen>();
    rt.RunFrames(1, 1.0 / 60.0);
    EXPECT_EQ(screen.Width(), Screen::kDefaultWidth) << "no window size yet: unchanged";
    platform.SetSurfaceSize(540, 960, 96.0f);
    platform.SetSafeAreaSimulation(SafeAreaSimulation::Notch());
    rt.RunFrames(1, 1.0 / 60.0);
    EXPECT_EQ(screen.Width(), 540);
    EXPECT_EQ(screen.Height(), 960);
    // 5.5 % of 960 is 52.8, rounded to 53 at the top; 4 % is 38.4, rounded to 38 at the bottom.
    // The origin is bottom-left, so the bottom inset becomes y and both come off the height,
    // leaving 869.
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 38, 540, 960 - 53 - 38}));
    EXPECT_FALSE(platform.SupportsVibration());
    EXPECT_EQ(platform.ApplicationVersion(), "1.2");
}

TEST_F(DesktopPlatformTest, PostsDeliverTheBodyAndReportTheServersAnswer) {
    // Two JSON lines, the second with a two-byte UTF-8 character, so a change to line ends or
    // encoding would show in the recorded bodies.
    const std::string body = "{\"name\":\"level_start\"}\n{\"name\":\"caf\xc3\xa9\"}\n";
    const struct {
        const char* path;
        HttpResult result;
        int status;
    } cases[] = {
        {"/ok", HttpResult::Success, 200},
        {"/broken", HttpResult::ProtocolError, 500},
        {"/missing", HttpResult::ProtocolError, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int calls = 0;
        auto request = platform.SendPostRequest(server.Url(c.path), body, "application/x-ndjson",
                                                5.0f, [&](const HttpPostRequest&) { ++calls; });
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(RunUntil(rt, [&] { return request->IsDone(); }));
        EXPECT_EQ(request->Response().result, c.result);
        EXPECT_EQ(request->Response().statusCode, c.status);
        EXPECT_EQ(calls, 1);
    }
    const auto lines = server.RequestLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "POST /ok HTTP/1.1");
    // The body arrives whole on the failing paths too: the server reads it before it picks a
    // status.
    EXPECT_EQ(server.Bodies(), std::vector<std::string>(3, body)) << "byte for byte, every time";
}

TEST_F(DesktopPlatformTest, APostToADownServerFailsAndAnAbortedOneStaysQuiet) {
    auto refused = platform.SendPostRequest(
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/collect", "x",
        "text/plain", 5.0f);
    auto silent = platform.SendPostRequest(server.Url("/hang"), "x", "text/plain", 0.3f);
    ASSERT_TRUE(RunUntil(rt, [&] { return refused->IsDone() && silent->IsDone(); }));
    EXPECT_EQ(refused->Response().result, HttpResult::ConnectionError);
    EXPECT_FALSE(refused->Response().error.empty());
    EXPECT_TRUE(silent->Response().timedOut);

    int calls = 0;
    auto aborted = platform.SendPostRequest(server.Url("/hang"), "x", "text/plain", 10.0f,
                                            [&](const HttpPostRequest&) { ++calls; });
    // The timed-out request left the first line and the refused one never reached this server, so
    // the second line belongs to the request about to be aborted.
    RunUntil(rt, [&] { return server.RequestLines().size() >= 2; });
    aborted->Abort();
    rt.RunFrames(3, 1.0 / 60.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(aborted->Response().error, "Request aborted");
    // The refused, timed-out and aborted posts have all left the pending list.
    EXPECT_EQ(platform.PendingPostCount(), 0u);
}
