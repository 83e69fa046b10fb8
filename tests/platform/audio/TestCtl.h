#pragma once
// The test-only control plugin (TestCtlPlugin.cpp) as a test opens it: the
// plugin loaded to read and unplug its controls, and a private ALSA
// configuration naming it, from which snd_ctl_open_lconf opens "headset".
// Needs WARDEN_TEST_CTL_PLUGIN, the plugin's path.

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace warden::test {

class TestCtl {
public:
    TestCtl() = default;
    ~TestCtl() {
        if (m_config) snd_config_delete(m_config);
        if (m_setGone) m_setGone(0);
        if (m_plugin) dlclose(m_plugin);
    }
    TestCtl(const TestCtl&) = delete;
    TestCtl& operator=(const TestCtl&) = delete;

    // Loads the plugin and a configuration for `layout` ("sidetone",
    // "headset", "nodb"); the controls start plugged in.
    void Load(const std::string& layout) {
        m_plugin = dlopen(WARDEN_TEST_CTL_PLUGIN, RTLD_NOW);
        ASSERT_NE(m_plugin, nullptr) << dlerror();
        m_value =
            reinterpret_cast<long (*)(const char*, int)>(dlsym(m_plugin, "warden_test_ctl_value"));
        m_setGone = reinterpret_cast<void (*)(int)>(dlsym(m_plugin, "warden_test_ctl_set_gone"));
        ASSERT_TRUE(m_value && m_setGone);
        m_setGone(0);
        const std::string text = "ctl_type.wardentest { lib \"" WARDEN_TEST_CTL_PLUGIN
                                 "\" }\nctl.headset { type wardentest layout \"" +
                                 layout + "\" }\n";
        snd_input_t* input = nullptr;
        ASSERT_EQ(snd_config_top(&m_config), 0);
        ASSERT_EQ(snd_input_buffer_open(&input, text.c_str(), static_cast<ssize_t>(text.size())),
                  0);
        ASSERT_EQ(snd_config_load(m_config, input), 0);
        snd_input_close(input);
    }
    // Opens the plugin's controls (non-blocking), as a backend's opener.
    int Open(snd_ctl_t** ctl) const {
        return snd_ctl_open_lconf(ctl, "headset", SND_CTL_NONBLOCK, m_config);
    }
    // Channel `channel` of control `name` as the plugin holds it.
    long Value(const char* name, int channel) const { return m_value(name, channel); }
    // 1: every call fails as for an unplugged card (-ENODEV); 0: back.
    void SetGone(int gone) const { m_setGone(gone); }

private:
    snd_config_t* m_config = nullptr;
    void* m_plugin = nullptr;
    long (*m_value)(const char*, int) = nullptr;
    void (*m_setGone)(int) = nullptr;
};

}  // namespace warden::test
