/*
 * Sorts the stops once at construction, so that a colour lookup can scan neighbouring pairs and
 * blend within the first one reaching t.
 */
#include "platform/Gradient.h"

#include <algorithm>

namespace lk {

Gradient::Gradient(std::vector<Stop> stops, QString colorSpace)
    : m_stops(std::move(stops))
    , m_colorSpace(std::move(colorSpace))
{
    // Stops sharing a location keep their given order, which decides the colour on each side of a
    // hard edge.
    std::stable_sort(m_stops.begin(), m_stops.end(),
                     [](const Stop& a, const Stop& b) { return a.location < b.location; });
}

Color Gradient::interpolatedColorAtLocation(double t) const
{
    if (m_stops.empty())
        return Color::clear();
    if (t <= m_stops.front().location)
        return m_stops.front().color;
    if (t >= m_stops.back().location)
        return m_stops.back().color;
    for (size_t i = 1; i < m_stops.size(); ++i) {
        const Stop& a = m_stops[i - 1];
        const Stop& b = m_stops[i];
        // With stops at 0, 0.5, 0.5 and 1, t = 0.5 ends at the first pair with f = 1: the earlier
        // equal stop wins.
        if (t <= b.location) {
            const double span = b.location - a.location;
            const double f = span > 0 ? (t - a.location) / span : 1.0;
            return Color{a.color.red + (b.color.red - a.color.red) * f,
                         a.color.green + (b.color.green - a.color.green) * f,
                         a.color.blue + (b.color.blue - a.color.blue) * f,
                         a.color.alpha + (b.color.alpha - a.color.alpha) * f};
        }
    }
    // A NaN t fails every comparison above and lands here.
    return m_stops.back().color;
}

bool Gradient::isOpaque() const
{
    // Blended alpha stays between its two stops' alphas, so checking the stops is enough.
    return std::none_of(m_stops.begin(), m_stops.end(), [](const Stop& s) { return s.color.alpha < 1.0; });
}

} // namespace lk
