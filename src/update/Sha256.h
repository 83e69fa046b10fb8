#pragma once
// SHA-256 over data that arrives in pieces, for checking a downloaded file
// against the digest the update service gave.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace warden {

class Sha256 {
public:
    // Uses the processor's SHA instructions when it has them, unless
    // `portableOnly` (tests compare both ways).
    explicit Sha256(bool portableOnly = false);
    void Update(std::string_view data);
    // The digest as 64 lower-case hex digits; the object is spent afterwards.
    std::string FinishHex();

private:
    void Blocks(const uint8_t* data, size_t count);

    const bool m_shaExtensions;
    std::array<uint32_t, 8> m_state;
    std::array<uint8_t, 64> m_buffer{};
    size_t m_buffered = 0;
    uint64_t m_length = 0;
};

}  // namespace warden
