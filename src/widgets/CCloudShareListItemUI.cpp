/*
 * Identifies the row as "CloudShareListItemUI" by class and interface name, and passes every other
 * name to the list container row.
 */
#include "widgets/CCloudShareListItemUI.h"

namespace warden {

std::string_view CCloudShareListItemUI::GetClass() const {
    return kClassName;
}

void* CCloudShareListItemUI::GetInterface(std::string_view name) {
    return name == kClassName ? this : CListContainerElementUI::GetInterface(name);
}

}  // namespace warden
