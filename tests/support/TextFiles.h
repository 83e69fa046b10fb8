#pragma once
// Files written and read back byte for byte by tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/QueuedFileWriter.h"

namespace warden::test {

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The file's bytes on disk once the writes queued so far have landed.
inline std::string ReadText(const std::filesystem::path& path) {
    FileWrites().Flush(kInfinite);
    std::string text;
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
}

}  // namespace warden::test
