#pragma once
// One row of the settings window's update list: a product, its installed and
// its new version, and where its update stands (states 0-8 below). Built
// from "device_Update_list_item.xml". UI thread.

#include <string>
#include <string_view>

#include "ui/controls/CListElementUI.h"

namespace warden {

class CCheckBoxUI;
class CLabelUI;
class CProgressUI;

// Item states. The check box can be ticked in NeedUpdate (1, 2) and Failed.
enum UpdateItemState : int {
    kItemUnchecked = 0,    // the service could not tell (grey)
    kItemNeedUpdate = 1,   // a newer version exists
    kItemNeedUpdate2 = 2,  // the same
    kItemWaiting = 3,      // queued for download
    kItemDownloading = 4,  // progress shown
    kItemDownloaded = 5,   // done mark shown
    kItemInstalling = 6,   // a firmware tool reports progress
    kItemCurrent = 7,      // up to date (grey)
    kItemFailed = 8,       // may be ticked and tried again
};

class CUpdateInfoListItemUI : public CListContainerElementUI {
public:
    static constexpr std::string_view kClassName = "UpdateInfoListItemUI";
    static constexpr std::string_view kLayoutFile =
        "XML\\CustomControlXML\\device_Update_list_item.xml";
    static constexpr int kHeight = 50;

    CUpdateInfoListItemUI();
    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;
    void DoInit() override;
    void PaintStatusImage(Painter& painter) override;

    int GetState() const { return m_state; }
    // Shows `state`'s text, progress, done mark and check box as the state
    // table says; the state it already has does nothing.
    void SetState(int state);

    void SetProductName(std::string_view name);
    std::string GetProductName() const;
    void SetInstalledVersion(std::string_view text);
    std::string GetInstalledVersion() const;
    // Hidden while empty.
    void SetNewVersion(std::string_view text);
    std::string GetNewVersion() const;
    // Clamped to 0-100; shows "N%".
    void SetPercent(int percent);
    int GetPercent() const { return m_percent; }
    std::string GetPercentText() const;

    bool IsChecked() const;
    // Silently: no "selectchanged".
    void SetChecked(bool checked);
    bool IsCheckEnabled() const;
    void EnableCheck(bool enabled);
    // The check box, to tell its notifications from others'.
    CControlUI* CheckBox() const;

private:
    void ApplyState();

    int m_state = kItemCurrent;
    int m_percent = 0;
    CCheckBoxUI* m_check = nullptr;
    CLabelUI* m_newVersion = nullptr;
    CLabelUI* m_oldVersion = nullptr;
    CLabelUI* m_statusText = nullptr;
    CProgressUI* m_progress = nullptr;
    CLabelUI* m_progressValue = nullptr;
    CControlUI* m_doneMark = nullptr;
};

}  // namespace warden
