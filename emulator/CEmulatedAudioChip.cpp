/*
 * Emulates the headset's audio configuration library behind IAudioConfBackend, with every piece of
 * state guarded by m_lock. CreateDeviceList copies the configured endpoints into the listed ones,
 * and PropertyControl accepts only a record found in that listing. A read answers text taken from
 * an override, from the stored value or from the fixed range table. A write takes a binary value,
 * checks its bounds and keeps each gain's decibel and 0..1 views in step. Every call goes into a
 * bounded log, and successful writes then run an observer outside the lock.
 */
#include "emulator/CEmulatedAudioChip.h"

#include <array>
#include <charconv>
#include <cmath>

namespace warden {

namespace {

// The decibel ranges the chip reports: microphone gain, and the monitor
// (the microphone heard in the headphones).
struct ReadOnlyValue {
    std::string_view name;
    double value;
};
// Read-only values: the constructor erases these names from m_values, so a write to them is
// refused and a read falls through to RangeValue.
constexpr std::array<ReadOnlyValue, 6> kRanges{{
    {"GetMaxVol", 30.0},
    {"GetMinVol", -12.0},
    {"GetVolStep", 0.5},
    {"GetAAMaxVol", 0.0},
    {"GetAAMinVol", -46.5},
    {"GetAAVolStep", 1.5},
}};

// Linear search over six rows. An unknown name gives 0, so a property found neither in m_values
// nor here reads as "0".
double RangeValue(std::string_view name) {
    for (const ReadOnlyValue& row : kRanges) {
        if (row.name == name) return row.value;
    }
    return 0;
}

// Integer kinds are rounded with lround (2.5 gives "3"). Other values print the shortest text that
// round-trips the value as a float. 64 characters hold either form.
std::string NumberText(double value, bool integer) {
    std::array<char, 64> text{};
    const auto result =
        integer ? std::to_chars(text.data(), text.data() + text.size(), std::lround(value))
                : std::to_chars(text.data(), text.data() + text.size(), static_cast<float>(value));
    return std::string(text.data(), result.ptr);
}

}  // namespace

CEmulatedAudioChip::CEmulatedAudioChip() {
    // Every property starts at 0. Erasing the range names comes after this fill so that a range
    // name listed among the properties still ends up read-only.
    for (const AudioProperty& row : kAudioProperties) m_values[std::string(row.name)] = 0;
    m_values[std::string(kSurroundProperty.name)] = 0;
    for (const ReadOnlyValue& row : kRanges) m_values.erase(std::string(row.name));
    // The microphone's gain at 0 dB on its linear scale.
    m_values["VolumeControl"] = 0;
    // 12 / (30 - -12) = 12/42 ≈ 0.286, where 0 dB sits on the -12..30 dB scale.
    m_values["VolumeScalarControl"] =
        -RangeValue("GetMinVol") / (RangeValue("GetMaxVol") - RangeValue("GetMinVol"));
    m_values["AAVolumeControl"] = RangeValue("GetAAMinVol");
    // One active endpoint per flow. These only take effect at the next CreateDeviceList.
    m_configured[kAudioFlowRender] = {{1, kAudioEndpointSpeakers, 0, kAudioStateActive}};
    m_configured[kAudioFlowCapture] = {{2, kAudioEndpointMicrophone, 0, kAudioStateActive}};
}

int CEmulatedAudioChip::ConfLibInit() {
    std::lock_guard guard(m_lock);
    Record("ConfLibInit");
    // Changes no state; the result depends only on SetInitFails.
    return m_initFails ? kFailed : 0;
}

void CEmulatedAudioChip::CreateDeviceList() {
    std::lock_guard guard(m_lock);
    Record("CreateDeviceList");
    for (uint32_t flow : {kAudioFlowRender, kAudioFlowCapture}) {
        // A snapshot: later SetEndpoints or SetPlugged calls are not seen until this runs again.
        m_listed[flow] = m_plugged ? m_configured[flow] : std::vector<AudioDeviceRecord>{};
    }
}

uint32_t CEmulatedAudioChip::GetDeviceCount(uint32_t flow) {
    std::lock_guard guard(m_lock);
    // Flows beyond kAudioFlowCapture count zero instead of indexing past the two lists.
    return flow <= kAudioFlowCapture ? static_cast<uint32_t>(m_listed[flow].size()) : 0;
}

AudioDeviceRecord CEmulatedAudioChip::GetDeviceById(uint32_t flow, uint32_t index) {
    std::lock_guard guard(m_lock);
    // An out-of-range flow or index gives a default record.
    if (flow > kAudioFlowCapture || index >= m_listed[flow].size()) return {};
    return m_listed[flow][index];
}

// Runs with m_lock held. Order of precedence: the SetAnswer override, then the stored value
// (rounded for Int kinds), then the range table printed as a float.
std::string CEmulatedAudioChip::Answer(const AudioProperty& row) const {
    if (const auto it = m_answers.find(row.name); it != m_answers.end()) return it->second;
    if (const auto it = m_values.find(row.name); it != m_values.end())
        return NumberText(it->second, row.kind == AudioValueKind::Int);
    return NumberText(RangeValue(row.name), false);
}

int CEmulatedAudioChip::Write(const AudioProperty& row, const AudioValueBuffer& first) {
    const auto it = m_values.find(row.name);
    // Only names in m_values can be written, which excludes the range names.
    if (it == m_values.end()) return kFailed;
    const double value = row.kind == AudioValueKind::Int ? first.Int() : first.Float();
    if (!std::isfinite(value) || value < row.minimum || value > row.maximum) return kFailed;
    it->second = value;
    // Decibels and the 0..1 scalar are two views of one gain.
    for (const std::string_view prefix : {"", "AA"}) {
        const std::string get = "Get" + std::string(prefix);
        const double low = RangeValue(get + "MinVol");
        const double high = RangeValue(get + "MaxVol");
        const std::string decibels = std::string(prefix) + "VolumeControl";
        const std::string scalar = std::string(prefix) + "VolumeScalarControl";
        if (row.name == scalar) m_values[decibels] = low + value * (high - low);
        if (row.name == decibels) {
            // A decibel value must also lie within the table's range, not just within the row's
            // own bounds.
            if (value < low || value > high) return kFailed;
            m_values[scalar] = (value - low) / (high - low);
        }
    }
    return 0;
}

int CEmulatedAudioChip::PropertyControl(const AudioDeviceRecord& record, std::string_view name,
                                        AudioValueBuffer& first, const AudioValueBuffer*,
                                        AudioDirection direction) {
    // The second buffer is ignored.
    const int result = Control(record, name, first, direction);
    if (result == 0 && direction == AudioDirection::Write) {
        std::function<void()> observer;
        {
            std::lock_guard guard(m_lock);
            // The observer is copied under the lock and called after the lock is released. It can
            // therefore call back into the chip (for example Values) without deadlocking on the
            // non-recursive mutex.
            observer = m_writeObserver;
        }
        if (observer) observer();
    }
    return result;
}

int CEmulatedAudioChip::Control(const AudioDeviceRecord& record, std::string_view name,
                                AudioValueBuffer& first, AudioDirection direction) {
    std::lock_guard guard(m_lock);
    const bool write = direction == AudioDirection::Write;
    const bool feature = name == kSupportFeatureProperty.name;
    const std::optional<AudioProperty> row =
        feature ? std::optional(kSupportFeatureProperty) : FindAudioProperty(name);
    // Logged before any check, so refused and unplugged calls still show up in Log and CallCount.
    std::string entry = (write ? "write " : "read ") + std::string(name);
    if (write && row) {
        const bool integer = row->kind == AudioValueKind::Int;
        entry += " " + NumberText(integer ? first.Int() : first.Float(), integer);
    }
    Record(std::move(entry));
    if (!m_plugged) return kFailed;
    bool listed = false;
    // The record must be listed under the flow that matches the property: capture properties only
    // on capture records, the rest only on render records. The feature query fits either flow.
    for (uint32_t flow : {kAudioFlowRender, kAudioFlowCapture}) {
        const bool fits = feature || (row && (row->endpoint == AudioEndpoint::Capture) ==
                                                 (flow == kAudioFlowCapture));
        for (const AudioDeviceRecord& endpoint : m_listed[flow])
            listed |= fits && endpoint == record;
    }
    if (!row || !listed || record.type == 0) return kFailed;
    if (write) {
        // The feature list is read-only.
        if (feature || m_writeFaults.contains(name)) return kFailed;
        return Write(*row, first);
    }
    if (m_readFaults.contains(name)) return kFailed;
    first.SetText(feature ? m_featureText : Answer(*row));
    return 0;
}

void CEmulatedAudioChip::SetInitFails(bool fails) {
    std::lock_guard guard(m_lock);
    m_initFails = fails;
}

void CEmulatedAudioChip::SetReadFails(std::string_view property, bool fails) {
    std::lock_guard guard(m_lock);
    // The std::less<> sets and maps allow lookup by string_view without building a string.
    if (fails)
        m_readFaults.emplace(property);
    else
        m_readFaults.erase(std::string(property));
}

void CEmulatedAudioChip::SetWriteFails(std::string_view property, bool fails) {
    std::lock_guard guard(m_lock);
    if (fails)
        m_writeFaults.emplace(property);
    else
        m_writeFaults.erase(std::string(property));
}

void CEmulatedAudioChip::SetFeatureText(std::string_view text) {
    std::lock_guard guard(m_lock);
    m_featureText = text;
}

void CEmulatedAudioChip::SetAnswer(std::string_view property, std::string_view text) {
    std::lock_guard guard(m_lock);
    // Empty text removes the override.
    if (text.empty())
        m_answers.erase(std::string(property));
    else
        m_answers[std::string(property)] = text;
}

void CEmulatedAudioChip::SetEndpoints(uint32_t flow, std::vector<AudioDeviceRecord> records) {
    std::lock_guard guard(m_lock);
    // Out-of-range flows are ignored.
    if (flow <= kAudioFlowCapture) m_configured[flow] = std::move(records);
}

void CEmulatedAudioChip::SetPlugged(bool plugged) {
    std::lock_guard guard(m_lock);
    // Unplugging leaves m_listed as it was; Control refuses calls anyway.
    m_plugged = plugged;
}

void CEmulatedAudioChip::SetWriteObserver(std::function<void()> observer) {
    std::lock_guard guard(m_lock);
    m_writeObserver = std::move(observer);
}

std::map<std::string, std::string> CEmulatedAudioChip::Values() const {
    std::lock_guard guard(m_lock);
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : m_values) {
        const std::optional<AudioProperty> row = FindAudioProperty(name);
        // Formatted like Answer but without the SetAnswer overrides. A name missing from the
        // property list prints as a float.
        values[name] = NumberText(value, row && row->kind == AudioValueKind::Int);
    }
    return values;
}

std::vector<std::string> CEmulatedAudioChip::Log() const {
    std::lock_guard guard(m_lock);
    return {m_log.begin(), m_log.end()};
}

uint64_t CEmulatedAudioChip::CallCount() const {
    std::lock_guard guard(m_lock);
    return m_calls;
}

// Callers hold m_lock. The oldest entry is dropped at kLogSize, while m_calls keeps counting every
// call.
void CEmulatedAudioChip::Record(std::string entry) {
    ++m_calls;
    if (m_log.size() == kLogSize) m_log.pop_front();
    m_log.push_back(std::move(entry));
}

}  // namespace warden
