#pragma once
// The mark of a key button that says its key has another function than its
// own name. A control offers it through GetInterface(kKeySetMarkInterface).

#include <string_view>

namespace warden {

inline constexpr std::string_view kKeySetMarkInterface = "KeySetMark";

class IKeySetMark {
public:
    virtual ~IKeySetMark() = default;
    virtual void SetKeySetImageHidden(bool hidden) = 0;
};

}  // namespace warden
