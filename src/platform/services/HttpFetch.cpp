// The desktop's HTTP requests: libcurl, one worker thread a request.
// libcurl (and the twenty-odd libraries it needs) is opened when a service
// first sends, not at the game's start: a start that fetches nothing never
// pays for loading it.
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <dlfcn.h>

#include "platform/services/HttpFetch.h"

namespace {

constexpr const char* kCurlLibrary = "libcurl.so.4";

// The few functions of libcurl the requests use, looked up once.
struct Curl {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    std::string error;  // empty once loaded and started

    // From the main thread only: the library's global set-up is not thread-safe.
    static const Curl& Get() {
        // Loaded once for the process. A failed load is kept too: later requests get the same
        // error and nothing tries again.
        static const Curl curl = Load();
        return curl;
    }

private:
    template <class F>
    static bool Find(void* lib, const char* name, F& f) {
        // F is deduced from the member passed in, so each pointer takes the type declared above
        // and only the name has to match it.
        f = reinterpret_cast<F>(dlsym(lib, name));
        return f != nullptr;
    }

    static Curl Load() {
        Curl c;
        // RTLD_NOW resolves the library's functions here, so a missing one shows as a load error
        // and not in the middle of a request. The handle is not closed, since the pointers stay in
        // use.
        void* lib = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            c.error = std::string("the HTTP library ") + kCurlLibrary + " cannot be loaded (" + (why ? why : "not found") + ")";
        } else if (!Find(lib, "curl_global_init", c.global_init) || !Find(lib, "curl_easy_init", c.easy_init) ||
                   !Find(lib, "curl_easy_setopt", c.easy_setopt) || !Find(lib, "curl_easy_perform", c.easy_perform) ||
                   !Find(lib, "curl_easy_getinfo", c.easy_getinfo) || !Find(lib, "curl_easy_cleanup", c.easy_cleanup) ||
                   !Find(lib, "curl_easy_strerror", c.easy_strerror) || !Find(lib, "curl_slist_append", c.slist_append) ||
                   !Find(lib, "curl_slist_free_all", c.slist_free_all)) {
            c.error = std::string("the HTTP library ") + kCurlLibrary + " lacks a function the game needs";
        } else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            c.error = "the HTTP library does not start";
        }
        // Said once; every request then answers this as a failure, as when offline.
        if (!c.error.empty()) std::fprintf(stderr, "updraft: %s; outside services are off\n", c.error.c_str());
        return c;
    }
};

// One request on its own thread; the main thread reads its answer once `done` is set.
class Job {
public:
    Job(const Curl& lib, HttpRequest request, HttpFetch::Done done)
        : m_lib(lib), m_request(std::move(request)), m_callback(std::move(done)) {}

    // A job that has finished before it began.
    void Fail(std::string error) { Finish(std::move(error)); }
    // The thread keeps `this`, so a running Job must stay at its address. CurlHttpFetch holds jobs
    // by unique_ptr for that: moving the pointer does not move the Job.
    void Start() { m_thread = std::thread([this] { Run(); }); }

    // The worker uses this object's members, so the destructor must wait for it. The flag makes
    // OnProgress end the transfer early; without it the join could last until the request's
    // timeout.
    ~Job() {
        m_cancel = true;
        if (m_thread.joinable()) m_thread.join();
    }

    // Pairs with the release store in Finish: whoever reads true here also sees the complete
    // m_response, without a lock.
    bool Finished() const { return m_done.load(std::memory_order_acquire); }
    // Only once Finished: the thread has ended, so the join does not wait.
    void Tell() {
        if (m_thread.joinable()) m_thread.join();
        if (m_callback) m_callback(m_response);
    }

private:
    // libcurl hands over the answer in pieces, and any return value other than `n` makes the
    // transfer fail. With maxBytes 1000 and 900 bytes held, a piece of 100 is still taken, but one
    // of 101 sets m_tooLarge and stops.
    static size_t OnData(char* data, size_t size, size_t count, void* self) {
        auto* me = static_cast<Job*>(self);
        const size_t n = size * count;
        if (me->m_response.body.size() + n > me->m_request.maxBytes) {
            me->m_tooLarge = true;
            return 0;  // ends the transfer
        }
        me->m_response.body.append(data, n);
        return n;
    }

