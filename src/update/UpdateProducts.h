#pragma once
// The products that update checks cover: one row per device kind with a page
// (mouse, keyboard, mousepad), the application itself last. The service
// knows a product by the application key made from its row.

#include <array>
#include <cstdint>
#include <string>

#include "transport/DeviceCatalogue.h"

namespace warden {

inline constexpr int kUpdateTypeApplication = 0;
inline constexpr int kUpdateTypeDevice = 1;

struct UpdateProduct {
    int type;             // kUpdateTypeDevice (firmware) or kUpdateTypeApplication
    int flag;             // 1 in every row
    uint16_t deviceKind;  // the DeviceKind whose connected device gives the version; 0: none
    const char* brand;
    const char* modelCode;
    const char* displayName;
    const char* secondName;
};

inline constexpr std::array<UpdateProduct, 4> kUpdateProducts{{
    {kUpdateTypeDevice, 1, kKindMouse, "TAVIX", "K42M", "VDL-K42 Gaming mouse",
     "VDL-K42 Gaming mouse"},
    {kUpdateTypeDevice, 1, kKindKeyboard, "TAVIX", "K42K", "VDL-K42 Gaming keyboard",
     "VDL-K42 Gaming keyboard"},
    {kUpdateTypeDevice, 1, kKindMousePad, "TAVIX", "K42P", "VDL-K42 Gaming mousepad",
     "VDL-K42 Gaming mousepad"},
    {kUpdateTypeApplication, 1, 0, "TAVIX", "ALL",
     "VDL-K42 Gaming mouse_VDL-K42 Gaming keyboard_VDL-K42 Gaming mousepad", "AP"},
}};

// The "app_key" of `product` at `localVersion`: "NULL" for version 0 (a
// device that is not connected), else brand_type_model_display_flag.
std::string ApplicationKey(const UpdateProduct& product, int localVersion);

// The installed version as a number: the dotted version with its dots
// removed, read as decimal ("0.1.0" -> 10, "1.0.2" -> 102). -1 for a text
// that is not digits and dots, or too big for an int.
int ParseDottedVersion(const std::string& text);

// This build's version, as a number and as shown ("V0.1.0").
int ApplicationVersion();
std::string ApplicationVersionText();

}  // namespace warden
