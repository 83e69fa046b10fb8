#pragma once
// The keyboard (device kind 1): maps the keyboard's key positions to the
// page's 126 UI keys, reads and writes its key table and its settings block,
// keeps the repeat settings in the profile, shows all of it on its page and
// runs the per-key lighting engine, whose frames it streams to the keyboard
// from the lighting thread.
//
// Threads: every operation runs on the UI thread. The lighting thread runs
// the effects and the stream; effect changes, custom colours and key events
// (from the synchronisation thread) are posted to it. What it reads of the
// key layout (the LED and position maps) it reads as single bytes.

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devices/COrmandelUSBDevice.h"
#include "devices/IKeyPanel.h"
#include "devices/IRoutedSettings.h"
#include "devices/KeyboardEffects.h"
#include "devices/KeyboardSettingsBlock.h"
#include "devices/LightFrameStream.h"
#include "profiles/KeyboardProfiledata.h"

namespace warden {

class COrmandelKeyboardDevice : public COrmandelUSBDevice,
                                public IRoutedSettings,
                                public IKeyAssignmentOwner {
public:
    static constexpr size_t kUiKeys = lighting::kKeyboardKeys;
    static constexpr uint8_t kNoEntry = 255;
    // Key events waiting for the lighting thread; beyond this the oldest go.
    static constexpr size_t kKeyEventQueue = 64;
    // Effects 0-24 are built in; higher numbers name custom lights.
    static constexpr int kBuiltInEffects = kLastBuiltInEffect + 1;
    // Options of the page: repeat delays (250 ms steps) and report rates.
    static constexpr int kRepeatDelayChoices = 4;

    COrmandelKeyboardDevice();
    // Stops the lighting thread, then the synchronisation thread.
    ~COrmandelKeyboardDevice() override;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // --- Operations of the base, as the keyboard does them ----------------
    void BindLayout() override;
    // Reloads light settings, zone settings, light configuration and custom
    // steps from the profile data; returns 1.
    int ReloadLighting() override;
    // ReadKeyLayout, LoadCurrentProfile, ApplyProfile, then (re)starts the
    // lighting thread with a fresh stream and no keys held.
    void OnConnected() override;
    // ReadSettingsBlock, then ApplyProfile.
    void ReloadFromDevice() override;
    // Loads the profile files and takes the key list, lighting and system
    // words from them; returns 1, or 0 (nothing loaded) when the selected
    // profile's name is refused.
    int LoadCurrentProfile() override;
    // Shows the loaded profile on the page; missing controls are skipped.
    void ApplyProfile() override;
    // Resets assignments naming a macro beyond the macro list to the key's
    // default, storing the list when any changed.
    void CheckMacroAssignments() override;
    // The kind's default profile becomes the current one, saved and shown.
    void RestoreDefaults() override;
    // Writes the key table: the device's table with every mapped UI key's
    // assignment from `list` (keys beyond the list keep the device's
    // bytes). Nothing is written when the channel is closed, the info read
    // fails or the number of key positions changed since ReadKeyLayout.
    // Returns 1; failures are traced.
    int SendKeyAssignments(int index, const std::vector<KeyAssignmentRecord>& list) override;
    int SendKeys(int index) override;
    // Packs and sends the macros of the user folder, in the device's turn:
    // 0 stored or nothing to do, n > 0 when n events too many for the
    // keyboard's memory (nothing sent), -1 when the keyboard did not take it.
    int WriteMacros() override;
    // Writes the settings block at profile number x 25; returns 1 (failures
    // are traced).
    int Send(int profileNumber, int value, int reserved, int screenWidth,
             int screenHeight) override;
    void LoadPanelLists() override;
    // The base behaviour; key button 110 (the function key) is enabled on
    // the lighting tab (1) and disabled on the key tab (2).
    void SetPageTab(int tab) override;
    void LoadProfileFiles() override;
    void SetPageType(int type) override;
    // The base behaviour; then the key panel shows the key's current and
    // default assignment.
    void SelectKey(int key) override;

    // --- Keyboard operations ---------------------------------------------
    // Binds the page: key and zone buttons of "keyboard_device_key_light",
    // then the profile, lighting, macro and key panels when present.
    void InitLayout();
    // Reads the info block, key table and LED map and rebuilds the key maps;
    // the old maps stay unless all three reads succeed. Always ends the
    // configuration it began. Returns 1 when the maps were rebuilt.
    int ReadKeyLayout();
    // Reads the active profile's settings block back into the light settings
    // and system words and saves the profile; nothing changes unless the
    // block was read whole. Returns 1 when it was.
    int ReadSettingsBlock();
    SystemWords GetSystemWords() const { return m_systemWords; }
    void SetSystemWords(uint32_t word1, uint32_t word2, uint32_t word3);
    // Labels every key button with its key's name and its function.
    void RefreshKeyLabels();
    void ClearRepeatTest();
    // Custom colours (effect 8).
    void SelectCustomGroup(int group);
    // Paints key `key` in the current colour while effect 8 is selected.
    void PaintKey(int key);
    void PaintAllKeys(bool on);

    // --- Settings from the page (KeyboardRoutedSettings.cpp) ---------------
    // Repeat rate and delay, report rate, the Windows-key, WASD and 6-key
    // flags (each stored in the system words and saved; the report rate
    // and the flags also sent), the repeat test box, and the custom colours
    // (paint all, all off, group, one key). Returns Send's result for what
    // is sent, 1 for the rest, 0 for a setting the keyboard does not have
    // or a value outside its table.
    int ApplyRoutedSetting(RoutedSetting setting, int index, int value) override;

    // --- State, for the panels and tests ----------------------------------
    const std::vector<KeyAssignmentRecord>& GetKeyAssignments() const { return m_assignments; }
    // The key assignments and the profile's "KeyList" become `list`.
    void SetKeyList(const std::vector<KeyAssignmentRecord>& list);
    // From the key panel: stored with SetKeyList, labels rebuilt.
    int StoreKeyAssignment(int key, KeyCode code) override;
    const std::vector<std::string>& GetMacroNames() const { return m_macroNames; }
    CKeyboardProfiledata& Profile() { return m_profile; }
    const KeyboardBlock& SettingsMirror() const { return m_settingsMirror; }
    uint8_t ActiveProfileNumber() const { return m_activeProfile; }
    // Position map entry of UI key `key` (255 = none).
    uint8_t KeyPosition(int key) const;
    // LED map entry of UI key `key` (255 = none).
    uint8_t KeyLed(int key) const;
    // Lighting-thread state; only while that thread is stopped.
    KeyboardEffects& Effects() { return m_effects; }
    uint64_t FramesDelivered() const { return m_framesDelivered.load(); }

protected:
    // The settings block, the macro folder and the key assignments as they
    // are now, written on the I/O worker in that order (see
    // WriteProfileParts).
    DeviceIoWorker::Job MakeProfileJob(const ProfileWriteRequest& request) override;
    // Also posts an effect change to the lighting thread.
    void ApplyLightSettings(const LightInfoRecord& light) override;
    void StepEffect() override;
    bool EffectIsStill() const override;
    bool PlaysCustomEffect() const override;
    void ApplyPostedLighting() override;
    uint32_t DeliverFrame(uint32_t now) override;
    bool StreamsLighting() const override { return true; }
    const char* LightingExitTrace() const override;
    void OnDeviceKeyEvent(int position, int eventKind) override;

private:
    struct KeyEvent {
        uint8_t position;
        uint8_t kind;
    };

    // Posts an effect change (with the custom colours of effect 8).
    void PostEffectChange(uint8_t effect);
    void RebuildKeyMaps(uint8_t positions, std::span<const uint8_t> keyTable,
                        std::span<const uint8_t> ledMap);
    // SendKeyAssignments' write; true when the key table was written or the
    // channel is closed.
    bool WriteKeyTable(int index, const std::vector<KeyAssignmentRecord>& list);
    // The settings block at `address`, remembering its effect when taken;
    // true when written.
    bool WriteSettingsBlock(const KeyboardBlock& block, uint16_t address);
    void StoreCustomColours();
    std::string Translate(std::string_view key);
    void SelectOption(std::string_view name, bool selected);
    void SelectNumbered(std::string_view prefix, int selected, int count);
    // Selects repeat-delay option `delay` and shows its time in the label.
    void ShowRepeatDelay(int delay);
    // Takes `words` as the system words and saves them; `send` also writes
    // the settings block. Returns 1, or Send's result when sent.
    int StoreSystemWords(const SystemWords& words, bool send);
    std::vector<std::string> LoadMacroNames();

    CKeyboardProfiledata m_profile;
    std::vector<KeyAssignmentRecord> m_assignments;
    std::vector<std::string> m_macroNames;
    SystemWords m_systemWords{};
    std::array<uint8_t, kMaxTableSize> m_deviceKeyTable{};
    std::array<uint8_t, kMaxTableSize> m_ledTable{};
    uint8_t m_keyPositionCount = 0;  // P of the last whole ReadKeyLayout
    uint8_t m_activeProfile = 0;
    KeyboardBlock m_settingsMirror{};
    std::optional<uint8_t> m_sentEffect;  // byte 1 of the last block sent
    CControlUI* m_keyButtonContainer = nullptr;
    CControlUI* m_textProbe = nullptr;  // the page's "text_test", if any

    // The key layout above (tables, maps, count) and m_sentEffect are also
    // the I/O worker's: changed and read in the device's turn.

    // Read by the lighting thread.
    std::array<std::atomic<uint8_t>, kUiKeys> m_ledOf;
    std::array<std::atomic<uint8_t>, 256> m_keyAtPosition;
    std::atomic<uint16_t> m_frameBytes{0};
    std::atomic<uint64_t> m_framesDelivered{0};

    // Posted to the lighting thread.
    std::mutex m_postMutex;
    std::deque<KeyEvent> m_keyEvents;
    std::optional<uint8_t> m_pendingEffect;
    std::vector<ColorRGBA> m_pendingColours;
    bool m_clearPresses = false;

    // Owned by the lighting thread.
    KeyboardEffects m_effects{m_engine};
    ChannelLightSender m_lightSender{m_command};
    LightFrameStream m_stream;
};

}  // namespace warden
