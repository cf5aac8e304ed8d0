#pragma once

namespace pelorin::global {

/// Window widths (logical pixels) at which layouts switch; a width equal to a threshold counts
/// as reaching it.
class Breakpoints
{
public:
    static constexpr int tiny = 360;
    static constexpr int compact = 400;
    static constexpr int medium = 600;
    static constexpr int wide = 768;
    static constexpr int wider = 800;
    static constexpr int large = 900;

    /// True when width reaches threshold (width >= threshold).
    static constexpr bool isAtLeast(int width, int threshold) { return width >= threshold; }
    /// True for the wide account-screen layout (at least 768).
    static constexpr bool isWide(int width) { return isAtLeast(width, wide); }
};

} // namespace pelorin::global
