#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 (a port of its own) for tests: each
// path answers as set, after an optional delay; every request is kept.
class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string location;  // a Location header, for redirects
        double delaySeconds = 0.0;
    };
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Route(const std::string& path, Answer answer);
    std::string Url(const std::string& path) const;
    std::vector<Request> Requests() const;
    int Port() const { return m_port; }

private:
    void Serve();
    void Handle(int client);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, Answer> m_routes;
    std::vector<Request> m_requests;
    std::thread m_thread;
};
