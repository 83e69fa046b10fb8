#pragma once
// A test's hands on an X server: finds a window by its title, clicks and
// types with XTest, and reads the screen. Xlib stays inside the source file
// (its macros clash with GoogleTest's and Qt's names).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace warden::test {

class XTestDriver {
public:
    struct Place {
        int left;  // root coordinates of the window's (0, 0)
        int top;
        int width;
        int height;
    };

    // Connects to `display` (":N").
    explicit XTestDriver(const std::string& display);
    ~XTestDriver();
    XTestDriver(const XTestDriver&) = delete;
    XTestDriver& operator=(const XTestDriver&) = delete;

    bool Connected() const { return m_display != nullptr; }
    // The viewable window titled `title` (searched from the root down).
    std::optional<Place> FindWindow(const std::string& title) const;
    // Button 1 pressed and released at root coordinates.
    void Click(int x, int y) const;
    // Presses and releases the key of each X keysym name ("5", "Tab"),
    // holding `modifier` (a keysym name, e.g. "Control_L") when given.
    void Type(const std::vector<std::string>& keys, const std::string& modifier = {}) const;
    // The whole screen as 0xAARRGGBB pixels, row by row; false when it
    // cannot be read.
    bool ReadScreen(std::vector<uint32_t>& pixels, int& width, int& height) const;

private:
    void* m_display = nullptr;  // Display*
};

}  // namespace warden::test
