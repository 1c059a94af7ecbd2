#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>
#include <QStringList>

#include "bridge_settings.h"
#include "conversion_stats.h"
#include "run_warnings.h"

namespace talvor {

// The run's warnings in the window's language, naming the window's own controls.
class WarningTexts {
    Q_DECLARE_TR_FUNCTIONS(WarningTexts)
public:
    static QString text(WarningKind kind, const ConversionStats& stats, const BridgeSettings& settings);
    static QString reasonText(const std::string& why);
    // A count for tr()'s plural forms, which take an int: past its range, many all the same.
    static int pluralCount(std::uint64_t n);
    // A unit of the DXF table by its $INSUNITS code, in words.
    static QString unitName(int insunits);
    // Every warning of a plan, and the open contours' free ends, which only the
    // view shows; each with the place it points at, where it points at one.
    struct Line {
        QString text;
        std::optional<QPointF> at;
    };
    // `leftOut`: where the first bridge left out by a rule would have been.
    static std::vector<Line> all(const std::vector<WarningKind>& kinds, const ConversionStats& stats,
                                 const BridgeSettings& settings, const std::vector<Vec2>& freeEnds,
                                 std::optional<Vec2> leftOut = std::nullopt);

private:
    static void addUnmatched(std::vector<Line>& out, Line summary, const std::vector<ContourIdentity>& edits);
};

}  // namespace talvor
