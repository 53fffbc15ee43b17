// The desktop's HTTP requests: libcurl, one worker thread a request.
#include <atomic>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include "platform/services/HttpFetch.h"

namespace {

// The worker owns m_result until it sets m_done; from then on it belongs to the thread that polls.
class CurlHttpFetch : public HttpFetch {
public:
    explicit CurlHttpFetch(HttpRequest request) : m_request(std::move(request)) {
        std::string why;
        // A refused address starts no thread: the error is ready for the first Poll.
        if (!IsAllowed(m_request.url, why)) {
            m_result.error = why;
            m_done = true;
            return;
        }
        // Started in the body and not in the initialiser list, because the flags declared after
        // m_thread must exist before Run uses them.
        m_thread = std::thread([this] { Run(); });
    }

    ~CurlHttpFetch() override {
        // The flag makes OnProgress end the transfer at its next call; the join then keeps this
        // object alive until the worker has left it.
        m_cancel = true;
        if (m_thread.joinable()) m_thread.join();
    }

    bool Poll(HttpResult& out) override {
        // Hands the result over once, as it is moved out. The acquire pairs with the release in
        // Finish, so the worker's writes to m_result are visible here.
        if (m_given || !m_done.load(std::memory_order_acquire)) return false;
        if (m_thread.joinable()) m_thread.join();  // it has finished: this does not wait
        out = std::move(m_result);
        m_given = true;
        return true;
    }

private:
    static size_t OnData(char* data, size_t size, size_t count, void* self) {
        auto* me = static_cast<CurlHttpFetch*>(self);
        const size_t n = size * count;
        // A body of exactly maxBytes passes: with a limit of 1000 and 990 held, 10 more bytes fit
        // and 11 end the transfer.
        if (me->m_result.body.size() + n > me->m_request.maxBytes) {
            me->m_tooLarge = true;
            return 0;  // ends the transfer
        }
        me->m_result.body.append(data, n);
        return n;
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A non-zero answer makes libcurl abort the transfer.
        return static_cast<CurlHttpFetch*>(self)->m_cancel.load() ? 1 : 0;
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
        // Plain http is accepted only for a loopback address, and a redirect may lead only to
        // https, even from there.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, IsLoopbackHttp(r.url) ? "http" : "https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        // libcurl takes whole milliseconds: 2.5 seconds becomes 2500.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutSeconds * 1000.0f));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0f));
        // Stops early when the declared length is too large; OnData covers answers that declare
        // none.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        // Keeps libcurl from using signals for timeouts, which do not mix with worker threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Updraft/" UPDRAFT_VERSION);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlHttpFetch::OnData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        // Progress calls are off by default, and cancelling depends on them.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlHttpFetch::OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_slist* headers = nullptr;
        if (r.method == "POST") {
            headers = curl_slist_append(headers, ("Content-Type: " + r.contentType).c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            // libcurl does not copy the body, which stays in m_request throughout. The explicit
            // size lets it contain zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        }
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        // Must be read before the handle is cleaned up; it also serves below to recognise a
        // refused redirect.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);

        if (code == CURLE_OK) {
            // An HTTP error such as 404 also lands here, with its status and body and no error
            // text.
            m_result.status = static_cast<int>(status);
            Finish({});
        } else if (m_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            Finish("the answer is larger than " + std::to_string(r.maxBytes) + " bytes");
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
            Finish("a redirect to an address other than https:// was refused");
        } else {
            // libcurl does not fill the buffer for every failure; the general text for the code
            // stands in then.
            Finish(*errorText ? errorText : curl_easy_strerror(code));
        }
    }

    void Finish(std::string error) {
        if (!error.empty()) {
            // Drops any partial body, so a failed request never looks like a short answer.
            m_result.status = 0;
            m_result.body.clear();
            m_result.error = std::move(error);
        }
        // Must stay the last step: after it the polling thread may move m_result away.
        m_done.store(true, std::memory_order_release);
    }

    HttpRequest m_request;
    HttpResult m_result;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_cancel{false};
    bool m_tooLarge = false;  // worker only
    bool m_given = false;     // main thread only
};

}  // namespace

std::unique_ptr<HttpFetch> HttpFetch::Start(HttpRequest request) {
    // The library's global set-up is not thread-safe: once, from the main thread.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) {
        // Reports the failed set-up through Poll, once, so the caller handles it like any other
        // failed request.
        struct Failed : HttpFetch {
            bool given = false;
            bool Poll(HttpResult& out) override {
                if (given) return false;
                given = true;
                out.error = "the HTTP library does not start";
                return true;
            }
        };
        return std::make_unique<Failed>();
    }
    return std::make_unique<CurlHttpFetch>(std::move(request));
}
