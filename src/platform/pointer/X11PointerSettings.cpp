/*
 * Applies pointer settings through its own X connection with XInput2. The connection is registered
 * so that its loss only sets m_lost. Each setter first stores the value in m_state. It then lists
 * the mouse's devices by their "Device Product ID" property and rewrites libinput properties on
 * them. All X calls run under an error trap that is synced at the end. A lost connection makes the
 * device list empty, so the setters then report 0.
 */
#include "platform/pointer/X11PointerSettings.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cstring>

#include "platform/Trace.h"
#include "platform/pointer/PointerFormulas.h"
#include "platform/pointer/X11ErrorTrap.h"

namespace warden {

namespace {

// Looked up with only_if_exists, so a name the server never created yields None. ReadProperty then
// returns an empty Property.
constexpr const char* kProductIdProperty = "Device Product ID";
constexpr const char* kAccelProfileProperty = "libinput Accel Profile Enabled";
constexpr const char* kAccelSpeedProperty = "libinput Accel Speed";
// Caps how much of a property is fetched. The rest is not read.
constexpr long kMaxPropertyItems = 16;

// One device property as read, or `type` None when the device lacks it.
struct Property {
    Atom type = None;
    int format = 0;
    std::vector<uint8_t> bytes;  // nitems * format / 8
    unsigned long items = 0;
};

// Returns `type` None when the atom is None, the request fails, the device lacks the property or
// its format is not 8, 16 or 32. Xlib's buffer is always copied and freed.
Property ReadProperty(Display* display, int device, Atom name) {
    Property property;
    if (name == None) return property;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XIGetProperty(display, device, name, 0, kMaxPropertyItems, False, AnyPropertyType, &type,
                      &format, &items, &after, &data) != Success) {
        return property;
    }
    if (type != None && (format == 8 || format == 16 || format == 32)) {
        property.type = type;
        property.format = format;
        property.items = items;
        property.bytes.assign(data, data + items * static_cast<unsigned long>(format / 8));
    }
    if (data != nullptr) XFree(data);
    return property;
}

// Writes back the type, format and item count that were read, so only the values change.
void WriteProperty(Display* display, int device, Atom name, const Property& property) {
    XIChangeProperty(display, device, name, property.type, property.format, PropModeReplace,
                     const_cast<unsigned char*>(property.bytes.data()),
                     static_cast<int>(property.items));
}

// Reads item `index` as 4 bytes. Callers first check for format 32 and enough items.
uint32_t Item32(const Property& property, size_t index) {
    uint32_t value = 0;
    std::memcpy(&value, property.bytes.data() + 4 * index, sizeof value);
    return value;
}

}  // namespace

// Asks for XInput 2.0. Without it the connection is closed and the result is null, so the caller
// keeps settings in memory.
std::unique_ptr<X11PointerSettings> X11PointerSettings::Open(const char* displayName,
                                                             uint16_t vendorId,
                                                             uint16_t productId) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) return nullptr;
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        Trace("X server without XInput 2; pointer settings stay in memory\n");
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<X11PointerSettings>(
        new X11PointerSettings(display, vendorId, productId));
}

// Registers `this` as the loss context, so the object must stay at this address until the
// destructor runs.
X11PointerSettings::X11PointerSettings(_XDisplay* display, uint16_t vendorId, uint16_t productId)
    : m_display(display), m_vendorId(vendorId), m_productId(productId) {
    SurviveConnectionLoss(m_display, &X11PointerSettings::OnConnectionLost, this);
}

X11PointerSettings::~X11PointerSettings() {
    XCloseDisplay(m_display);
    ForgetConnection(m_display);
}

// Runs from Xlib's exit handler, so it only sets the flag that later calls check.
void X11PointerSettings::OnConnectionLost(void* self) {
    TraceText("pointer settings stay in memory\n");
    static_cast<X11PointerSettings*>(self)->m_lost.store(true);
}

