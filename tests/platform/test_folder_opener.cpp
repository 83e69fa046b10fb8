/*
 * Tests for XdgFolderOpener, which hands a folder to the desktop by starting xdg-open. The fixture
 * sets PATH to a folder holding only a script of that name, which writes its argument count and
 * first argument into a marker file. Tests check that the folder arrives as one argument without
 * shell splitting, that files, relative and missing paths are refused, and that opening fails when
 * no xdg-open is found.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/FolderOpener.h"
#include "support/TempDir.h"

namespace warden {
namespace {

// A stand-in xdg-open on PATH that writes what it was given.
class FolderOpener : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_bin);
        std::filesystem::create_directories(m_downloads);
        std::ofstream script(m_bin / "xdg-open");
        // The script writes "<count>:<first argument>"; the marker path is single-quoted inside
        // it.
        script << "#!/bin/sh\necho \"$#:$1\" > '" << m_marker.string() << "'\n";
        script.close();
        // The script must be executable to be found and run through PATH.
        chmod((m_bin / "xdg-open").c_str(), 0755);
    }
    // What the stand-in wrote; empty when it did not run within a bound.
    std::string Received() {
        // Polls up to 500 times at 10 ms, about five seconds, because the opener may return before
        // the script has run.
        for (int i = 0; i < 500; ++i) {
            std::error_code missing;
            // On error file_size yields uintmax_t(-1), which is greater than 0, so the error code
            // must be checked as well.
            if (std::filesystem::file_size(m_marker, missing) > 0 && !missing) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream written(m_marker);
        std::string line;
        std::getline(written, line);
        return line;
    }

    test::TempDir m_folder;
    const std::filesystem::path m_bin = m_folder / "bin";
    // The name holds a semicolon and a shell command, so a command line built for a shell would
    // split it; "1:" plus the whole path proves it arrived as one argument.
    const std::filesystem::path m_downloads = m_folder / "Update Data; rm -rf ~";
    const std::filesystem::path m_marker = m_folder / "received";
    test::ScopedEnv m_path{"PATH", m_bin.string()};
};

TEST_F(FolderOpener, TheDesktopGetsTheFolderAsOneArgumentWithoutAShell) {
    XdgFolderOpener opener;
    ASSERT_TRUE(opener.OpenFolder(m_downloads));
    EXPECT_EQ(Received(), "1:" + m_downloads.string());
}

TEST_F(FolderOpener, AFileOrARelativePathIsNeverHandedOver) {
    const auto installer = m_downloads / "setup.bin";
    std::ofstream(installer) << "MZ";
    XdgFolderOpener opener;
    EXPECT_FALSE(opener.OpenFolder(installer));
    // A relative path is refused even though no such folder is looked up.
    EXPECT_FALSE(opener.OpenFolder("UpdateData"));
    EXPECT_FALSE(opener.OpenFolder(m_folder / "missing"));
    // Gives a wrongly started script time to write before checking that the marker is absent.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(m_marker));
}

TEST_F(FolderOpener, WithoutXdgOpenNothingIsStarted) {
    std::filesystem::remove(m_bin / "xdg-open");
    XdgFolderOpener opener;
    EXPECT_FALSE(opener.OpenFolder(m_downloads));
}

}  // namespace
}  // namespace warden
