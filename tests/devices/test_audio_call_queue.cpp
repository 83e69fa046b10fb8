// The headset's chip calls as the queue hands them to a worker: the worker
// here is the test, which runs or drops each job it was given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/AudioCallQueue.h"

namespace warden {
namespace {

class AudioCallQueueTest : public testing::Test {
protected:
    AudioCallQueueTest() { m_queue.SetBinding(std::make_shared<CAudioConf>(nullptr)); }

    // A call that notes `name` when it runs and `name` + " replied" when
    // its reply does.
    AudioCallQueue::Call Noting(const std::string& name) {
        return [this, name](CAudioConf&) -> AudioCallQueue::Reply {
            m_seen.push_back(name);
            return [this, name] { m_seen.push_back(name + " replied"); };
        };
    }
    AudioCallQueue::Reply Lost(const std::string& name) {
        return [this, name] { m_seen.push_back(name + " lost"); };
    }
    void RunJobs() {
        std::vector<DeviceIoWorker::Job> jobs;
        jobs.swap(m_jobs);
        for (auto& job : jobs) EXPECT_EQ(job(), kLongWriteDone);
    }

    std::vector<std::string> m_seen;
    AudioCallQueue m_queue{[this](DeviceIoWorker::Job job) { m_jobs.push_back(std::move(job)); }};
    // After the queue: jobs left over go first, telling a live queue.
    std::vector<DeviceIoWorker::Job> m_jobs;
};

TEST_F(AudioCallQueueTest, ACallWithTheKeyOfTheLastWaitingOneReplacesIt) {
    m_queue.Run("level", Noting("10"));
    m_queue.Run("level", Noting("20"));
    m_queue.Run("level", Noting("30"));
    EXPECT_EQ(m_jobs.size(), 1u);
    RunJobs();
    EXPECT_EQ(m_seen, std::vector<std::string>{"30"}) << "replies wait for the UI thread";
    m_queue.DeliverReplies();
    EXPECT_EQ(m_seen, (std::vector<std::string>{"30", "30 replied"}));
}

TEST_F(AudioCallQueueTest, OnlyTheLastCallIsReplacedSoTheOrderStays) {
    m_queue.Run("band1", Noting("band1 = 5"));
    m_queue.Run("bands", Noting("all bands"));
    m_queue.Run("band1", Noting("band1 = 6"));
    m_queue.Run({}, Noting("unkeyed"));
    m_queue.Run({}, Noting("unkeyed again"));
    EXPECT_EQ(m_jobs.size(), 5u);
    RunJobs();
    EXPECT_EQ(m_seen, (std::vector<std::string>{"band1 = 5", "all bands", "band1 = 6", "unkeyed",
                                                "unkeyed again"}));
}

TEST_F(AudioCallQueueTest, ACallThatStartedIsNeverReplaced) {
    m_queue.Run("switch", Noting("on"), Lost("on"));
    RunJobs();
    m_queue.Run("switch", Noting("off"), Lost("off"));
    RunJobs();
    m_queue.DeliverReplies();
    EXPECT_EQ(m_seen, (std::vector<std::string>{"on", "off", "on replied", "off replied"}));
}

TEST_F(AudioCallQueueTest, ACallThatNeverRunsGetsItsLostReplyOnce) {
    m_queue.Run("switch", Noting("on"), Lost("on"));
    m_queue.Run("switch", Noting("off"), Lost("off"));
    m_jobs.clear();  // the worker stopped with the job queued
    m_queue.DeliverReplies();
    EXPECT_EQ(m_seen, std::vector<std::string>{"off lost"});
    m_queue.DeliverReplies();
    EXPECT_EQ(m_seen.size(), 1u);
}

}  // namespace
}  // namespace warden
