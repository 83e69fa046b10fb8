#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "app/FontStandIns.h"
#include "ui/qt/QtConvert.h"

namespace warden {
namespace {

// With Debian's CJK faces installed (scripts/install-deps), every language
// face that has no private file resolves to its first installed stand-in,
// and Chinese characters get glyphs in each of them.
TEST(FontStandIns, LanguageFacesResolveToInstalledSystemFaces) {
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains("Noto Sans CJK SC")) GTEST_SKIP() << "fonts-noto-cjk not installed";
    UseSystemStandIns();
    for (const FaceStandIns& row : kFaceStandIns) {
        const QFont font(ToQString(row.face));
        if (installed.contains(font.family())) continue;  // a private file is loaded
        for (const char* family : row.standIns) {
            if (!installed.contains(family)) continue;
            EXPECT_EQ(QFontInfo(font).family(), family) << row.face;
            break;
        }
        // "设置" (settings), as the Chinese language file has it.
        const QFontMetrics metrics(font);
        EXPECT_TRUE(metrics.inFontUcs4(0x8BBE) && metrics.inFontUcs4(0x7F6E)) << row.face;
    }
}

}  // namespace
}  // namespace warden
