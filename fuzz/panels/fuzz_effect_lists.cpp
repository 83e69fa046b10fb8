// Any two JSON documents (split at the first zero byte) as the effect names
// and the light configuration of a lighting panel of any kind: nothing
// crashes, and every row of the effect list carries a distinct effect number
// below the length of the kind's list.

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>

#include "panels/CLightControlUI.h"
#include "panels/EffectRows.h"
#include "ui/controls/CComboUI.h"

namespace {

using namespace warden;

void Require(bool holds) {
    if (!holds) std::abort();
}

Json::Value Parse(std::string_view text) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &value, nullptr)) return {};
    } catch (const std::exception&) {
        return {};
    }
    return value;
}

// The number of elements the kind's list has, whatever their shape.
size_t ListLength(const Json::Value& lights, int kind) {
    const int page = LightPageOfKind(kind);
    if (!lights.isObject() || page < 0) return 0;
    const Json::Value& pages = lights["DefaultLightName"];
    if (!pages.isArray() || static_cast<Json::ArrayIndex>(page) >= pages.size()) return 0;
    const Json::Value& list = pages[static_cast<Json::ArrayIndex>(page)];
    return list.isArray() ? list.size() : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int kind = data[0] % 8;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = text.find('\0');
    const Json::Value lights = Parse(text.substr(0, split));
    const Json::Value config =
        split == std::string_view::npos ? Json::Value() : Parse(text.substr(split + 1));

    CLightControlUI panel;
    auto* effects = new CComboUI;
    effects->SetName("light_combo_modeSelect");
    panel.Add(effects);
    panel.SetDeviceKind(kind);
    panel.FillEffectLists(lights, config);

    const size_t length = ListLength(lights, kind);
    Require(static_cast<size_t>(effects->GetCount()) <= length);
    std::set<int> numbers;
    for (int row = 0; row < effects->GetCount(); ++row) {
        const int effect = panel.EffectOfRow(row, false);
        Require(effect >= 0 && static_cast<size_t>(effect) < length && effect <= 0xFF);
        Require(numbers.insert(effect).second);
    }
    Require(panel.EffectOfRow(effects->GetCount(), false) == -1);
    return 0;
}
