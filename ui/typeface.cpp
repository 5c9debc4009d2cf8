/*
 * Turns a point size into device pixels and takes the bitmap face only when a strike fits.
 */
#include "ui/typeface.h"

#include <array>
#include <cmath>

namespace ringvaka::ui {

std::span<const Strike> classic_strikes() {
    static constexpr std::array kStrikes{Strike{11, 13}, Strike{13, 16}, Strike{16, 20}};
    return kStrikes;
}

double asked_pixels(double points, double dpi, double ratio) { return points * dpi / 72.0 * ratio; }

Face window_face(std::span<const Strike> strikes, double points, double dpi, double ratio) {
    const double asked = asked_pixels(points, dpi, ratio);
    // The limit is strict: 8.25 pt at 96 dpi, ratio 1.5, asks 16.5 pixels, so 16 fails.
    for (const Strike& s : strikes)
        if (std::abs(asked - s.pixels) < 0.5) return Face::Classic;
    return Face::Scalable;
}

}  // namespace ringvaka::ui
