#pragma once
// A list row of the cloud share list: a container row that raises
// "itemactivate" when activated (double-click, Enter), "itemclick" and
// "menu" (when its context menu is used) as list rows do. No window of the
// program fills such a list yet. UI thread.

#include <string_view>

#include "ui/controls/CListElementUI.h"

namespace warden {

class CCloudShareListItemUI : public CListContainerElementUI {
public:
    static constexpr std::string_view kClassName = "CloudShareListItemUI";

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;
};

}  // namespace warden
