// The language of the interface: chosen at start from the stored choice or
// the locale, applied on the settings window's pick (3089 with the index),
// passed on to the other open windows.

#include "devices/COrmandelKeyboardDevice.h"
#include "devices/COrmandelMouseDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/FontTable.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "ui/CResourceManager.h"
#include "ui/LanguageList.h"
#include "ui/MessageQueue.h"
#include "ui/Messages.h"
#include "update/CSetWnd.h"
#include "widgets/CAboutWnd.h"

namespace warden {

using namespace mainwnd;

void CMainWnd::StartLanguage() {
    const std::optional<std::vector<LanguageEntry>> list = ReadLanguageList(LanguageListPath());
    // Without a list the texts of the skin's own file stay; the locale
    // still decides the faces.
    const size_t index =
        list ? ChooseLanguageIndex(*list, SettingsStore::User().GetString(kLanguageSetting),
                                   MessagesLocale())
             : LocaleLanguageIndex(kLanguageFaces.size());
    ApplyLanguage(static_cast<int>(index), list, false);
}

void CMainWnd::OnLanguagePicked(WParam index) {
    const std::optional<std::vector<LanguageEntry>> list = ReadLanguageList(LanguageListPath());
    if (!list || index >= list->size()) {
        Trace("language %zu is not in the list: ignored\n", static_cast<size_t>(index));
        return;
    }
    ApplyLanguage(static_cast<int>(index), list, true);
}

void CMainWnd::ApplyLanguage(int index, const std::optional<std::vector<LanguageEntry>>& list,
                             bool picked) {
    if (index == m_language) return;
    if (FontsChange(m_language, index)) ApplyFonts(FaceOfLanguage(index));
    m_language = index;
    const LanguageEntry* entry = list && static_cast<size_t>(index) < list->size()
                                     ? &(*list)[static_cast<size_t>(index)]
                                     : nullptr;
    auto& resources = CResourceManager::GetInstance();
    if (entry != nullptr) {
        resources.SetLanguage(entry->name);
        if (resources.LoadLanguage(entry->file)) resources.ReloadText();
        // Only the user's own pick is remembered: a start that followed the
        // locale must follow it again next time.
        if (picked && SettingsStore::User().SetString(kLanguageSetting, std::to_string(entry->id)))
            TraceText("写成功！");
    }
    RefreshKeyLabels();
    m_pm.Invalidate();
    for (const WindowHandle open : {CAboutWnd::OpenHandle(), CSetWnd::OpenHandle()}) {
        if (open != 0) warden::SendMessage(open, kMsgLanguageChanged, 0, 0);
    }
    if (CControlUI* root = m_pm.GetRoot()) root->NeedUpdate();
    m_pm.NeedUpdate();
}

void CMainWnd::RefreshKeyLabels() {
    for (COrmandelUSBDevice* device : m_keyboards) {
        if (auto* keyboard = static_cast<COrmandelKeyboardDevice*>(
                device->GetInterface("OrmandelKeyboardDevice"))) {
            keyboard->RefreshKeyLabels();
        }
    }
    for (COrmandelUSBDevice* device : m_mice) {
        if (auto* mouse =
                static_cast<COrmandelMouseDevice*>(device->GetInterface("OrmandelMouseDevice"))) {
            mouse->RefreshKeyFunctionList();
        }
    }
}

CMainWnd::LanguageChoices CMainWnd::GetLanguageChoices() const {
    LanguageChoices choices;
    choices.current = m_language;
    if (const auto list = ReadLanguageList(LanguageListPath())) {
        for (const LanguageEntry& entry : *list) {
            choices.keys.push_back(entry.textKey);
        }
    }
    return choices;
}

}  // namespace warden
