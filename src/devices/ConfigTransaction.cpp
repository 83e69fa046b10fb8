#include "devices/ConfigTransaction.h"

#include "platform/Trace.h"

namespace warden {

namespace {

bool LinkReady(CCommandChannel& channel) {
    return !channel.IsWireless() || channel.IsLinkUp();
}

int Traced(int result, const char* step) {
    if (result != kResultOk) Trace("%s failed (%d)\n", step, result);
    return result;
}

}  // namespace

int RunConfigTransaction(CCommandChannel& channel, const std::function<int()>& body) {
    if (!channel.IsOpen()) return kResultNoReply;
    if (!LinkReady(channel)) return Traced(kResultNoReply, "link check");
    int result = Traced(channel.BeginConfig(), "BeginConfig");
    if (result == kResultWriteFailed) return result;
    if (result == kResultOk) {
        result = LinkReady(channel) ? Traced(body(), "configuration write")
                                    : Traced(kResultNoReply, "link check");
        if (result == kResultWriteFailed) return result;
    }
    // Whatever failed, the device must not stay in configuration mode.
    if (!LinkReady(channel)) return Traced(kResultNoReply, "link check");
    const int end = Traced(channel.EndConfig(), "EndConfig");
    return result != kResultOk ? result : end;
}

}  // namespace warden