// Selects slave and floating pointers whose product ID property holds the mouse's vendor then
// product ID as its first two 32-bit items. An X error is only traced, and the devices found so
// far are kept.
std::vector<int> X11PointerSettings::MouseDevices() {
    std::vector<int> devices;
    if (m_lost.load()) return devices;
    X11ErrorTrap trap(m_display);
    const Atom productIdAtom = XInternAtom(m_display, kProductIdProperty, True);
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(m_display, XIAllDevices, &count);
    for (int i = 0; info != nullptr && i < count; ++i) {
        if (info[i].use != XISlavePointer && info[i].use != XIFloatingSlave) continue;
        const Property ids = ReadProperty(m_display, info[i].deviceid, productIdAtom);
        if (ids.format == 32 && ids.items >= 2 && Item32(ids, 0) == m_vendorId &&
            Item32(ids, 1) == m_productId) {
            devices.push_back(info[i].deviceid);
        }
    }
    if (info != nullptr) XIFreeDeviceInfo(info);
    if (const int error = trap.Sync(); error != 0) {
        Trace("X error %d while listing the pointer devices\n", error);
    }
    // A connection lost during the queries also yields no devices.
    return m_lost.load() ? std::vector<int>{} : devices;
}

// This trap is set after MouseDevices' trap has ended, so it starts from its own fresh entry.
int X11PointerSettings::SetPointerPrecision(bool on) {
    m_state.precision = on ? 1 : 0;
    const std::vector<int> devices = MouseDevices();
    if (devices.empty()) return 0;
    X11ErrorTrap trap(m_display);
    const Atom profileAtom = XInternAtom(m_display, kAccelProfileProperty, True);
    bool coreDone = false;
    for (int device : devices) {
        Property profile = ReadProperty(m_display, device, profileAtom);
        // libinput's profile property holds one 8-bit flag per profile. Devices without it fall
        // back to core pointer acceleration, which is set once for all of them.
        if (profile.format == 8 && profile.items >= 2) {
            std::fill(profile.bytes.begin(), profile.bytes.end(), 0);
            // When on, this writes {1, 0, ...}; when off, {0, 1, ...}. Every other flag is
            // cleared.
            profile.bytes[on ? 0 : 1] = 1;  // adaptive, flat
            WriteProperty(m_display, device, profileAtom, profile);
        } else if (!coreDone) {
            // Other drivers accelerate through the core pointer only.
            XChangePointerControl(m_display, True, False, on ? 2 : 1, 1, 0);
            coreDone = true;
        }
    }
    const int error = trap.Sync();
    if (error != 0) Trace("X error %d while setting pointer precision\n", error);
    // The core fallback also counts as applied.
    return error == 0 && !m_lost.load() ? 1 : 0;
}

int X11PointerSettings::SetPointerSpeed(int speed) {
    m_state.speed = std::clamp(speed, pointer::kMinSpeed, pointer::kMaxSpeed);
    const std::vector<int> devices = MouseDevices();
    if (devices.empty()) return 0;
    X11ErrorTrap trap(m_display);
    const Atom speedAtom = XInternAtom(m_display, kAccelSpeedProperty, True);
    bool applied = false;
    for (int device : devices) {
        Property property = ReadProperty(m_display, device, speedAtom);
        if (property.format != 32 || property.items < 1) continue;
        // Example: speed 15 gives (15 - 10) / 10 = 0.5, speed 1 gives -0.9 and speed 20 gives 1.0.
        // The value is written as a float into the first item.
        const float value = static_cast<float>(pointer::LibinputAccelSpeed(m_state.speed));
        std::memcpy(property.bytes.data(), &value, sizeof value);
        WriteProperty(m_display, device, speedAtom, property);
        applied = true;
    }
    const int error = trap.Sync();
    if (error != 0) Trace("X error %d while setting pointer speed\n", error);
    // Reports 0 when no device has libinput's speed property, even without an X error.
    return applied && error == 0 && !m_lost.load() ? 1 : 0;
}

// Makes no X call. The value is only kept, so this reports 0.
int X11PointerSettings::SetWheelLines(int lines) {
    m_state.wheelLines = lines;
    return 0;
}

// As with the wheel lines, the value is only kept and 0 is reported.
int X11PointerSettings::SetDoubleClickTime(int milliseconds) {
    m_state.doubleClickMs = milliseconds;
    return 0;
}

}  // namespace warden
