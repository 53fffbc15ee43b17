// The browser's HttpFetch against the test server's /fetch/ answers
// (check_page.mjs serves them and reads what this prints): each case's
// status, length and error as one JSON line, then "done".
#include <cstdio>
#include <memory>
#include <string>

#include <emscripten.h>

#include "platform/services/HttpFetch.h"

namespace {

std::unique_ptr<HttpFetch> g_fetch;

void Ask(const char* name, const char* url, double timeoutSeconds, size_t maxBytes, const char* postBody = nullptr) {
    HttpRequest r;
    if (postBody) {
        r.method = "POST";
        r.body = postBody;
    }
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    r.maxBytes = maxBytes;
    g_fetch->Send(r, [name](const HttpResponse& a) {
        std::string error;
        for (char c : a.error) error += c == '"' || c == '\\' ? '\'' : c;
        std::printf("{\"case\": \"%s\", \"status\": %d, \"bytes\": %zu, \"ok\": %s, \"error\": \"%s\"}\n", name, a.status,
                    a.body.size(), a.Ok() ? "true" : "false", error.c_str());
    });
}

void Frame() {
    g_fetch->Deliver();
    if (g_fetch->Pending() == 0) {
        std::printf("done\n");
        emscripten_cancel_main_loop();
    }
}

}  // namespace

int main() {
    g_fetch = HttpFetch::Create();
    Ask("ok", "/fetch/ok", 5.0, 1 << 20);
    Ask("missing", "/fetch/missing", 5.0, 1 << 20);
    Ask("too long", "/fetch/huge", 5.0, 1000);
    Ask("too slow", "/fetch/slow", 0.3, 1 << 20);
    Ask("redirect", "/fetch/redirect", 5.0, 1 << 20);
    Ask("post", "/fetch/batch", 5.0, 1 << 20, R"([{"n":1}])");
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
