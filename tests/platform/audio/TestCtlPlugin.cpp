// A test-only ALSA control plugin: a USB headset's mixer controls, named as
// snd-usb-audio names them, kept in memory. Loaded by alsa-lib itself from a
// test's private configuration (ctl_type.wardentest.lib), so the backend
// under test goes through alsa-lib's real mixer and decibel code.
//   layout "sidetone": stereo "Mic Capture Volume" (0..100, -10..0 dB),
//                      "Mic Capture Switch", "Sidetone Playback Volume"
//                      (0..31, -31..0 dB, the lowest step mutes) and switch
//   layout "headset":  "Headset Capture Volume" (0..100, -10..0 dB) and
//                      switch; no side-tone
//   layout "nodb":     "Mic Capture Volume" (0..100) without decibel data,
//                      "Mic Capture Switch"
// The test reads and unplugs it through the C functions at the end.

#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One mixer element of the fake card; `values` has room for two channels, but only the first
// `channels` entries are read or written, so one-channel controls ignore the second slot.
struct Control {
    std::string name;
    bool boolean;
    int channels;
    long minimum;
    long maximum;
    // Decibel value of the raw `minimum` step; with decibelStep it becomes the DB_SCALE record
    // that Tlv returns, e.g. -1000 and 10 over 0..100 span -10.00..0.00 dB.
    int decibelMinimum;  // 1/100 dB
    int decibelStep;     // 1/100 dB; 0: no decibel data
    // Sets the mute bit in the DB_SCALE record, so alsa-lib reads the lowest raw step as muted
    // rather than as decibelMinimum.
    bool lowestMutes;
    std::array<long, 2> values;
};

// Per-open state handed to alsa-lib as private_data; `ext` lives here because snd_ctl_ext_create
// keeps using it until Close deletes the Card.
struct Card {
    snd_ctl_ext_t ext{};
    // Points at the shared g_controls, so every open handle and warden_test_ctl_value see the same
    // values.
    std::vector<Control>* controls = nullptr;
};

// Replaced by a fresh Layout on each successful open, so a reopen resets every control to its
// layout's starting values.
std::vector<Control> g_controls;
// Set through warden_test_ctl_set_gone; read and write calls, event reads and new opens all check
// it and return -ENODEV.
bool g_gone = false;

// Any layout other than "sidetone" or "headset" gets the "nodb" controls, whose zero decibelStep
// means no TLV access and no decibel data.
std::vector<Control> Layout(const std::string& layout) {
    if (layout == "sidetone") {
        return {{"Mic Capture Volume", false, 2, 0, 100, -1000, 10, false, {80, 80}},
                {"Mic Capture Switch", true, 1, 0, 1, 0, 0, false, {1, 0}},
                {"Sidetone Playback Volume", false, 1, 0, 31, -3100, 100, true, {0, 0}},
                {"Sidetone Playback Switch", true, 1, 0, 1, 0, 0, false, {1, 0}}};
    }
    if (layout == "headset") {
        return {{"Headset Capture Volume", false, 1, 0, 100, -1000, 10, false, {50, 0}},
                {"Headset Capture Switch", true, 1, 0, 1, 0, 0, false, {1, 0}}};
    }
    return {{"Mic Capture Volume", false, 1, 0, 100, 0, 0, false, {50, 0}},
            {"Mic Capture Switch", true, 1, 0, 1, 0, 0, false, {1, 0}}};
}

// Keys are plain indexes into the control list, as Find hands them out; an out-of-range key yields
// null and the caller fails.
Control* ControlOf(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key) {
    auto& controls = *static_cast<Card*>(ext->private_data)->controls;
    return key < controls.size() ? &controls[key] : nullptr;
}

// Called by alsa-lib when the handle closes; frees only the Card, while g_controls stays for the
// test to read.
void Close(snd_ctl_ext_t* ext) {
    delete static_cast<Card*>(ext->private_data);
}

int Count(snd_ctl_ext_t* ext) {
    return static_cast<int>(static_cast<Card*>(ext->private_data)->controls->size());
}

// alsa-lib lists elements by offset 0..Count()-1; each is a mixer-interface element found by name
// alone.
int List(snd_ctl_ext_t* ext, unsigned int offset, snd_ctl_elem_id_t* id) {
    const Control* control = ControlOf(ext, offset);
    if (control == nullptr) return -EINVAL;
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, control->name.c_str());
    return 0;
}

// Matches on the name only, ignoring interface and index, and returns the list index as the key.
snd_ctl_ext_key_t Find(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id) {
    const auto& controls = *static_cast<Card*>(ext->private_data)->controls;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name == snd_ctl_elem_id_get_name(id)) return i;
    }
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

// TLV access bits are set only when decibel data exists, so for "nodb" alsa-lib finds no decibel
// range.
int Attribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned int* access,
              unsigned int* count) {
    const Control* control = ControlOf(ext, key);
    if (control == nullptr) return -EINVAL;
    *type = control->boolean ? SND_CTL_ELEM_TYPE_BOOLEAN : SND_CTL_ELEM_TYPE_INTEGER;
    *access = SND_CTL_EXT_ACCESS_READWRITE;
    if (control->decibelStep != 0)
        *access |= SND_CTL_EXT_ACCESS_TLV_READ | SND_CTL_EXT_ACCESS_TLV_CALLBACK;
    *count = static_cast<unsigned int>(control->channels);
    return 0;
}

// Every integer control moves in raw steps of 1 between its minimum and maximum.
int IntegerInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* minimum, long* maximum,
                long* step) {
    const Control* control = ControlOf(ext, key);
    if (control == nullptr) return -EINVAL;
    *minimum = control->minimum;
    *maximum = control->maximum;
    *step = 1;
    return 0;
}

int ReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* values) {
    const Control* control = ControlOf(ext, key);
    // The unplugged check comes before the key check, so even an unknown key reports -ENODEV while
    // gone.
    if (g_gone) return -ENODEV;
    if (control == nullptr) return -EINVAL;
    for (int i = 0; i < control->channels; ++i) values[i] = control->values[i];
    return 0;
}

// Checks each channel against the range before storing it and returns 1 if any channel changed or
// 0 if none did.
int WriteInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* values) {
    Control* control = ControlOf(ext, key);
    if (g_gone) return -ENODEV;
    if (control == nullptr) return -EINVAL;
    bool changed = false;
    for (int i = 0; i < control->channels; ++i) {
        if (values[i] < control->minimum || values[i] > control->maximum) return -EINVAL;
        changed |= control->values[i] != values[i];
        control->values[i] = values[i];
    }
    return changed ? 1 : 0;
}

// There are no events to subscribe to, so nothing is recorded.
void Subscribe(snd_ctl_ext_t*, int) {}

// -EAGAIN tells a non-blocking reader that no event is waiting; after unplugging it becomes
// -ENODEV.
int ReadEvent(snd_ctl_ext_t*, snd_ctl_elem_id_t*, unsigned int*) {
    return g_gone ? -ENODEV : -EAGAIN;
}

// Only operation 0, the read, is served; `size` is in bytes, so the four-word record needs 16 of
// them.
int Tlv(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int operation, unsigned int, unsigned int* tlv,
        unsigned int size) {
    const Control* control = ControlOf(ext, key);
    if (control == nullptr || operation != 0 || control->decibelStep == 0) return -ENXIO;
    if (size < 4 * sizeof(unsigned int)) return -ENOMEM;
    tlv[0] = SND_CTL_TLVT_DB_SCALE;
    // The length word counts the bytes of the payload: the minimum word and the step word.
    tlv[1] = 2 * sizeof(unsigned int);
    tlv[2] = static_cast<unsigned int>(control->decibelMinimum);
    // Sidetone example: step 100 with the 0x10000 mute bit, while tlv[2] carries -3100 as its
    // unsigned bit pattern.
    tlv[3] =
        static_cast<unsigned int>(control->decibelStep) | (control->lowestMutes ? 0x10000u : 0u);
    return 0;
}

// One shared table built at load time; the TLV callback is set per handle through ext.tlv.c.
snd_ctl_ext_callback_t g_callbacks = [] {
    snd_ctl_ext_callback_t callbacks{};
    callbacks.close = Close;
    callbacks.elem_count = Count;
    callbacks.elem_list = List;
    callbacks.find_elem = Find;
    callbacks.get_attribute = Attribute;
    callbacks.get_integer_info = IntegerInfo;
    callbacks.read_integer = ReadInteger;
    callbacks.write_integer = WriteInteger;
    callbacks.subscribe_events = Subscribe;
    callbacks.read_event = ReadEvent;
    return callbacks;
}();

}  // namespace

extern "C" {

// Reads `layout` from the ctl.headset entry, defaulting to "sidetone"; entries with other ids are
// ignored.
SND_CTL_PLUGIN_DEFINE_FUNC(wardentest) {
    (void)root;
    std::string layout = "sidetone";
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* node = snd_config_iterator_entry(i);
        const char* id = nullptr;
        const char* value = nullptr;
        if (snd_config_get_id(node, &id) < 0) continue;
        if (std::strcmp(id, "layout") == 0 && snd_config_get_string(node, &value) >= 0)
            layout = value;
    }
    // Refusing the open while unplugged makes a backend's reopen fail as it would for a removed
    // card.
    if (g_gone) return -ENODEV;
    g_controls = Layout(layout);
    auto* card = new Card;
    card->controls = &g_controls;
    snd_ctl_ext_t& ext = card->ext;
    ext.version = SND_CTL_EXT_VERSION;
    ext.card_idx = 0;
    // `ext` was value-initialised, so copying at most size-1 bytes leaves a terminating zero in
    // each name field.
    std::strncpy(ext.id, "Headset", sizeof ext.id - 1);
    std::strncpy(ext.driver, "USB-Audio", sizeof ext.driver - 1);
    std::strncpy(ext.name, "Test Headset", sizeof ext.name - 1);
    std::strncpy(ext.longname, "Test Headset", sizeof ext.longname - 1);
    std::strncpy(ext.mixername, "USB Mixer", sizeof ext.mixername - 1);
    // There is no descriptor to poll, which matches ReadEvent never reporting an event.
    ext.poll_fd = -1;
    ext.callback = &g_callbacks;
    ext.private_data = card;
    ext.tlv.c = Tlv;
    // On failure alsa-lib never calls Close, so the Card is freed here.
    const int error = snd_ctl_ext_create(&ext, name, mode);
    if (error < 0) {
        delete card;
        return error;
    }
    *handlep = ext.handle;
    return 0;
}
SND_CTL_PLUGIN_SYMBOL(wardentest)

// The value of channel `channel` of control `name`; -1 when there is none.
long warden_test_ctl_value(const char* name, int channel) {
    // A channel at or past the control's count, or an unknown name, falls through to -1.
    for (const Control& control : g_controls) {
        if (control.name == name && channel < control.channels) return control.values[channel];
    }
    return -1;
}

// Unplugged: every call and every new open fail with -ENODEV.
void warden_test_ctl_set_gone(int gone) {
    // Any nonzero argument counts as unplugged.
    g_gone = gone != 0;
}

}  // extern "C"
