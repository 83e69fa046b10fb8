/*
 * Run builds a Pending record and hands a job to the poster. On the worker, the job marks the
 * record started and runs its call, and the call's reply is queued and announced to the attached
 * window with one posted message per batch. A shared Ticket travels with the job, so a job
 * destroyed unrun queues its lost reply instead. m_lock guards the reply list, the last Pending
 * and each started flag across the worker and UI threads.
 */
#include "devices/AudioCallQueue.h"

#include "platform/RegisteredMessages.h"
#include "platform/Trace.h"
#include "ui/CPaintManagerUI.h"
#include "ui/MessageQueue.h"

namespace warden {

namespace {

// Every queue registers the same message name, so this process-wide counter gives each queue its
// own serial, and the serial sent in wParam tells whose replies are due.
uint64_t NextSerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

}  // namespace

AudioCallQueue::AudioCallQueue(Poster poster)
    : m_poster(std::move(poster)),
      m_serial(NextSerial()),
      m_message(RegisterWindowMessage("WardenHeadsetAudioReply")) {}

AudioCallQueue::~AudioCallQueue() {
    Attach(nullptr);
}

void AudioCallQueue::Attach(CPaintManagerUI* manager) {
    if (m_manager != nullptr) m_manager->RemoveMessageFilter(this);
    m_manager = manager;
    m_window.store(manager != nullptr ? manager->GetPaintWindowHandle() : 0);
    if (manager != nullptr) manager->AddMessageFilter(this);
}

AudioCallQueue::Ticket::~Ticket() {
    bool lost = false;
    {
        std::lock_guard guard(queue->m_lock);
        lost = !pending->started;
        pending->started = true;
    }
    // Runs only when the job never reached RunPending; once RunPending has marked the record
    // started, nothing is added here.
    if (lost && pending->lost) queue->AddReply(std::move(pending->lost));
}

void AudioCallQueue::Run(std::string key, Call call, Reply lost) {
    {
        std::lock_guard guard(m_lock);
        const std::shared_ptr<Pending> last = m_last.lock();
        // Only the last queued call can be replaced, and only before the worker marks it started.
        // Its earlier lost reply is dropped along with it.
        if (!key.empty() && last && !last->started && last->key == key) {
            last->call = std::move(call);
            last->lost = std::move(lost);
            return;
        }
    }
    auto pending = std::make_shared<Pending>();
    pending->key = std::move(key);
    pending->call = std::move(call);
    pending->lost = std::move(lost);
    {
        std::lock_guard guard(m_lock);
        m_last = pending;
    }
    // Shared, so that the job's copies make one ticket that dies once.
    auto ticket = std::make_shared<Ticket>(this, pending);
    m_poster([this, ticket] {
        RunPending(ticket->pending);
        return kLongWriteDone;
    });
}

void AudioCallQueue::RunPending(const std::shared_ptr<Pending>& pending) {
    Call call;
    {
        std::lock_guard guard(m_lock);
        pending->started = true;
        call = std::move(pending->call);
    }
    // Without a binding or a call, no reply is given at all, and the lost reply is not used
    // either, since started is already true.
    if (!call || !m_conf) return;
    if (Reply reply = call(*m_conf)) AddReply(std::move(reply));
}

void AudioCallQueue::AddReply(Reply reply) {
    bool first = false;
    {
        std::lock_guard guard(m_lock);
        // Only the reply that finds the list empty posts a message, and later ones are picked up
        // by the same DeliverReplies. With no window attached, replies wait for an explicit
        // DeliverReplies.
        first = m_replies.empty();
        m_replies.push_back(std::move(reply));
    }
    const WindowHandle window = m_window.load();
    if (first && window != 0 && !PostMessage(window, m_message, static_cast<WParam>(m_serial), 0))
        Trace("audio reply not posted: window gone\n");
}

void AudioCallQueue::DeliverReplies() {
    std::vector<Reply> replies;
    {
        std::lock_guard guard(m_lock);
        // Swapped out under the lock so the replies run unlocked; a reply that queues a new call
        // then does not block on m_lock.
        replies.swap(m_replies);
    }
    for (Reply& reply : replies) reply();
}

LResult AudioCallQueue::MessageHandler(uint32_t message, WParam wParam, LParam, bool& handled) {
    // Messages for other queues, which carry another serial, are left unhandled.
    if (message != m_message || static_cast<uint64_t>(wParam) != m_serial) return 0;
    handled = true;
    DeliverReplies();
    return 0;
}

}  // namespace warden
