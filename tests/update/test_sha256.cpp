/*
 * Checks Sha256 against three fixed digests and against OpenSSL's one-shot SHA256, in both the
 * default and the portable-only mode. Input is fed in pieces of many sizes, so bytes held back
 * across 64-byte block edges are exercised.
 */
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>

#include "update/Sha256.h"

namespace warden {
namespace {

// Feeds `data` in slices of `piece` bytes, the last one possibly shorter: 10 bytes with piece 4 go
// in as 4, 4, 2. Empty data makes no Update call, so the empty digest tests FinishHex alone.
std::string Digest(std::string_view data, size_t piece, bool portableOnly = false) {
    Sha256 hash(portableOnly);
    for (size_t at = 0; at < data.size(); at += piece) hash.Update(data.substr(at, piece));
    return hash.FinishHex();
}

TEST(Sha256, KnownDigests) {
    for (const bool portable : {false, true}) {
        EXPECT_EQ(Digest("", 1, portable),
                  "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        EXPECT_EQ(Digest("abc", 1, portable),
                  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        EXPECT_EQ(Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 5, portable),
                  "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    }
}

TEST(Sha256, AgreesWithOpenSslWhateverThePieces) {
    // A fixed seed gives the same input on every run.
    std::mt19937 random(42);
    std::string data(100003, '\0');
    for (char& c : data) c = static_cast<char>(random());
    unsigned char reference[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), reference);
    std::string hex;
    for (unsigned char byte : reference) {
        static constexpr char kHex[] = "0123456789abcdef";
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0F];
    }
    // 63, 64 and 65 straddle one block, 1 pushes every byte through separately, and 100003 hands
    // over the whole input in one call.
    for (size_t piece : {1u, 63u, 64u, 65u, 4096u, 100003u}) {
        EXPECT_EQ(Digest(data, piece), hex) << piece;
        EXPECT_EQ(Digest(data, piece, true), hex) << piece;
    }
}

}  // namespace
}  // namespace warden
