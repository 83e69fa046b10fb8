#pragma once
// The routing table of the main window's notifications and of its menu
// commands, in the order the rows are tried.

#include <span>
#include <string_view>

#include "panels/IRoutedPanel.h"
#include "ui/UIDefine.h"

namespace warden {

class CNotifyRouter;

using RouteHandler = void (*)(CNotifyRouter& router, TNotifyUI& msg, int index);

struct RouteRow {
    std::string_view type;  // notification type
    std::string_view name;  // full control name, or prefix through its "_"
    bool prefix;
    bool exact;    // the name must match case too
    int maxIndex;  // highest index an indexed name may carry
    RouteHandler handler;
};

struct MenuRow {
    std::string_view item;
    PanelAction action;
    int index;
};

std::span<const RouteRow> Routes();
std::span<const MenuRow> MenuRoutes();

}  // namespace warden
