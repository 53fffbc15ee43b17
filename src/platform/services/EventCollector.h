#pragma once
#include <deque>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class HttpFetch;

// Sends the recorded events to an HTTP collector (the settings' collector
// address), fire and forget: they wait in a bounded queue and go in batches,
// a JSON array each, posted through HttpFetch, one batch at a time. When
// the queue is full, new events are dropped until a batch has gone; a batch
// the collector does not take is not sent again. Nothing here waits for the
// network. Off (no collector) unless the settings name one.
class EventCollector : public Component {
public:
    // Queues one event line (a JSON object's text); made on first use.
    static void Offer(std::string line);

    size_t Waiting() const { return m_queue.size(); }
    long Dropped() const { return m_dropped; }

    EventCollector();
    ~EventCollector() override;
    void OnUpdate() override;
    void OnAppPause() override;

private:
    void Send();
    void Taken(const struct HttpResponse& result);
    std::deque<std::string> m_queue;
    std::unique_ptr<HttpFetch> m_http;  // one batch on its way at a time
    double m_lastSend = 0.0;
    long m_dropped = 0;
    bool m_saidDropping = false;
    bool m_saidFailure = false;
    static inline Ref<EventCollector> _instance;
};
