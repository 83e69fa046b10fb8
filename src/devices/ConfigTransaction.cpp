/*
 * Runs device writes inside a BeginConfig / EndConfig pair and writes the parts of a profile in
 * the order the device needs. Each failing step is traced, and its result passes through
 * unchanged.
 */
#include "devices/ConfigTransaction.h"

#include "devices/DeviceIoWorker.h"
#include "macros/ImageUpload.h"
#include "platform/Trace.h"

namespace warden {

namespace {

int Traced(int result, const char* step) {
    if (result != kResultOk) Trace("%s failed (%d)\n", step, result);
    return result;
}

}  // namespace

int RunConfigTransaction(CCommandChannel& channel, const std::function<int()>& body) {
    if (!channel.IsOpen()) return kResultNoReply;
    if (!CanReach(channel)) return Traced(kResultNoReply, "link check");
    int result = Traced(channel.BeginConfig(), "BeginConfig");
    // A write failure means the device left, so EndConfig is not attempted.
    if (result == kResultWriteFailed) return result;
    // The body runs only after a successful BeginConfig; any other failure still reaches
    // EndConfig.
    if (result == kResultOk) {
        result = CanReach(channel) ? Traced(body(), "configuration write")
                                   : Traced(kResultNoReply, "link check");
        if (result == kResultWriteFailed) return result;
    }
    // Whatever failed, the device must not stay in configuration mode.
    if (!CanReach(channel)) return Traced(kResultNoReply, "link check");
    const int end = Traced(channel.EndConfig(), "EndConfig");
    // The first failure wins, and EndConfig's result counts only when every earlier step
    // succeeded.
    return result != kResultOk ? result : end;
}

int WriteProfileParts(const ProfileParts& parts, const CCommandChannel& channel) {
    bool written = true;
    if (parts.settings) written = parts.settings();
    // With no macro part the image counts as done, so the key table is not held back.
    const int image = parts.macros ? parts.macros() : kUploadDone;
    if (parts.keys) {
        if (image == kUploadDone) {
            // keys() is called first, so the key table is still written when the settings part
            // failed.
            written = parts.keys() && written;
        } else {
            Trace("key table held back: the macro image was not stored (%d)\n", image);
        }
    }
    return ProfileWriteResult(written, image, channel.IsOpen());
}

}  // namespace warden
