#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// One HTTP GET for the outside services (the remote settings), that never
// holds up a frame: Get returns at once, and the answer waits until the
// service calls Deliver from its frame, on the main thread.
//
// The browser's is HttpFetch.web.cpp, the page's fetch(): no cookies, no
// cache, and a redirect is refused. The desktop's (HttpFetch.cpp, libcurl on
// a worker thread) comes with the remote settings service.
struct HttpRequest {
    std::string url;
    double timeoutSeconds = 10.0;
    size_t maxBytes = 1 << 20;  // a longer answer fails
};

struct HttpResponse {
    int status = 0;     // the server's HTTP status; 0 when no answer came
    std::string body;   // whole, or empty on failure
    std::string error;  // why it failed (no answer, too long, a redirect, the time ran out); empty on success
    bool Ok() const { return error.empty() && status == 200; }
};

class HttpFetch {
public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpFetch() = default;
    // Starts a GET; `done` is called by a later Deliver, once.
    virtual void Get(const HttpRequest& request, Done done) = 0;
    // Calls `done` for each answer that has come since the last call.
    virtual void Deliver() = 0;
    // GETs that have not been delivered yet.
    virtual size_t Pending() const = 0;

    // The platform's own.
    static std::unique_ptr<HttpFetch> Create();
};
