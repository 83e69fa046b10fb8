#pragma once
// The mouse (kind 2, and 6 behind a wireless receiver): DPI stages, polling
// rate, key assignments, lighting, macros and shooting patterns kept in the
// profile, shown on the mouse page and written to the mouse; the desktop's
// pointer settings kept with each profile. The mouse runs its lighting
// itself; the program only previews it.
//
// Operations run on the UI thread; the lighting thread computes the preview;
// the profile and shoot-image writes run on the I/O worker, with the key
// table read at connection (guarded by the device's turn).

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devices/COrmandelUSBDevice.h"
#include "devices/ChaseSteps.h"
#include "devices/IKeyPanel.h"
#include "devices/IRoutedSettings.h"
#include "devices/MouseSettingsBlock.h"
#include "devices/PictureBinding.h"
#include "profiles/MouseProfiledata.h"

namespace warden {

class ILightingPanel;
class COptionUI;
class CSliderUI;

class COrmandelMouseDevice : public COrmandelUSBDevice,
                             public IRoutedSettings,
                             public IKeyAssignmentOwner {
public:
    static constexpr int kNoPosition = 126;
    static constexpr int kStageRows = 7;
    static constexpr size_t kKeyTableBytes = 512;

    COrmandelMouseDevice();
    ~COrmandelMouseDevice() override;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // --- Device interface ------------------------------------------------------
    void BindLayout() override;
    // Light, zone settings (drawn once), light configuration and custom
    // steps from the profile. Returns 1.
    int ReloadLighting() override;
    // Preview buttons and logo button, then the zone controls.
    void ShowLighting() override;
    void OnConnected() override;
    void ReloadFromDevice() override;
    // 1, or 0 when the selected profile's name is refused.
    int LoadCurrentProfile() override;
    void ApplyProfile() override;
    void CheckMacroAssignments() override;
    void RestoreDefaults() override;
    // Writes the key table with `list` over the factory positions. Returns 1
    // when written or the channel is closed; 0 when the key table was never
    // read (it would zero every button: refused), the wireless link is down
    // or the information block is not read; else the failing result.
    int SendKeyAssignments(int index, const std::vector<KeyAssignmentRecord>& list) override;
    int SendKeys(int index) override;
    // The macro image: 0 stored or nothing to do, n > 0 when n events too
    // many for the memory (nothing sent), -1 when the mouse did not take it.
    int WriteMacros() override;
    // The 85-byte block at profile number x 128 with `value` as byte 0.
    // Returns 1 when written or the channel is closed, otherwise the failing
    // result (see RunConfigTransaction), -201 for a profile number past the
    // address space.
    int Send(int profileNumber, int value, int reserved, int screenWidth,
             int screenHeight) override;
    void LoadPanelLists() override;
    void SetPageTab(int tab) override;
    void LoadProfileFiles() override;
    void SetPageType(int type) override;
    // The base behaviour; then the key panel shows the key's current and
    // default assignment.
    void SelectKey(int key) override;

    // --- Mouse operations ------------------------------------------------------
    void InitLayout();

    // Reads the key layout at connection: information block, key table and
    // the position of each of the ten keys (126: not on this mouse).
    void ReadKeyLayout();
    // Reads the active slot's block back into the light settings and the
    // active stage, and saves. Returns 1 when taken; otherwise nothing
    // changes: the failing read's result, or 0 for a closed channel, a
    // wireless link down, slot 0xFF or a block out of range (traced).
    int ReadSettingsBlock();
    // The shooting patterns; results as WriteMacros, without the capacity.
    int WriteShootPatterns();
    // The same on the I/O worker: the outcome reaches the list entry as a
    // shoot-image long write (shown to the user when it failed). The
    // shooting panel's "shootdate_save_btn".
    void QueueShootPatterns();

    // The mouse page's own controls, as the main window routes them (see
    // IRoutedSettings): each calls the operation below that the control
    // stands for. 0 for a setting the mouse does not have.
    int ApplyRoutedSetting(RoutedSetting setting, int index, int value) override;

    // A user's change of a stage's check box: shown, stored, saved, sent.
    // The last checked stage cannot be unchecked (its box is disabled).
    // Returns Send's result, 0 for a stage outside 0..6.
    int SetStageEnabled(int stage, bool enabled);
    bool IsStageEnabled(int stage);
    // A user's move of a stage slider (position kept within 0..73): shown
    // with its resolution, stored as the stage's X value, saved, sent.
    // Returns Send's result, 0 for a stage outside 0..6.
    int SetStageSlider(int stage, int position);
    int GetStageSlider(int stage);
    // The stage's typed resolution, raised to the mouse's lowest and capped
    // at 10000; 0 when the edit box does not exist.
    int GetStageEdit(int stage);
    // The typed resolution confirmed: handled as a slider move.
    void ConfirmStageEdit(int stage);
    // A user's choice of polling option `index` (0..4): shown, stored,
    // saved, sent. Returns Send's result.
    int SelectPollingRate(int index);
    std::vector<DPIStageRecord> GetDPIStageList() const { return m_stages; }
    void SetDPIStageList(const std::vector<DPIStageRecord>& list);
    std::array<uint32_t, 3> GetSystemWords() const { return m_systemWords; }
    void SetSystemWords(uint32_t word1, uint32_t word2, uint32_t word3);
    // The pointer controls moved: stored in the system words, saved and
    // applied to the desktop at once. Each returns the pointer backend's
    // result (see IPointerSettings).
    int SetPointerSpeed(int slider);
    int SetPointerPrecision(bool on);
    int SetWheelLines(int slider);
    int SetScrollsPage(bool on);
    int SetDoubleClickSpeed(int slider);
    void SelectSettingsPage(int index);
    // Rebuilds "device_setkeyinfo_list" and the key buttons' tool tips.
    void RefreshKeyFunctionList();

    // --- State for the panels and tests -----------------------------------------
    const std::vector<KeyAssignmentRecord>& GetKeyList() const { return m_keyList; }
    void SetKeyList(const std::vector<KeyAssignmentRecord>& list);
    // From the key panel: stored with SetKeyList, the key function list
    // rebuilt.
    int StoreKeyAssignment(int key, KeyCode code) override;
    int KeyPosition(int key) const { return m_keyPositions[static_cast<size_t>(key)]; }
    bool IsKeyTableRead() const { return m_keyTableRead; }
    CMouseProfiledata& Profile() { return m_profile; }
    const std::vector<CControlUI*>& GetPreviewButtons() const { return m_previewButtons; }
    void SetLogoZone(int zone) { m_logoZone = zone; }

protected:
    // The settings block, the macro folder and the key list as they are
    // now, written on the I/O worker in that order (see WriteProfileParts).
    DeviceIoWorker::Job MakeProfileJob(const ProfileWriteRequest& request) override;
    void StepEffect() override;
    bool EffectIsStill() const override;
    bool PlaysCustomEffect() const override;
    void RunZonePass() override;
    void ApplyPostedLighting() override;

private:
    // Binds the page's "ShootControlItem": the folders, the upload on the
    // I/O worker, the message sink; then gun 0, bullet 0.
    void InitShootPanel();
    void BindPictureButton(CControlUI& button, const BindingName& binding);
    CControlUI* Find(std::string_view name);
    CControlUI* Find(std::string_view prefix, int index);
    CSliderUI* Slider(std::string_view name);
    CSliderUI* Slider(std::string_view prefix, int index);
    COptionUI* Option(std::string_view name);
    // Display only (profile loads and read-backs).
    void ShowStageEnabled(int stage, bool enabled);
    void ShowStageSlider(int stage, int position);
    void ShowPollingRate(int index);
    void ShowPointerControls();
    void ApplyPointerSettings();
    // The stage list to the profile, saved, sent.
    int StoreStages();
    // Stage `stage` (0..6) of the list, which grows up to it.
    DPIStageRecord& StageRecord(int stage);
    void StoreSystemWords();
    void TakeLoadedProfile();
    int SendCurrent();
    struct SettingsWrite {
        std::array<uint8_t, mouseblock::kBlockSize> block;
        uint16_t address;
    };
    // The profile's settings block for slot `profileNumber`; none for a
    // number past the address space (traced).
    std::optional<SettingsWrite> BuildSettingsWrite(int profileNumber, int value);
    int WriteSettings(const SettingsWrite& write);

    CMouseProfiledata m_profile;
    std::array<uint8_t, kKeyTableBytes> m_keyTable{};
    bool m_keyTableRead = false;
    std::array<int, 10> m_keyPositions{};
    std::vector<KeyAssignmentRecord> m_keyList;
    std::vector<DPIStageRecord> m_stages;
    std::array<uint32_t, 3> m_systemWords{};
    std::vector<CControlUI*> m_previewButtons;
    CControlUI* m_logoButton = nullptr;
    int m_logoZone = -1;
    ChaseState m_chaseState;
    ChaseRestart m_chaseRestart;
    std::atomic<bool> m_zonesPending{false};
    std::vector<std::string> m_macroNames;
};

}  // namespace warden
