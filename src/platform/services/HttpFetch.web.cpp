// The browser's requests: the page's fetch() (page_library.js), each answer
// queued until Deliver.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <emscripten.h>

#include "platform/services/HttpFetch.h"

// `fetcher` and `id` travel with the request and come back through updraft_fetch_done, which uses
// them to find the object and the callback.
extern "C" void updraft_fetch(const char* url, const char* method, const char* body, const char* contentType,
                              int timeoutMs, int maxBytes, void* fetcher, int id);

namespace {

class BrowserFetch;
// The fetchers alive: an answer for one that is gone is dropped.
std::set<BrowserFetch*>& Live() {
    static std::set<BrowserFetch*> live;
    return live;
}

class BrowserFetch : public HttpFetch {
public:
    BrowserFetch() { Live().insert(this); }
    ~BrowserFetch() override { Live().erase(this); }

    void Send(const HttpRequest& request, Done done) override {
        // Ids are not reused within a fetcher, so a second answer for the same request finds no
        // callback in Deliver.
        const int id = m_nextId++;
        m_waiting.emplace(id, std::move(done));
        // Whole milliseconds that fit an int: 10 seconds give 10000, zero or a negative time gives
        // 1, and the top stays below the largest int.
        const double ms = std::clamp(request.timeoutSeconds * 1000.0, 1.0, 2.0e9);
        // The page takes an int, so a larger limit is cut to the largest one.
        const size_t maxBytes = std::min<size_t>(request.maxBytes, 0x7fffffff);
        updraft_fetch(request.url.c_str(), request.method.c_str(), request.body.c_str(), request.contentType.c_str(),
                      static_cast<int>(std::lround(ms)), static_cast<int>(maxBytes), this, id);
    }

    void Deliver() override {
        std::vector<std::pair<int, HttpResponse>> answers;
        // Swapped out first: a callback may cause new answers to be queued, and those wait for the
        // next Deliver instead of changing the list being walked.
        answers.swap(m_answers);
        for (auto& [id, response] : answers) {
            auto it = m_waiting.find(id);
            if (it == m_waiting.end()) continue;
            // Taken out of the map before the call, since the callback may Send and so change the
            // map; Pending then no longer counts this request.
            Done done = std::move(it->second);
            m_waiting.erase(it);
            if (done) done(response);
        }
    }

    size_t Pending() const override { return m_waiting.size(); }

    void Answer(int id, HttpResponse response) { m_answers.emplace_back(id, std::move(response)); }

private:
    int m_nextId = 1;
    std::unordered_map<int, Done> m_waiting;
    std::vector<std::pair<int, HttpResponse>> m_answers;
};

}  // namespace

// Called by the page when a fetch ends.
extern "C" EMSCRIPTEN_KEEPALIVE void updraft_fetch_done(void* fetcher, int id, int status, const char* body, int length,
                                                        const char* error) {
    auto* f = static_cast<BrowserFetch*>(fetcher);
    // The pointer may be to a destroyed fetcher, so it is only compared with the live ones before
    // it is used.
    if (!Live().count(f)) return;
    HttpResponse r;
    r.status = status;
    if (body && length > 0) r.body.assign(body, static_cast<size_t>(length));
    if (error) r.error = error;
    f->Answer(id, std::move(r));
}

std::unique_ptr<HttpFetch> HttpFetch::Create() { return std::make_unique<BrowserFetch>(); }
