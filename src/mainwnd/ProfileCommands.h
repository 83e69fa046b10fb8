#pragma once
// The profile buttons as the main window carries them out on the selected
// device's profile strip: delete, reset and the factory settings only after
// the user confirms, import and export through the file dialog, every
// refusal shown in a message box owned by the window, and the device
// loading whatever profile the strip selects. Each handler does nothing
// without a selected device or without a loaded strip on its page.

#include <cstdint>

#include "ui/UIDefine.h"

namespace warden {

class CMainWnd;
class CNotifyRouter;
class COrmandelUSBDevice;

namespace profilecommands {

// The routing's handlers ("device_add_btn", "device_copy_btn",
// "device_profile_edit_save_btn", "device_sub_btn", "device_reset_btn",
// "device_import_btn", "device_export_btn", "default_btn").
void Add(CNotifyRouter& router, TNotifyUI& msg, int index);
void Copy(CNotifyRouter& router, TNotifyUI& msg, int index);
// Takes the name box's text; an empty box does nothing.
void Rename(CNotifyRouter& router, TNotifyUI& msg, int index);
// "message_text_25" first; declined, nothing changes.
void Delete(CNotifyRouter& router, TNotifyUI& msg, int index);
// "message_text_22" first; the profile gets its kind's defaults.
void Reset(CNotifyRouter& router, TNotifyUI& msg, int index);
// "message_text_22" first; the device restores its factory settings.
void RestoreFactory(CNotifyRouter& router, TNotifyUI& msg, int index);
// The open dialog, then the strip's import (a cancelled dialog does nothing).
void Import(CNotifyRouter& router, TNotifyUI& msg, int index);
// The save dialog, then the strip's export.
void Export(CNotifyRouter& router, TNotifyUI& msg, int index);

// The device takes the profile its strip selects: loads it, shows it on its
// page and writes it to the hardware (settings, keys, macros: a long write
// on the device's worker for the kinds that have one). A failure is shown
// in a box with `tellUser`. Returns the write's ticket (LongWriteEvent); 0
// when nothing was queued (no strip, or the kind wrote in place).
uint16_t LoadSelected(CMainWnd& window, COrmandelUSBDevice& device, bool tellUser = true);

}  // namespace profilecommands
}  // namespace warden
