#include "app/CustomControls.h"

#include <array>
#include <new>

#include "audio/CCircleProgressUI.h"
#include "audio/CMpDevicePowerUI.h"
#include "devices/COrmandelKeyboardDevice.h"
#include "devices/COrmandelMouseDevice.h"
#include "devices/COrmandelMousePadDevice.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/CDeviceProfileUI.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CLightControlUI.h"
#include "panels/CShootControlUI.h"
#include "ui/CControlFactory.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CSelectPanelUI.h"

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
// prefix and suffix ("DeviceOption"), which the main window maps. A device
// kind gets its page once its row is here.
constexpr std::array<CustomControlRow, 12> kCustomControls{{
    {"CDeviceProfileUI", &Create<CDeviceProfileUI>},
    {"CKeySetControlUI", &Create<CKeySetControlUI>},
    {"CShootControlUI", &Create<CShootControlUI>},
    {"CLightControlUI", &Create<CLightControlUI>},
    {"CDeviceOptionUI", &Create<CDeviceOptionUI>},
    {"COrmandelKeyboardDevice", &Create<COrmandelKeyboardDevice>},
    {"COrmandelMouseDevice", &Create<COrmandelMouseDevice>},
    {"COrmandelMousePadDevice", &Create<COrmandelMousePadDevice>},
    {"CMpDevicePowerUI", &Create<CMpDevicePowerUI>},
    {"CCircleProgressUI", &Create<CCircleProgressUI>},
    {"CDeviceKeyButtonUI", &Create<CDeviceKeyButtonUI>},
    {"CSelectPanelUI", &Create<CSelectPanelUI>},
}};

}  // namespace

void RegisterCustomControls() {
    for (const auto& row : kCustomControls) {
        CControlFactory::GetInstance()->RegistControl(row.className, row.create);
    }
}

}  // namespace warden
