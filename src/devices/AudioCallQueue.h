#pragma once
// The headset's sound chip calls, off the UI thread: each call runs on the
// device's I/O worker and returns a reply, which runs on the UI thread when
// the window takes the queue's message (or when DeliverReplies is called).
// A call whose key matches the one queued last, not yet started, replaces
// it: a dragged slider sends only its newest value. A call that never runs
// (the worker stopped first) gets its lost reply instead.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/DeviceIoWorker.h"
#include "platform/audio/CAudioConf.h"
#include "ui/UIDefine.h"

namespace warden {

class CPaintManagerUI;

class AudioCallQueue : public IMessageFilterUI {
public:
    // Runs on the UI thread.
    using Reply = std::function<void()>;
    // Runs on the worker with the binding; returns its reply (may be empty).
    using Call = std::function<Reply(CAudioConf&)>;
    // Hands a job to the device's I/O worker.
    using Poster = std::function<void(DeviceIoWorker::Job)>;

    explicit AudioCallQueue(Poster poster);
    // Detaches.
    ~AudioCallQueue() override;
    AudioCallQueue(const AudioCallQueue&) = delete;
    AudioCallQueue& operator=(const AudioCallQueue&) = delete;

    // UI thread: replies reach the thread of `manager`'s window. Null
    // detaches; replies then wait for DeliverReplies.
    void Attach(CPaintManagerUI* manager);
    // The binding the calls get (before the first Run).
    void SetBinding(std::shared_ptr<CAudioConf> conf) { m_conf = std::move(conf); }
    bool HasBinding() const { return m_conf != nullptr; }

    // Queues `call`; `lost` is its reply when it never runs. An empty `key`
    // never replaces.
    void Run(std::string key, Call call, Reply lost = {});
    // UI thread: runs the replies that arrived, oldest first.
    void DeliverReplies();

    LResult MessageHandler(uint32_t message, WParam wParam, LParam lParam, bool& handled) override;

private:
    struct Pending {
        std::string key;
        Call call;
        Reply lost;
        bool started = false;  // under m_lock
    };
    // Owned by the queued job: tells the lost reply when the job dies unrun.
    struct Ticket {
        Ticket(AudioCallQueue* owner, std::shared_ptr<Pending> call)
            : queue(owner), pending(std::move(call)) {}
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        AudioCallQueue* queue;
        std::shared_ptr<Pending> pending;
    };

    void RunPending(const std::shared_ptr<Pending>& pending);
    void AddReply(Reply reply);

    Poster m_poster;
    std::shared_ptr<CAudioConf> m_conf;
    const uint64_t m_serial;
    const uint32_t m_message;
    CPaintManagerUI* m_manager = nullptr;
    std::atomic<WindowHandle> m_window{0};
    std::mutex m_lock;  // guards the members below and Pending::started
    std::weak_ptr<Pending> m_last;
    std::vector<Reply> m_replies;
};

}  // namespace warden
