#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// HTTP requests for the outside services (the remote settings, the analytics
// collector) that never hold up a frame: Send returns at once, and the answer
// waits until the service calls Deliver from its frame, on the main thread.
//
// The desktop's is HttpFetch.cpp: libcurl, a worker thread a request. Only
// https:// addresses are fetched there, except plain http:// to the loopback
// address (a server the tests start on this machine); a redirect is followed
// only to another https:// address.
// The browser's is HttpFetch.web.cpp, the page's fetch(): no cookies, no
// cache, and a redirect is refused; the page's own rules say which addresses
// it may reach, and it has no connect time of its own.
struct HttpRequest {
    std::string url;
    std::string method = "GET";  // or "POST" with `body`
    std::string body;
    std::string contentType = "application/json";
    double connectTimeoutSeconds = 5.0;
    double timeoutSeconds = 10.0;  // the whole request, answer included
    size_t maxBytes = 1 << 20;     // a longer answer fails
};

struct HttpResponse {
    int status = 0;     // the server's HTTP status; 0 when no answer came
    std::string body;   // whole, or empty on failure
    std::string error;  // why it failed (refused address, no answer, too long, a redirect, the time ran out); empty on success
    bool Ok() const { return error.empty() && status == 200; }
};

class HttpFetch {
public:
    using Done = std::function<void(const HttpResponse&)>;
    // Stops the requests still running (the desktop waits for their threads).
    virtual ~HttpFetch() = default;
    // Starts a request; `done` is called by a later Deliver, once, even for
    // an address refused at once.
    virtual void Send(const HttpRequest& request, Done done) = 0;
    // Calls `done` for each answer that has come since the last call.
    virtual void Deliver() = 0;
    // Requests that have not been delivered yet.
    virtual size_t Pending() const = 0;

    // The platform's own.
    static std::unique_ptr<HttpFetch> Create();

    // Whether the desktop fetches `url`; if not, `why` says why.
    static bool IsAllowed(const std::string& url, std::string& why);
    // The loopback address is the only one plain http:// may reach.
    static bool IsLoopbackHttp(const std::string& url);
};
