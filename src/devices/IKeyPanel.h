#pragma once
// The key assignment panel of a device page, shown for the selected key. A control offers it
// through GetInterface(kKeyPanelInterface).

#include <cstdint>
#include <string_view>

namespace warden {

inline constexpr std::string_view kKeyPanelInterface = "KeyPanel";

class IKeyPanel {
public:
    virtual ~IKeyPanel() = default;
    // Shows the panel with key `key`'s current assignment.
    virtual void ShowKeyAssignment(int key, uint8_t kind, uint8_t byte2, uint8_t byte3) = 0;
};

}  // namespace warden