    // libcurl calls this again and again during a transfer, also while no data comes; a value
    // other than 0 aborts it. This is how ~Job reaches a worker that is blocked in easy_perform.
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Job*>(self)->m_cancel.load() ? 1 : 0;
    }

    void Run() {
        const Curl& lib = m_lib;
        CURL* curl = lib.easy_init();
        if (!curl) {
            Finish("the HTTP library does not start");
            return;
        }
        const HttpRequest& r = m_request;
        // libcurl writes into this during easy_perform, so it must live until then. It starts
        // empty so that the end of Run can tell whether a text was written.
        char errorText[CURL_ERROR_SIZE] = {};
        lib.easy_setopt(curl, CURLOPT_URL, r.url.c_str());
        // The scheme is held to what IsAllowed accepted: plain http for the loopback address,
        // https for the others. Redirects have their own, stricter list below.
        lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, HttpFetch::IsLoopbackHttp(r.url) ? "http" : "https");
        lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutSeconds * 1000.0));
        lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0));
        // This limit works on the length the server announces; OnData counts what really comes,
        // for answers that announce none.
        lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        // Keeps libcurl from using signals for its timeouts, which does not go with several
        // threads.
        lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        lib.easy_setopt(curl, CURLOPT_USERAGENT, "Updraft/" UPDRAFT_VERSION);
        lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Job::OnData);
        lib.easy_setopt(curl, CURLOPT_WRITEDATA, this);
        // Progress reports are off by default; without this OnProgress would not be called and
        // cancelling would have no effect.
        lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Job::OnProgress);
        lib.easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_slist* headers = nullptr;
        if (r.method == "POST") {
            headers = lib.slist_append(headers, ("Content-Type: " + r.contentType).c_str());
            lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            // With the size given, a body holding zero bytes is sent whole. POSTFIELDS does not
            // copy the text: it stays valid because m_request belongs to the Job.
            lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            lib.easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        }
        // Blocks this worker until the transfer ends, fails or is cancelled.
        const CURLcode code = lib.easy_perform(curl);
        long status = 0;
        lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // Freed only now, as libcurl does not copy the list; for a GET it is still null, which the
        // function accepts.
        lib.slist_free_all(headers);
        lib.easy_cleanup(curl);

        // Any HTTP status counts as an answer here: a 404 arrives with status 404, its body and an
        // empty error, and it is HttpResponse::Ok that tells it from a 200.
        if (code == CURLE_OK) {
            m_response.status = static_cast<int>(status);
            Finish({});
        } else if (m_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            // Tested before the general case, since a stop by OnData would otherwise be told as a
            // plain write error.
            Finish("the answer is larger than " + std::to_string(r.maxBytes) + " bytes");
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
            // The status is that of the last answer received, so a 3xx together with this code
            // means the redirect's target was turned down, not the first address.
            Finish("a redirect to an address other than https:// was refused");
        } else {
            Finish(*errorText ? errorText : lib.easy_strerror(code));
        }
    }

    // Sets the outcome and then the flag. The store must stay last: from then on the main thread
    // may read m_response. On an error, a partial body and any status are wiped, so a failure
    // shows as status 0 with a text.
    void Finish(std::string error) {
        if (!error.empty()) {
            m_response.status = 0;
            m_response.body.clear();
            m_response.error = std::move(error);
        }
        m_done.store(true, std::memory_order_release);
    }

    const Curl& m_lib;
    HttpRequest m_request;
    HttpResponse m_response;
    HttpFetch::Done m_callback;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_cancel{false};
    bool m_tooLarge = false;  // worker only
};

class CurlHttpFetch : public HttpFetch {
public:
    void Send(const HttpRequest& request, Done done) override {
        // Must run on the calling thread and not in the worker, because the first call does the
        // library's global set-up.
        const Curl& lib = Curl::Get();
        auto job = std::make_unique<Job>(lib, request, std::move(done));
        std::string why;
        if (!lib.error.empty())
            job->Fail(lib.error);
        else if (!IsAllowed(request.url, why))
            job->Fail(why);
        else
            job->Start();
        // Refused requests are queued as well, already finished, so their callback comes from
        // Deliver and not from inside Send.
        m_jobs.push_back(std::move(job));
    }

    void Deliver() override {
        // Taken out first: a callback may send the next request.
        std::vector<std::unique_ptr<Job>> finished;
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if ((*it)->Finished()) {
                // The moved-from entry is null until the erase, which also gives the next
                // position; a plain ++ after it would skip a job.
                finished.push_back(std::move(*it));
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& job : finished) job->Tell();
    }

    size_t Pending() const override { return m_jobs.size(); }

private:
    // Touched only by the thread that calls Send and Deliver, so it needs no lock; each worker
    // knows just its own Job. Destroying the list cancels and joins the jobs left in it.
    std::vector<std::unique_ptr<Job>> m_jobs;
};

}  // namespace

std::unique_ptr<HttpFetch> HttpFetch::Create() { return std::make_unique<CurlHttpFetch>(); }
