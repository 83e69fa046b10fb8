#include "app/CustomControls.h"

#include <array>
#include <new>

#include "audio/CCircleProgressUI.h"
#include "audio/CMagicControlUI.h"
#include "audio/CMpDevicePowerUI.h"
#include "audio/CVoice6533ControlUI.h"
#include "devices/COrmandelHS6533Device.h"
#include "devices/COrmandelKeyboardDevice.h"
#include "devices/COrmandelMouseDevice.h"
#include "devices/COrmandelMousePadDevice.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/CDeviceProfileUI.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CLightControlUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/CShootControlUI.h"
#include "ui/CControlFactory.h"
#include "update/CUpdateInfoListItemUI.h"
#include "widgets/CChartViewUI.h"
#include "widgets/CCloudShareListItemUI.h"
#include "widgets/CComboEditContainerElementUI.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CHandImgButtonUI.h"
#include "widgets/CHandImgSelectButtonUI.h"
#include "widgets/CSelectPanelUI.h"
#include "widgets/CWndUI.h"

namespace warden {
namespace {

struct CustomControlRow {
    const char* className;
    CControlUI* (*create)();
};

// Null when the allocation fails, as every creator of the table.
template <typename T>
CControlUI* Create() {
    return new (std::nothrow) T;
}

// In registration order, by full class name; layouts name them without
// prefix and suffix ("DeviceOption"), which the main window maps. The
// keyboard and mouse devices come last: only the main window's own factory
// creates them. A class joins the table where its row stands in that order.
constexpr CustomControlRow kCustomControls[] = {
    {"CCircleProgressUI", &Create<CCircleProgressUI>},
    {"CChartViewUI", &Create<CChartViewUI>},
    {"CWndUI", &Create<CWndUI>},
    {"CSelectPanelUI", &Create<CSelectPanelUI>},
    {"CDeviceKeyButtonUI", &Create<CDeviceKeyButtonUI>},
    {"CCloudShareListItemUI", &Create<CCloudShareListItemUI>},
    {"CUpdateInfoListItemUI", &Create<CUpdateInfoListItemUI>},
    {"CDeviceOptionUI", &Create<CDeviceOptionUI>},
    {"CMpDevicePowerUI", &Create<CMpDevicePowerUI>},
    {"CComboEditContainerElementUI", &Create<CComboEditContainerElementUI>},
    {"CHandImgButtonUI", &Create<CHandImgButtonUI>},
    {"CHandImgSelectButtonUI", &Create<CHandImgSelectButtonUI>},
    {"CLightControlUI", &Create<CLightControlUI>},
    {"CKeySetControlUI", &Create<CKeySetControlUI>},
    {"CDeviceProfileUI", &Create<CDeviceProfileUI>},
    {"CShootControlUI", &Create<CShootControlUI>},
    {"CMacroControlUI", &Create<CMacroControlUI>},
    {"CMagicControlUI", &Create<CMagicControlUI>},
    {"CVoice6533ControlUI", &Create<CVoice6533ControlUI>},
    {"COrmandelMousePadDevice", &Create<COrmandelMousePadDevice>},
    {"COrmandelHS6533Device", &Create<COrmandelHS6533Device>},
    {"COrmandelKeyboardDevice", &Create<COrmandelKeyboardDevice>},
    {"COrmandelMouseDevice", &Create<COrmandelMouseDevice>},
};

}  // namespace

void RegisterCustomControls() {
    for (const auto& row : kCustomControls) {
        CControlFactory::GetInstance()->RegistControl(row.className, row.create);
    }
}

}  // namespace warden
