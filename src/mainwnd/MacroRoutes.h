#pragma once
// The routing table's handlers of the macro editor's own controls: start
// and stop of a recording (the window owns the capture), the macro list,
// the event rows' menu and the mouse's switch between macros and recoil
// patterns.

#include "ui/UIDefine.h"

namespace warden {

class CNotifyRouter;

namespace macroroutes {

// "macro_btn_starredio": a recording that appends (mode 4).
void Start(CNotifyRouter& r, TNotifyUI& msg, int index);
// "macro_btn_stopredio": the recording ends and is saved.
void Stop(CNotifyRouter& r, TNotifyUI& msg, int index);
// "macro_name_list" item selected: that macro's events show.
void ShowSelected(CNotifyRouter& r, TNotifyUI& msg, int index);
// "macro_action" activated (double click): the row menu at the cursor.
void RowMenu(CNotifyRouter& r, TNotifyUI& msg, int index);
// "mouse_macro_op_<index>": the mouse's macros tab shows the macro editor
// (0) or the recoil patterns (1); a recording ends first.
void MouseMacroTab(CNotifyRouter& r, TNotifyUI& msg, int index);

}  // namespace macroroutes
}  // namespace warden
