#pragma once
// A list row built from "XML\CustomControlXML\ComboEditElementItem.xml":
// two texts ("text1", "text2") and an edit box ("delay_edit"), looked up
// inside the row itself so that every row has its own. It selects, clicks
// and activates as a list row and raises "return" on Enter. UI thread.

#include <string_view>

#include "ui/controls/CListElementUI.h"

namespace warden {

class CEditUI;

class CComboEditContainerElementUI : public CListContainerElementUI {
public:
    static constexpr std::string_view kClassName = "ComboEditContainerElement";
    static constexpr std::string_view kLayoutFile =
        "XML\\CustomControlXML\\ComboEditElementItem.xml";

    std::string_view GetClass() const override;
    // kClassName, "ListItem" and the container interfaces.
    void* GetInterface(std::string_view name) override;

    // Builds the row's layout into it (a layout that cannot be built
    // leaves the row empty) and finds its three children.
    void DoInit() override;
    // Null when the layout lacks them.
    CControlUI* GetText1() const { return m_text1; }
    CControlUI* GetText2() const { return m_text2; }
    CEditUI* GetDelayEdit() const { return m_delayEdit; }

    // Enter on an enabled row activates it and raises "return"; the rest
    // as a list row.
    void DoEvent(TEventUI& event) override;
    // "normalimage", "hotimage" and "selectedimage" are ignored (the list
    // paints rows); the rest as a container.
    void SetAttribute(std::string_view name, std::string_view value) override;

private:
    CControlUI* m_text1 = nullptr;
    CControlUI* m_text2 = nullptr;
    CEditUI* m_delayEdit = nullptr;
};

}  // namespace warden
