#pragma once
// The macro list buttons of a keyboard's or mouse's macro editor as the main
// window carries them out: delete (after the user confirms, and once more
// when keys play the macro), rename from the editor's name box, import and
// export through the file dialog. Every refusal is shown in a message box
// owned by the window and leaves the user's files as they were. Each
// handler does nothing without a selected keyboard or mouse whose page has
// the macro editor, or while a recording runs.

#include "ui/UIDefine.h"

namespace warden {

class CMainWnd;
class CNotifyRouter;
class COrmandelUSBDevice;

namespace macrocommands {

// "macro_btn_name_sub": "message_text_4", then "message_text_2" when a key
// plays the macro; keys of the macro return to their default, keys of
// later macros follow them down, and the changed keys and macros go to the
// device as "key_butt_prosave" sends them.
void Delete(CNotifyRouter& router, TNotifyUI& msg, int index);
// "macro_btn_name_edit": the selected macro takes the name box's text; an
// empty or taken name shows "message_text_5".
void Rename(CNotifyRouter& router, TNotifyUI& msg, int index);
// "macro_btn_import": a full list is told before the dialog; a file that is
// no macro file (or over the import cap) is refused with a message.
void Import(CNotifyRouter& router, TNotifyUI& msg, int index);
// "macro_btn_export": the selected macro to a file the user chooses (".mac"
// added when missing; an existing file only replaced when confirmed).
void Export(CNotifyRouter& router, TNotifyUI& msg, int index);

// "key_butt_prosave": the profile is saved at once; the macro image, then
// the key table, go on the device's I/O worker and the outcome comes back
// as the device's long write (CMainWnd::OnLongWrite), which shows a
// failure. The device and profile list are unlocked.
void WriteKeysAndMacros(CMainWnd& window, COrmandelUSBDevice& device);

}  // namespace macrocommands
}  // namespace warden
