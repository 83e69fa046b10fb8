/*
 * Binds the headset to an audio configuration backend and keeps the endpoint records and feature
 * words found for it. Start and FindDevices clear that state and refill it through
 * FindDevicesLocked. Typed reads and writes look the property up in the table, check its kind and
 * range, and pass the value as text through Call to the chosen endpoint. Each backend call runs
 * under m_lock, which the public method leading to it takes; FindDevicesLocked, Call and ReadText
 * expect it held.
 */
#include "platform/audio/CAudioConf.h"

#include <cmath>

#include "platform/Trace.h"
#include "platform/audio/AudioValueText.h"

namespace warden {

namespace {

const char* DirectionName(AudioDirection direction) {
    return direction == AudioDirection::Read ? "read" : "write";
}

// Inclusive bounds compared in double, which holds every int32 and float value exactly.
bool InRange(const AudioProperty& row, double value) {
    return value >= row.minimum && value <= row.maximum;
}

}  // namespace

CAudioConf::CAudioConf(std::shared_ptr<IAudioConfBackend> backend)
    : m_backend(std::move(backend)) {}

// The lock is held through init and the whole search; a non-zero init code is only reported in
// initFailed, and the search still runs.
AudioStartResult CAudioConf::Start() {
    std::lock_guard guard(m_lock);
    AudioStartResult result;
    if (!m_backend) {
        Trace("audioconf: no library; the headset has no audio functions\n");
        return result;
    }
    result.libraryLoaded = true;
    const int init = m_backend->ConfLibInit();
    Trace("audioconf: %s ConfLibInit -> %d\n", m_backend->BackendName().data(), init);
    result.initFailed = init != 0;
    return FindDevicesLocked(result);
}

AudioStartResult CAudioConf::FindDevices() {
    std::lock_guard guard(m_lock);
    AudioStartResult result;
    if (!m_backend) return result;
    result.libraryLoaded = true;
    return FindDevicesLocked(result);
}

// Caller holds m_lock. Records and words are reset first, so an endpoint that vanished does not
// linger; a record of type 0 means not found.
AudioStartResult CAudioConf::FindDevicesLocked(AudioStartResult result) {
    m_render = {};
    m_capture = {};
    m_renderWords = {};
    m_captureWords = {};
    m_backend->CreateDeviceList();
    const uint32_t renderCount = m_backend->GetDeviceCount(kAudioFlowRender);
    Trace("audioconf: CreateDeviceList, %u render endpoints\n", renderCount);
    // With no render endpoints it returns here, so the capture search and the feature reads are
    // skipped and both stay cleared.
    if (renderCount == 0) return result;
    // Headphones first; other active outputs of the chip only when none.
    for (const uint32_t type : {kAudioEndpointSpeakers, 12u, 7u, 4u}) {
        for (uint32_t i = 0; i < renderCount && m_render.type == 0; ++i) {
            const AudioDeviceRecord record = m_backend->GetDeviceById(kAudioFlowRender, i);
            if (record.type == type && record.state == kAudioStateActive) m_render = record;
        }
        if (m_render.type != 0) break;
    }
    const uint32_t captureCount = m_backend->GetDeviceCount(kAudioFlowCapture);
    // Capture takes the first microphone record, whatever its state.
    for (uint32_t i = 0; i < captureCount && m_capture.type == 0; ++i) {
        const AudioDeviceRecord record = m_backend->GetDeviceById(kAudioFlowCapture, i);
        if (record.type == kAudioEndpointMicrophone) m_capture = record;
    }
    result.renderFound = m_render.type != 0;
    result.captureFound = m_capture.type != 0;
    Trace("audioconf: render %u/%u, capture %u/%u\n", m_render.id, m_render.type, m_capture.id,
          m_capture.type);
    // Pairs each endpoint with the word array its feature list fills; capture is read first.
    const std::array<std::pair<const AudioDeviceRecord*, std::array<uint32_t, 3>*>, 2> reads{
        {{&m_capture, &m_captureWords}, {&m_render, &m_renderWords}}};
    for (const auto& [record, words] : reads) {
        if (record->type == 0) continue;
        AudioValueBuffer text;
        const int code = m_backend->PropertyControl(*record, kSupportFeatureProperty.name, text,
                                                    nullptr, AudioDirection::Read);
        Trace("audioconf: read GetSupportFeature of %u -> %d\n", record->id, code);
        // A failed read leaves the words at 0 and is not reported as a broken list.
        if (code != 0) continue;
        if (const auto parsed = ParseAudioFeatureWords(text.Text())) {
            *words = *parsed;
        } else {
            Trace("audioconf: feature list '%.64s' not understood\n", text.Text().data());
            result.featureTextBroken = true;
        }
    }
    return result;
}

// Caller holds m_lock. The record comes from row.endpoint; row.second decides the second slot:
// None passes no buffer, Cleared an empty one, the others set values. Failures are always traced,
// successes only when tracing is on.
int CAudioConf::Call(const AudioProperty& row, AudioValueBuffer& first, AudioDirection direction) {
    const AudioDeviceRecord& record = row.endpoint == AudioEndpoint::Render ? m_render : m_capture;
    AudioValueBuffer second;
    const AudioValueBuffer* secondSlot = &second;
    switch (row.second) {
        case AudioSecondSlot::None:
            secondSlot = nullptr;
            break;
        case AudioSecondSlot::MinusOne:
            second.SetInt(-1);
            break;
        case AudioSecondSlot::Zero:
            second.SetInt(0);
            break;
        case AudioSecondSlot::Cleared:
            break;
        case AudioSecondSlot::SurroundRecord: {
            second.SetInts({4, -1, 0});
            break;
        }
    }
    const int code = m_backend->PropertyControl(record, row.name, first, secondSlot, direction);
    if (code != 0 || TraceEnabled())
        Trace("audioconf: %s %s -> %d\n", DirectionName(direction), row.name.data(), code);
    return code;
}

// Caller holds m_lock. Refuses a missing backend, an unknown property or one of another kind
// before any call; the row is returned so that the caller can range-check the parsed value.
std::optional<AudioProperty> CAudioConf::ReadText(std::string_view property, AudioValueKind kind,
                                                  AudioValueBuffer& text) {
    const std::optional<AudioProperty> row = FindAudioProperty(property);
    if (!m_backend || !row || row->kind != kind) {
        Trace("audioconf: read of %.*s refused\n", static_cast<int>(property.size()),
              property.data());
        return std::nullopt;
    }
    if (Call(*row, text, AudioDirection::Read) != 0) return std::nullopt;
    return row;
}

bool CAudioConf::ReadInt(std::string_view property, int32_t* value) {
    std::lock_guard guard(m_lock);
    AudioValueBuffer text;
    const std::optional<AudioProperty> row = ReadText(property, AudioValueKind::Int, text);
    if (!row) return false;
    const std::optional<int32_t> parsed = ParseAudioInt(text.Text());
    // A value outside the row's range counts as a failed read and leaves *value unchanged.
    if (!parsed || !InRange(*row, *parsed)) {
        Trace("audioconf: %s answered '%.32s'\n", row->name.data(), text.Text().data());
        return false;
    }
    *value = *parsed;
    return true;
}

bool CAudioConf::ReadFloat(std::string_view property, float* value) {
    std::lock_guard guard(m_lock);
    AudioValueBuffer text;
    const std::optional<AudioProperty> row = ReadText(property, AudioValueKind::Float, text);
    if (!row) return false;
    const std::optional<float> parsed = ParseAudioFloat(text.Text());
    if (!parsed || !InRange(*row, *parsed)) {
        Trace("audioconf: %s answered '%.32s'\n", row->name.data(), text.Text().data());
        return false;
    }
    *value = *parsed;
    return true;
}

// The row is looked up before ReadFloat takes the lock; only a property whose maximum is exactly 1
// qualifies, and the product is taken in double before lround.
bool CAudioConf::ReadPercent(std::string_view property, int* percent) {
    const std::optional<AudioProperty> row = FindAudioProperty(property);
    float scalar = 0;
    if (!row || row->maximum != 1 || !ReadFloat(property, &scalar)) return false;
    // Rounded: 0.29f is 0.289999..., which truncation would show as 28.
    *percent = static_cast<int>(std::lround(scalar * 100.0));
    return true;
}

bool CAudioConf::WriteInt(std::string_view property, int32_t value) {
    std::lock_guard guard(m_lock);
    const std::optional<AudioProperty> row = FindAudioProperty(property);
    // All checks come before the buffer is built, so a refused value never reaches the backend.
    if (!m_backend || !row || row->kind != AudioValueKind::Int || !InRange(*row, value)) {
        Trace("audioconf: write of %d to %.*s refused\n", value, static_cast<int>(property.size()),
              property.data());
        return false;
    }
    AudioValueBuffer first;
    first.SetInt(value);
    return Call(*row, first, AudioDirection::Write) == 0;
}

bool CAudioConf::WriteFloat(std::string_view property, float value) {
    std::lock_guard guard(m_lock);
    const std::optional<AudioProperty> row = FindAudioProperty(property);
    // The finite check keeps NaN and infinities out before the range test.
    if (!m_backend || !row || row->kind != AudioValueKind::Float || !std::isfinite(value) ||
        !InRange(*row, value)) {
        Trace("audioconf: write of %g to %.*s refused\n", static_cast<double>(value),
              static_cast<int>(property.size()), property.data());
        return false;
    }
    AudioValueBuffer first;
    first.SetFloat(value);
    return Call(*row, first, AudioDirection::Write) == 0;
}

// 45 becomes 0.45f, which then faces WriteFloat's kind and range checks.
bool CAudioConf::WritePercent(std::string_view property, int percent) {
    if (percent < 0 || percent > 100) return false;
    return WriteFloat(property, static_cast<float>(percent) / 100.0f);
}

// Each read and write takes the lock on its own, so another caller may run between them. The row
// is dereferenced unchecked, so each name in kAudioDefaultOrder must be in the table.
void CAudioConf::ApplyDefaults() {
    for (const std::string_view property : kAudioDefaultOrder) {
        const std::optional<AudioProperty> row = FindAudioProperty(property);
        if (row->kind == AudioValueKind::Float) {
            float value = 0;
            if (!ReadFloat(property, &value)) WriteFloat(property, 0.0f);
        } else {
            int32_t value = 0;
            if (!ReadInt(property, &value)) WriteInt(property, 0);
        }
    }
}

// A copy taken under the lock, so it stays whole while a search refills the member.
AudioDeviceRecord CAudioConf::Render() const {
    std::lock_guard guard(m_lock);
    return m_render;
}

AudioDeviceRecord CAudioConf::Capture() const {
    std::lock_guard guard(m_lock);
    return m_capture;
}

std::array<uint32_t, 3> CAudioConf::FeatureWords(AudioEndpoint endpoint) const {
    std::lock_guard guard(m_lock);
    return endpoint == AudioEndpoint::Render ? m_renderWords : m_captureWords;
}

// Word 0 of capture is 0 before a search or after a failed feature read, so the answer is then
// false.
bool CAudioConf::HasVoiceChanger() const {
    return (FeatureWords(AudioEndpoint::Capture)[0] & kVoiceChangerFeatureBit) != 0;
}

}  // namespace warden
