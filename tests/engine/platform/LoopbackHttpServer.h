// LoopbackHttpServer — a tiny HTTP server on 127.0.0.1 for the HEAD request tests.
//
// Paths: "/ok" → 200, "/missing" → 404, "/broken" → 500, "/moved" → 301, "/hang" → the
// connection is accepted and never answered (until the server stops). It records each
// request line, and the body of requests that send one (Content-Length). It runs on its own thread;
// the code under test stays on the test's thread.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rushline_test {

class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 16);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_) {
            close(fd);
        }
        close(listener_);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> RequestLines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    /// The bodies of the requests that had one, in order of arrival.
    std::vector<std::string> Bodies() const {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

    /// A loopback port where nothing listens (connections are refused).
    static int ClosedPort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void Run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) {
                continue;
            }
            const int client = accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                Serve(client);
            }
        }
    }
    void Serve(int client) {
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos && ReadMore(client, request)) {
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        const std::string body = ReadBody(client, request);
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
            if (!body.empty()) {
                bodies_.push_back(body);
            }
        }
        const auto start = line.find(' ') + 1;
        const std::string path = line.substr(start, line.find(' ', start) - start);
        if (path == "/hang") {
            held_.push_back(client);
            return;
        }
        const std::string status = path == "/ok"       ? "200 OK"
                                   : path == "/moved"  ? "301 Moved Permanently\r\nLocation: /ok"
                                   : path == "/broken" ? "500 Internal Server Error"
                                                       : "404 Not Found";
        std::string answer =
            "HTTP/1.1 " + status + "\r\nContent-Length: 5\r\nConnection: close\r\n\r\n";
        if (!line.starts_with("HEAD ")) {
            answer += "done\n";  // the five bytes announced, which only a HEAD answer leaves out
        }
        (void)!write(client, answer.data(), answer.size());
        close(client);
    }

    // The rest of the body announced by Content-Length, after what `request` already holds.
    static std::string ReadBody(int client, const std::string& request) {
        const auto headerEnd = request.find("\r\n\r\n");
        const auto field = request.find("Content-Length: ");
        if (headerEnd == std::string::npos || field == std::string::npos || field > headerEnd) {
            return {};
        }
        const std::size_t length = std::stoul(request.substr(field + 16));
        std::string body = request.substr(headerEnd + 4);
        while (body.size() < length && ReadMore(client, body)) {
        }
        return body;
    }
    // Appends what the client sends within a second; false when it sent nothing more.
    static bool ReadMore(int client, std::string& into) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::string> bodies_;
    std::vector<int> held_;
};

}  // namespace rushline_test
