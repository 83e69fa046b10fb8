#pragma once
// What a window painted under its live previews, kept between frames. A
// preview's area is painted again at the display's pace, and every frame
// draws the same backgrounds, panels and device picture before the first
// light whose colour changed. The memo compares each area's draw calls with
// the previous frame's, holds them back while they are the same, and where
// the first call differs puts back the pixels those calls made last time
// instead of drawing them again. Painting an area must cover all of it (a
// window paints its background first), so the pixels after the same calls
// are the same. UI thread.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

namespace warden {

class QtPaintMemo {
public:
    // Areas remembered at most; the least recently painted goes first.
    static constexpr size_t kMaxAreas = 8;

    // Forgets every area (the window's pixels were made anew).
    void Clear() { m_areas.clear(); }

    // Starts painting `area` (logical pixels) of `buffer`, which stays
    // alive and painted on until End.
    void Begin(QImage& buffer, const QRect& area);
    // A draw call with the fingerprint `print` (of the call and all it
    // draws with). Returns true when the memo took it: it is held back, or
    // the pixels it makes were put back. False: the caller draws it now,
    // after any held-back calls were drawn (`replayed` then true).
    bool Take(uint64_t print, std::function<void()> draw, bool& replayed);
    // Ends the area: calls still held back are drawn.
    void End();
    // Draw calls whose pixels were put back instead of drawn, so far.
    uint64_t CallsSaved() const { return m_saved; }

private:
    struct Area {
        QRect rect;
        // Running fingerprints of the last frame's calls.
        std::vector<uint64_t> prints;
        // The pixels after the first `cut` calls (none when cut is 0).
        size_t cut = 0;
        QImage pixels;
    };

    void Replay();
    void Keep(size_t calls);
    // False (and the kept pixels dropped) when they no longer fit.
    bool PutBack();

    std::list<Area> m_areas;  // most recently painted first
    QImage* m_buffer = nullptr;
    Area* m_area = nullptr;
    std::vector<uint64_t> m_prints;
    std::vector<std::function<void()>> m_held;
    uint64_t m_running = 0;
    bool m_matching = false;
    uint64_t m_saved = 0;
};

}  // namespace warden
