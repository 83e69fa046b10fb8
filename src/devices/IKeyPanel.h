#pragma once
// The key assignment panel of a device page, shown for the selected key. A
// control offers it through GetInterface(kKeyPanelInterface); the page that
// binds it is its owner and stores what the user assigns.

#include <span>
#include <string>
#include <string_view>

#include "profiles/KeyCodeTables.h"

namespace warden {

inline constexpr std::string_view kKeyPanelInterface = "KeyPanel";

class IKeyAssignmentOwner {
public:
    virtual ~IKeyAssignmentOwner() = default;
    // Stores `code` as key `key`'s current assignment (key list and the
    // profile's "KeyList", not saved) and relabels the keys. Returns 1 when
    // stored, 0 for a key outside the key list.
    virtual int StoreKeyAssignment(int key, KeyCode code) = 0;
};

class IKeyPanel {
public:
    virtual ~IKeyPanel() = default;
    // Finds the panel's controls and fills its choosers from their tables.
    virtual void InitControls() = 0;
    // Kind 1 (keyboard) is not offered the DPI and shooting-key functions.
    virtual void SetDeviceKind(int kind) = 0;
    // Who stores the assignments; null stores nothing.
    virtual void SetKeyOwner(IKeyAssignmentOwner* owner) = 0;
    // Keys 0 to count - 1 can be shown.
    virtual void SetKeyCount(int count) = 0;
    // Hides the editor until a key is shown (a hint takes its place).
    virtual void HideEditor() = 0;
    // The macros the macro chooser offers, in order; none is selected.
    virtual void SetMacroNames(std::span<const std::string> names) = 0;
    // Shows the editor with key `key`'s current code; `defaultCode` is what
    // the factory-default function stands for.
    virtual void ShowAssignment(int key, KeyCode current, KeyCode defaultCode) = 0;
};

}  // namespace warden
