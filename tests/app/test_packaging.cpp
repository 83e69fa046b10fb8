// The packaged files that restate the program's own tables: the udev rule and
// the AppStream ids against the device catalogue, the man page against the
// options of --help.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "app/CommandLine.h"
#include "transport/DeviceCatalogue.h"

namespace warden {
namespace {

const std::string kPackaging = std::string(WARDEN_SOURCE_DIR) + "/packaging/";

std::string ReadSource(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every vendor:product pair of the catalogue that a real device reports; the
// zero rows stand for ids the user sets and match nothing by themselves.
std::set<std::pair<uint16_t, uint16_t>> CatalogueUsbIds() {
    std::set<std::pair<uint16_t, uint16_t>> ids;
    for (const auto& row : kDeviceCatalogue) {
        if (row.vendorId != 0 || row.productId != 0) ids.emplace(row.vendorId, row.productId);
    }
    return ids;
}

std::string Format(const char* pattern, uint16_t vendor, uint16_t product) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, vendor, product);
    return text;
}

TEST(Packaging, UdevRuleHasOneUaccessLinePerCatalogueId) {
    std::multiset<std::string> lines;
    std::istringstream rule(ReadSource(kPackaging + "70-vdl-k42-warden.rules"));
    for (std::string line; std::getline(rule, line);) {
        if (!line.empty() && line[0] != '#') lines.insert(line);
    }
    std::multiset<std::string> expected;
    for (const auto& [vendor, product] : CatalogueUsbIds()) {
        expected.insert(Format(
            R"(KERNEL=="hidraw*", ATTRS{idVendor}=="%04x", ATTRS{idProduct}=="%04x", TAG+="uaccess")",
            vendor, product));
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(lines, expected);
}

TEST(Packaging, MetainfoProvidesOneModaliasPerCatalogueId) {
    const std::string metainfo = ReadSource(kPackaging + "org.vdlk42.Warden.metainfo.xml.in");
    const std::regex modalias("<modalias>([^<]*)</modalias>");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(metainfo.begin(), metainfo.end(), modalias);
         it != std::sregex_iterator(); ++it) {
        found.insert((*it)[1].str());
    }
    std::multiset<std::string> expected;
    for (const auto& [vendor, product] : CatalogueUsbIds()) {
        expected.insert(Format("usb:v%04Xp%04Xd*", vendor, product));
    }
    EXPECT_EQ(found, expected);
}

TEST(Packaging, ManPageDescribesEveryHelpOption) {
    // Each option of the man page opens a tagged paragraph (.TP) with its
    // name in bold; "\-" is the man page's way to write a hyphen.
    std::string manPage = ReadSource(kPackaging + "vdl-k42-warden.1.in");
    manPage = std::regex_replace(manPage, std::regex(R"(\\-)"), "-");
    std::set<std::string> described;
    const std::regex item(R"(\.TP\n\.BI? (--[a-z-]+))");
    for (auto it = std::sregex_iterator(manPage.begin(), manPage.end(), item);
         it != std::sregex_iterator(); ++it) {
        described.insert((*it)[1].str());
    }
    const std::string usage = CommandLineUsage();
    const std::regex option(R"((?:^|\n)  (--[a-z-]+))");
    int options = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it, ++options) {
        EXPECT_TRUE(described.count((*it)[1].str())) << (*it)[1].str() << " is not in the man page";
    }
    EXPECT_GT(options, 0);
    EXPECT_EQ(described.size(), static_cast<size_t>(options))
        << "the man page describes options --help does not have";
}

}  // namespace
}  // namespace warden
