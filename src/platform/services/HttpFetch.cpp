// The desktop's HTTP requests: libcurl, one worker thread a request.
#include <atomic>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "platform/services/HttpFetch.h"

namespace {

// One request on its own thread; the main thread reads its answer once `done` is set.
class Job {
public:
    Job(HttpRequest request, HttpFetch::Done done) : m_request(std::move(request)), m_callback(std::move(done)) {}

    // A job that has finished before it began.
    void Fail(std::string error) { Finish(std::move(error)); }
    void Start() { m_thread = std::thread([this] { Run(); }); }

    ~Job() {
        m_cancel = true;
        if (m_thread.joinable()) m_thread.join();
    }

    bool Finished() const { return m_done.load(std::memory_order_acquire); }
    // Only once Finished: the thread has ended, so the join does not wait.
    void Tell() {
        if (m_thread.joinable()) m_thread.join();
        if (m_callback) m_callback(m_response);
    }

private:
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

    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Job*>(self)->m_cancel.load() ? 1 : 0;
    }

    void Run() {
        CURL* curl = curl_easy_init();
        if (!curl) {
            Finish("the HTTP library does not start");
            return;
        }
        const HttpRequest& r = m_request;
        char errorText[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, HttpFetch::IsLoopbackHttp(r.url) ? "http" : "https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutSeconds * 1000.0));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0));
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Updraft/" UPDRAFT_VERSION);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Job::OnData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Job::OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_slist* headers = nullptr;
        if (r.method == "POST") {
            headers = curl_slist_append(headers, ("Content-Type: " + r.contentType).c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        }
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);

        if (code == CURLE_OK) {
            m_response.status = static_cast<int>(status);
            Finish({});
        } else if (m_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            Finish("the answer is larger than " + std::to_string(r.maxBytes) + " bytes");
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
            Finish("a redirect to an address other than https:// was refused");
        } else {
            Finish(*errorText ? errorText : curl_easy_strerror(code));
        }
    }

    void Finish(std::string error) {
        if (!error.empty()) {
            m_response.status = 0;
            m_response.body.clear();
            m_response.error = std::move(error);
        }
        m_done.store(true, std::memory_order_release);
    }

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
        // The library's global set-up is not thread-safe: once, from the main thread.
        static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        auto job = std::make_unique<Job>(request, std::move(done));
        std::string why;
        if (!ready)
            job->Fail("the HTTP library does not start");
        else if (!IsAllowed(request.url, why))
            job->Fail(why);
        else
            job->Start();
        m_jobs.push_back(std::move(job));
    }

    void Deliver() override {
        // Taken out first: a callback may send the next request.
        std::vector<std::unique_ptr<Job>> finished;
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if ((*it)->Finished()) {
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
    std::vector<std::unique_ptr<Job>> m_jobs;
};

}  // namespace

std::unique_ptr<HttpFetch> HttpFetch::Create() { return std::make_unique<CurlHttpFetch>(); }
