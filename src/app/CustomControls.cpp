#include "app/CustomControls.h"

#include <array>
#include <new>

#include "panels/CDeviceProfileUI.h"
#include "panels/CShootControlUI.h"
#include "ui/CControlFactory.h"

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

// In registration order; each program control class adds its row here.
constexpr std::array<CustomControlRow, 2> kCustomControls{{
    {"CDeviceProfileUI", &Create<CDeviceProfileUI>},
    {"CShootControlUI", &Create<CShootControlUI>},
}};

}  // namespace

void RegisterCustomControls() {
    for (const auto& row : kCustomControls) {
        CControlFactory::GetInstance()->RegistControl(row.className, row.create);
    }
}

}  // namespace warden
