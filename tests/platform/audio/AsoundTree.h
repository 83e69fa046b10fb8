#pragma once
// A made-up /proc/asound for the ALSA backend: card folders with a usbid
// file and pcm stream folders, in a temporary folder.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace warden::test {

class AsoundTree {
public:
    // cardN with `usbid` as the file's text and one folder per stream name
    // ("pcm0p", "pcm0c").
    void AddCard(int number, const std::string& usbid, const std::vector<std::string>& streams) {
        const std::filesystem::path card = m_dir / ("card" + std::to_string(number));
        std::filesystem::create_directories(card);
        std::ofstream(card / "usbid") << usbid;
        for (const std::string& stream : streams) std::filesystem::create_directory(card / stream);
    }
    void RemoveCard(int number) {
        std::filesystem::remove_all(m_dir / ("card" + std::to_string(number)));
    }
    const std::filesystem::path& Root() const { return m_dir.Path(); }

private:
    TempDir m_dir;
};

}  // namespace warden::test
