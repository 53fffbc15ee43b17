/*
 * A single background thread accepts connections one at a time, reads a request, records it and
 * sends back the answer set for its path. Tests call Route and Requests from their own thread, so
 * the routes and the request log are touched only under m_mutex. The atomic m_stop is checked in
 * each waiting loop, which lets the destructor join the thread soon after setting it.
 */
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackHttpServer::LoopbackHttpServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back the number that Url
    // needs.
    addr.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 16);
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, because Serve polls the listening socket at once.
    m_thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Stop, join, then close: closing first would leave Serve polling a descriptor number that is
    // no longer its own.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

void LoopbackHttpServer::Route(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = std::move(answer);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackHttpServer::Serve() {
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Handle(client);
        ::close(client);
    }
}

void LoopbackHttpServer::Handle(int client) {
    std::string in;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_stop && std::chrono::steady_clock::now() < deadline) {
        // The four bytes are the blank line's. With headerEnd at 50 and a Content-Length of 10,
        // the request is complete at 64 bytes.
        if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + contentLength) break;
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) return;
        in.append(buf, static_cast<size_t>(n));
        // Searches the whole buffer, so a blank line split between two reads is still found.
        if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
            const std::string head = in.substr(0, headerEnd);
            for (const char* name : {"Content-Length:", "content-length:"})
                if (const size_t at = head.find(name); at != std::string::npos)
                    contentLength = std::stoul(head.substr(at + std::strlen(name)));
        }
    }
    if (headerEnd == std::string::npos) return;
    Request r;
    const size_t sp1 = in.find(' '), sp2 = in.find(' ', sp1 + 1);
    r.method = in.substr(0, sp1);
    r.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
    r.body = in.substr(headerEnd + 4, contentLength);
    Answer a{404, "not here", "", 0.0};
    {
        // The request is kept even when its path has no route. The answer is copied out, so the
        // delay and the sending run without the lock and Route and Requests need not wait for
        // them.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(r);
        if (auto it = m_routes.find(r.path); it != m_routes.end()) a = it->second;
    }
    const auto due = std::chrono::steady_clock::now() + std::chrono::duration<double>(a.delaySeconds);
    while (!m_stop && std::chrono::steady_clock::now() < due) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string out = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                      std::to_string(a.body.size()) + "\r\nConnection: close\r\n";
    if (!a.location.empty()) out += "Location: " + a.location + "\r\n";
    out += "\r\n" + a.body;
    for (size_t sent = 0; sent < out.size() && !m_stop;) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a client that
        // has hung up an error here instead of a SIGPIPE that ends the test process.
        const ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
}
