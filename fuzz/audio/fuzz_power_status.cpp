// Arbitrary bytes as a power status on the skin's power panel, for every
// device kind: the panel shows them without crashing, and its level stays
// within 0..100.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/CCircleProgressUI.h"
#include "audio/CMpDevicePowerUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/testhost/RecordingPainter.h"
#include "ui/testhost/TestHost.h"

namespace {

// Lets the dialog builder make the two custom control types named in the panel's XML; any other
// name gets null from here.
class PowerControls : public warden::IDialogBuilderCallback {
public:
    warden::CControlUI* CreateControl(std::string_view name) override {
        if (name == "MpDevicePower") return new warden::CMpDevicePowerUI;
        if (name == "CircleProgress") return new warden::CCircleProgressUI;
        return nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace warden;
    // Static, so the test host is set up once per fuzzing process and reused by every input.
    static TestHost host;
    CPaintManagerUI::SetResourcePath(WARDEN_SOURCE_DIR "/data/skin/");
    CPaintManagerUI manager;
    PowerControls callback;
    CDialogBuilder builder;
    CControlUI* root =
        builder.Create("XML/CustomControlXML/MpDevicePower.xml", &callback, &manager);
    // A skin that fails to load aborts, which the fuzzer reports as a crash.
    if (root == nullptr) std::abort();
    manager.AttachDialog(root);
    auto* panel = static_cast<CMpDevicePowerUI*>(root->GetInterface("MpDevicePower"));
    // The first byte picks one of eight kinds, so 0x0B gives 3, and the rest of the input is the
    // status. Empty input uses kind 0 and an empty status.
    const int kind = size > 0 ? data[0] % 8 : 0;
    panel->SetPowerKind(kind, 0);
    panel->ShowPowerLayout(1);
    panel->ShowPowerStatus(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    auto* gauge = static_cast<CCircleProgressUI*>(
        manager.FindControl("device_Power_progress")->GetInterface("CircleProgress"));
    // The gauge must stay within 0 to 100 whatever the bytes said.
    if (gauge->GetValue() < 0 || gauge->GetValue() > 100) std::abort();
    RecordingPainter painter;
    // Painting puts the resulting state through the drawing code as well.
    manager.Paint(painter, {0, 0, 400, 100});
    return 0;
}
