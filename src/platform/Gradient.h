#pragma once
// A linear colour gradient: stops with locations from 0 to 1, kept in
// ascending order of location, and the colour space colours blend in.

#include "platform/Color.h"

#include <QMetaType>
#include <QString>
#include <vector>

namespace lk {

class Gradient {
public:
    struct Stop {
        double location = 0;
        Color color;
        bool operator==(const Stop&) const = default;
    };

    Gradient() = default;
    // Stops take their places by location, whatever order they come in (stable for equal locations).
    explicit Gradient(std::vector<Stop> stops, QString colorSpace = QStringLiteral("genericRGB"));

    int numberOfColorStops() const { return int(m_stops.size()); }
    const Stop& stopAtIndex(int i) const { return m_stops.at(size_t(i)); }
    const std::vector<Stop>& stops() const { return m_stops; }
    const QString& colorSpace() const { return m_colorSpace; }

    // The colour shown at t; before the first and after the last stop the end colours continue.
    Color interpolatedColorAtLocation(double t) const;

    // Opaque when no stop has an alpha below 1.0 (a gradient without stops included).
    bool isOpaque() const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<Stop> m_stops;
    QString m_colorSpace = QStringLiteral("genericRGB");
};

} // namespace lk

Q_DECLARE_METATYPE(lk::Gradient)
