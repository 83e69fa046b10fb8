#pragma once
// The program's own skin on the headless test host, with an owner window
// and helpers to answer a modal window from inside its loop.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/UiFixture.h"

namespace warden::test {

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        CResourceManager::GetInstance().Reset();
        ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
        ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lan_en.xml"));
        m_owner = std::make_unique<TestWindow>("XML_MAIN");
        ASSERT_NE(m_owner->Create(0, "owner", UI_WNDSTYLE_FRAME, 0, Rect{0, 0, 1000, 640}), 0u);
        m_host.Pump();
    }
    void TearDown() override {
        m_host.SetIdleHandler({});
        if (m_owner->GetHWND()) m_owner->DestroyWindow();
        m_host.Pump();
        CResourceManager::GetInstance().Reset();
    }

    // The open window of type `Window`, or null.
    template <typename Window>
    Window* FindOpen() {
        for (TestHost::Window* native : m_host.Windows()) {
            if (auto* window = dynamic_cast<Window*>(&native->client)) return window;
        }
        return nullptr;
    }
    // Lays `window` out and clicks the centre of its control `name`.
    bool ClickControl(WindowImplBase& window, const char* name) {
        RecordingPainter painter;
        m_host.Paint(window, painter);
        CControlUI* control = window.GetPaintManager().FindControl(name);
        if (control == nullptr || !control->IsVisible()) return false;
        const Rect& rc = control->GetPos();
        m_host.Click(window, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        return true;
    }
    // Runs `answer` once, from inside the next modal loop.
    void AnswerWith(std::function<void()> answer) {
        auto pending = std::make_shared<std::function<void()>>(std::move(answer));
        m_host.SetIdleHandler([pending] {
            if (!*pending) return;
            auto once = std::move(*pending);
            *pending = nullptr;
            once();
        });
    }

    TestHost m_host;
    std::unique_ptr<TestWindow> m_owner;
};

}  // namespace warden::test
