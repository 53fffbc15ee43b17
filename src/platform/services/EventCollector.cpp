/*
 * Queues event lines and posts them in batches to the configured collector. Offer creates the
 * collector's node on first use and fills the queue; OnUpdate sends when a batch is full or the
 * flush interval has passed, and Taken logs how it went.
 */
#include "platform/services/EventCollector.h"

#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/services/HttpFetch.h"
#include "platform/services/ServiceSettings.h"

EventCollector::EventCollector() = default;
EventCollector::~EventCollector() = default;

// The line must be a complete JSON value, since Send joins lines with commas into an array.
void EventCollector::Offer(std::string line) {
    const ServiceSettings::Analytics& s = ServiceSettings::Get().analytics;
    if (s.collectorUrl.empty() || !Engine::Exists()) return;
    if (!_instance) {
        Scene& scene = Engine::Get().GetScene();
        Node* node = scene.CreateNode("[EventCollector]");
        scene.KeepOnReload(node);
        _instance = node->AddComponent<EventCollector>();
        _instance->m_lastSend = Engine::Get().GetClock().RealTimePrecise();
    }
    EventCollector& self = *_instance;
    // A limit of 0 or less drops every event. The message appears once until the next send.
    if (self.m_queue.size() >= static_cast<size_t>(s.queueLimit > 0 ? s.queueLimit : 0)) {
        ++self.m_dropped;
        if (!self.m_saidDropping) DebugLog::Write("Analytics collector: the queue is full; new events are dropped");
        self.m_saidDropping = true;
        return;
    }
    self.m_queue.push_back(std::move(line));
}

void EventCollector::OnUpdate() {
    if (m_http) m_http->Deliver();
    const ServiceSettings::Analytics& s = ServiceSettings::Get().analytics;
    const double now = Engine::Get().GetClock().RealTimePrecise();
    const bool full = m_queue.size() >= static_cast<size_t>(s.batchSize > 0 ? s.batchSize : 1);
    // With a batch size of 20 and 10 seconds, 20 events go at once, while 3 wait until 10 seconds
    // after the last send.
    if (!m_queue.empty() && (full || now - m_lastSend >= s.flushSeconds)) Send();
}

void EventCollector::Taken(const HttpResponse& result) {
    const bool taken = result.error.empty() && result.status >= 200 && result.status < 300;
    if (!taken && !m_saidFailure)
        DebugLog::Write("Analytics collector: a batch was not taken (" +
                        (result.error.empty() ? "status " + std::to_string(result.status) : result.error) + ")");
    // A run of failures logs only its first; a success arms the message again.
    m_saidFailure = !taken;
}

void EventCollector::OnAppPause() { Send(); }  // the app may not come back

void EventCollector::Send() {
    // One request at a time. Returning here leaves m_lastSend alone, so the next update tries
    // again.
    if ((m_http && m_http->Pending()) || m_queue.empty()) return;
    const ServiceSettings::Analytics& s = ServiceSettings::Get().analytics;
    const size_t count = std::min(m_queue.size(), static_cast<size_t>(s.batchSize > 0 ? s.batchSize : 1));
    HttpRequest r;
    r.url = s.collectorUrl;
    r.method = "POST";
    r.body = "[";
    for (size_t i = 0; i < count; ++i) {
        if (i) r.body += ',';
        r.body += m_queue.front();
        // Events leave the queue before the answer is known, so a batch that is not taken is not
        // sent again.
        m_queue.pop_front();
    }
    r.body += ']';
    m_lastSend = Engine::Get().GetClock().RealTimePrecise();
    m_saidDropping = false;
    if (!m_http) m_http = HttpFetch::Create();
    m_http->Send(r, [this](const HttpResponse& answer) { Taken(answer); });
}
