#pragma once
#include <cstddef>
#include <memory>
#include <string>

// One HTTP request made in the background, so that no frame ever waits for
// the network. The desktop build runs it with libcurl on a worker thread of
// its own (CurlHttpFetch.cpp); a build for another platform provides Start
// from its own file. The main thread polls for the result.
//
// Only https:// addresses are fetched, except plain http:// to the loopback
// address (a server the tests start on this machine); a redirect is followed
// only to another https:// address.
struct HttpRequest {
    std::string url;
    std::string method = "GET";  // or "POST" with `body`
    std::string body;
    std::string contentType = "application/json";
    float connectTimeoutSeconds = 5.0f;
    float timeoutSeconds = 10.0f;  // the whole request, answer included
    size_t maxBytes = 64 * 1024;   // a longer answer is refused
};

struct HttpResult {
    int status = 0;     // the server's HTTP status; 0 when no whole answer came
    std::string body;   // the answer, up to the size limit
    std::string error;  // why no whole answer came; empty when one did
};

class HttpFetch {
public:
    // Starts the request. A refused address finishes at once with its reason.
    static std::unique_ptr<HttpFetch> Start(HttpRequest request);
    // Stops a request still running (and waits for its thread to end).
    virtual ~HttpFetch() = default;
    // True once the request has finished, with its result in `out` (given once).
    virtual bool Poll(HttpResult& out) = 0;

    // Whether `url` may be fetched; if not, `why` says why.
    static bool IsAllowed(const std::string& url, std::string& why);
    // The loopback address is the only one plain http:// may reach.
    static bool IsLoopbackHttp(const std::string& url);
};
