/*
 * Checks choosing a file to export to. WithExtension appends the extension only when the file name
 * does not already end in it. It compares without regard to case and looks only at the file name,
 * not the folders. ChooseExportFile takes a path from the host's save dialog and adds the
 * extension. When that file exists, it asks in a message box whether to replace it. It returns
 * nullopt when that question is cancelled or when the dialog itself is cancelled.
 */
#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "widgets/CMsgWnd.h"
#include "widgets/ExportFile.h"
#include "widgets/SkinFixture.h"

namespace warden {
namespace {

struct ExtensionCase {
    const char* chosen;
    const char* extension;
    const char* target;
};

class ExportExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExportExtension, IsAddedOnlyWhenMissing) {
    EXPECT_EQ(WithExtension(GetParam().chosen, GetParam().extension).string(), GetParam().target);
}

// A name made only of the extension, .shoot, still has it appended, and foo.json.txt ends in .txt,
// so it gains .json.
INSTANTIATE_TEST_SUITE_P(Cases, ExportExtension,
                         testing::Values(ExtensionCase{"/t/foo", ".mac", "/t/foo.mac"},
                                         ExtensionCase{"/t/foo.mac", ".mac", "/t/foo.mac"},
                                         ExtensionCase{"/t/foo.MAC", ".mac", "/t/foo.MAC"},
                                         ExtensionCase{"/t/foo.json.txt", ".json",
                                                       "/t/foo.json.txt.json"},
                                         ExtensionCase{"/t.mac/foo", ".mac", "/t.mac/foo.mac"},
                                         ExtensionCase{"/t/.shoot", ".shoot", "/t/.shoot.shoot"}));

class ExportFileTest : public test::SkinTest {
protected:
    // Asks for "foo" in the temporary folder; `answer` is the button that
    // closes a question, when one comes. The questions asked are counted.
    std::optional<std::filesystem::path> Choose(const char* answer) {
        // The queued answer is the path without an extension, so the extension that
        // ChooseExportFile adds decides whether the existing-file question appears.
        m_host.QueueFileDialogAnswer((m_dir / "foo").string());
        // Runs inside the message box's modal loop. It returns early while no box is open;
        // otherwise it counts the question, keeps its text and clicks the given button.
        m_host.SetIdleHandler([this, answer] {
            auto* box = FindOpen<CMsgWnd>();
            if (box == nullptr) return;
            ++m_questions;
            m_question = box->GetPaintManager().FindControl("MessageText")->GetText();
            ClickControl(*box, answer);
        });
        FileDialogRequest request;
        request.owner = m_owner->GetHWND();
        return ChooseExportFile(request, ".mac", 96);
    }

    test::TempDir m_dir;
    int m_questions = 0;
    std::string m_question;
};

TEST_F(ExportFileTest, ANewFileTakesTheExtensionWithoutAQuestion) {
    EXPECT_EQ(Choose("confirm_btn"), m_dir / "foo.mac");
    EXPECT_EQ(m_questions, 0);
    EXPECT_TRUE(m_host.FileDialogRequests().back().save);
}

TEST_F(ExportFileTest, AnExistingFileIsReplacedOnlyWhenConfirmed) {
    test::WriteText(m_dir / "foo.mac", "mine");
    EXPECT_EQ(Choose("cancel_btn"), std::nullopt);
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(m_question, "A file with this name already exists. Replace it?");
    // Cancelling the question leaves the existing file untouched.
    EXPECT_EQ(test::ReadText(m_dir / "foo.mac"), "mine");

    const auto target = Choose("confirm_btn");
    ASSERT_EQ(target, m_dir / "foo.mac");
    // ChooseExportFile only picks the path, and the caller writes the file, here with
    // WriteFileAtomic.
    ASSERT_TRUE(WriteFileAtomic(*target, "exported"));
    EXPECT_EQ(test::ReadText(m_dir / "foo.mac"), "exported");
    EXPECT_EQ(m_questions, 2);
}

TEST_F(ExportFileTest, ACancelledDialogGivesNothing) {
    m_host.QueueFileDialogAnswer(std::nullopt);
    FileDialogRequest request;
    // The request has no owner window here, and the cancelled dialog yields nullopt before any
    // question could be asked.
    EXPECT_EQ(ChooseExportFile(request, ".mac", 96), std::nullopt);
}

}  // namespace
}  // namespace warden
