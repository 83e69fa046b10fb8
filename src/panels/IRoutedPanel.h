#pragma once
// What the main window's routing asks of a device page's panels (profile,
// key, macro, shooting). A panel offers it through GetInterface with its
// panel name below; a page without the panel ignores those controls.

#include <cstdint>
#include <string_view>

namespace warden {

inline constexpr std::string_view kProfileActionsInterface = "ProfilePanelActions";
inline constexpr std::string_view kKeyActionsInterface = "KeyPanelActions";
inline constexpr std::string_view kMacroActionsInterface = "MacroPanelActions";
inline constexpr std::string_view kShootActionsInterface = "ShootPanelActions";

enum class PanelAction {
    // Profile panel.
    ProfileToggleExpanded,
    ProfileTab,           // index = page tab
    ProfileSelectChosen,  // the combo's choice becomes the current profile
    // Key panel.
    KeyApply,
    KeyDefault,
    KeyCancel,
    KeyModifier,  // index = modifier
    KeyFunctionClass,
    KeyMacroRepeat,  // index = combo entry
    // Macro panel.
    MacroStartRecording,
    MacroStopRecording,
    MacroAdd,
    MacroSave,
    MacroCancel,
    MacroMove,          // index: 0 up, 1 down, 2 top, 3 bottom
    MacroDelete,        // index: 0 selected, 1 all
    MacroInsertMove,    // index: 0 left, 1 right, 2 up, 3 down
    MacroInsertButton,  // index = menu item, text = item name
    MacroShow,          // index = list entry
    // Shooting panel.
    ShootSave,
    ShootReset,
    ShootBullet,  // index: -1 previous, 1 next
    ShootGun,     // index = gun
    ShootBulletOption,
    ShootAxis,    // index: 0 x, 1 y
    ShootValue,   // text = the edit's name
    ShootImport,  // the selected gun from a file the user chooses
    ShootExport,  // the selected gun to a file the user chooses
};

// What the input hook reports while a panel listens: the key capture of the
// key panel, and the macro panel's recording (keyboard or mouse events,
// appended, inserted before or after the selected event, or replacing it).
enum class HookMessage {
    SingleKey,
    KeyboardMacro,
    KeyboardMacroPrevious,
    KeyboardMacroLater,
    KeyboardMacroSingle,
    MouseMacro,
    MouseMacroPrevious,
    MouseMacroLater,
    MouseMacroSingle,
};

class IRoutedPanel {
public:
    virtual ~IRoutedPanel() = default;
    // Carries out one action. Returns 1 when done, 0 when refused (the
    // window then shows the refusal where the action has one).
    virtual int OnPanelAction(PanelAction action, int index, std::string_view text) = 0;
    // Takes one hook message with its parameters as the hook sent them.
    // Returns 1 when taken; a panel that records nothing returns 0.
    virtual int OnHookMessage(HookMessage, uintptr_t /*wParam*/, intptr_t /*lParam*/) { return 0; }
};

}  // namespace warden
