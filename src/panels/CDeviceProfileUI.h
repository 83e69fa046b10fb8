#pragma once
// The profile strip at the top of a device page: the drop-down list of the
// device's profiles, the name box, the menu of profile buttons and the
// page's function tabs. Its list always holds one item per profile of the
// store, in list order; an operation changes the list only when the store
// says it succeeded, and returns the store's outcome (a refusal's language
// key) for the main window to show.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "devices/IProfilePanel.h"
#include "panels/IRoutedPanel.h"
#include "profiles/ProfileStore.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class CComboUI;
class COptionUI;

class CDeviceProfileUI : public CHorizontalLayoutUI, public IProfilePanel, public IRoutedPanel {
public:
    static constexpr std::string_view kClassName = "DeviceProfile";
    static constexpr std::string_view kLayoutFile = "XML\\CustomControlXML\\DeviceProfile.xml";
    static constexpr int kItemHeight = 30;
    // The tabs' option group; each kind's strip gets "<group>_<kind>".
    static constexpr std::string_view kTabGroup = "profile_function_tabs";

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;
    // Without a fixed height, as high as the rows it shows: the page below
    // gets the menu's place back while the menu is hidden.
    Size EstimateSize(Size available) override;

    // IProfilePanel.
    // Also gives the tabs the kind's own option group.
    void SetDeviceKind(int kind) override;
    void SetFolders(const std::filesystem::path& userFolder,
                    const std::filesystem::path& defaultProfile) override;
    // Loads the store (first use, repairs), fills the list, selects the
    // stored selection without notifying and shows the kind's tabs.
    void LoadProfileList() override;
    void SelectTab(int n) override;
    std::string GetSelectedUUID() const override { return m_store.SelectedUUID(); }

    // Selects `position` in the list (and in the store's file) and shows its
    // name in the name box; the list's notification only with `notify`.
    ProfileOutcome SelectProfile(int position, bool notify = false);
    // The list's current position, or -1.
    int GetSelectedIndex();

    // The operations of the profile buttons. New, copy and import append an
    // item; the selection stays. Delete and reset change the selected
    // profile: the caller then loads GetSelectedUUID into the device.
    ProfileOutcome NewProfile();
    ProfileOutcome CopyProfile();
    ProfileOutcome RenameProfile(std::string_view name);
    ProfileOutcome DeleteProfile();
    ProfileOutcome ResetProfile();
    ProfileOutcome ImportProfile(const std::filesystem::path& file);
    ProfileOutcome ExportProfile(const std::filesystem::path& destination);

    // The name box's text; empty without the box.
    std::string GetNameEditText();
    void SetNameEditText(std::string_view text);
    // Shows or hides "profile_menu_layout".
    void ShowMenu(bool show);
    bool IsMenuVisible();

    // The main window's routed actions: the menu toggle, a tab (index) and
    // the list's choice becoming the selection. Returns 1 when done, 0 when
    // refused. (The operations with a refusal to show are called directly.)
    int OnPanelAction(PanelAction action, int index, std::string_view text) override;

    const ProfileStore& Store() const { return m_store; }

private:
    // A control of the strip by name, looked up once.
    CControlUI* Part(std::string_view name, CControlUI*& cache);
    CComboUI* Combo();
    void AppendItem(const std::string& name);
    // The list's selection and the name box follow the store.
    void ShowSelection();
    void ApplyKindTabs();

    ProfileStore m_store;
    CControlUI* m_combo = nullptr;
    CControlUI* m_nameEdit = nullptr;
    CControlUI* m_menu = nullptr;
    std::array<CControlUI*, 8> m_tabs{};
};

}  // namespace warden
