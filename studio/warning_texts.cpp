#include "warning_texts.h"

#include <algorithm>
#include <limits>

namespace talvor {
namespace {

QString number(double value) { return QString::number(value, 'g', 6); }

QString byKind(const PerKind& counts) { return QString::fromStdString(perKind(counts)); }


}  // namespace

// Why the run could not measure an entity, in the window's language where the
// reason is one of the run's own; a reason made of the entity's numbers as it is.
int WarningTexts::pluralCount(std::uint64_t n) {
    return static_cast<int>(std::min<std::uint64_t>(n, std::numeric_limits<int>::max()));
}

QString WarningTexts::reasonText(const std::string& why) {
    static const char* const kReasons[] = {
        QT_TRANSLATE_NOOP("WarningTexts", "it has fewer than two vertices"),
        QT_TRANSLATE_NOOP("WarningTexts", "it is given by fit points only, which make no curve to follow"),
        QT_TRANSLATE_NOOP("WarningTexts", "it is too large to bridge"),
        QT_TRANSLATE_NOOP("WarningTexts", "its axis ratio is not above 0 and at most 1"),
        QT_TRANSLATE_NOOP("WarningTexts", "its extrusion has no direction"),
        QT_TRANSLATE_NOOP("WarningTexts", "its length cannot be measured"),
        QT_TRANSLATE_NOOP("WarningTexts", "its major axis has no length"),
        QT_TRANSLATE_NOOP("WarningTexts", "its radius is not above 0"),
        QT_TRANSLATE_NOOP("WarningTexts", "its vertices do not share one Z: it is no flat outline"),
        QT_TRANSLATE_NOOP("WarningTexts", "its weights are too small to compute with"),
    };
    for (const char* reason : kReasons) {
        if (why == reason) return tr(reason);
    }
    return QString::fromStdString(why);
}

QString WarningTexts::text(WarningKind kind, const ConversionStats& stats, const BridgeSettings& settings) {
    switch (kind) {
        case WarningKind::NoEntitiesSection:
            return stats.blocksBridged > 0 ? tr("The drawing has no ENTITIES section: it is saved as it is, its inserted blocks bridged.")
                                           : tr("The drawing has no ENTITIES section: it is saved as it is.");
        case WarningKind::KindsNotChosen:
            return tr("%1 not bridged: tick their kinds under Kinds.").arg(byKind(stats.leftAlone));
        case WarningKind::NoUnits:
            return tr("The drawing names no units: its lengths are taken as %1; say otherwise in the drawing's units box "
                      "on the status bar.")
                .arg(unitName(settings.unitsIfNone));
        case WarningKind::BelowThreshold:
            return tr("No entity reaches Threshold 1 (%1): the longest is %2 long. Lower the thresholds, or check the "
                      "drawing's units (%3).")
                .arg(number(settings.thresholds[0]), number(longestInGivenUnits(stats, settings)),
                     stats.units == kUnitsUnreadable ? tr("$INSUNITS is no number")
                     : stats.units < 0               ? tr("none given")
                                                     : unitName(stats.units));
        case WarningKind::NotMeasured:
            return tr("%1 not bridged: %2 (the first at line %3).")
                .arg(byKind(stats.refused), reasonText(stats.refusedWhy))
                .arg(stats.refusedAt);
        case WarningKind::BlocksLeft:
            if (stats.blocksLeft == 1) {
                return tr("Block %1 not bridged: its inserts scale it differently, or unevenly.")
                    .arg(QString::fromStdString(stats.blockLeft.first));
            }
            return tr("%1 blocks not bridged: their inserts scale them differently, or unevenly (the first, %2).")
                .arg(stats.blocksLeft)
                .arg(QString::fromStdString(stats.blockLeft.first));
        case WarningKind::BlocksUnbridged: {
            const BlockCuts::Unbridged blocks = stats.blockCuts.unbridged();
            const QString first = QString::fromStdString(blocks.first);
            if (blocks.count == 1) {
                return tr("Inserted block %1 holds cut geometry that is not bridged: tick Bridge blocks.").arg(first);
            }
            return tr("%1 inserted blocks hold cut geometry that is not bridged (the first, %2): tick Bridge blocks.")
                .arg(blocks.count)
                .arg(first);
        }
        case WarningKind::NothingBridged:
            if (stats.layersSkipped > 0) {
                return tr("Nothing was bridged: the drawing has none of the chosen Kinds in model space on the layers "
                          "chosen (%1 entities on layers left out by Layers or Excluded layers).")
                    .arg(stats.layersSkipped);
            }
            return tr("Nothing was bridged: the drawing has none of the chosen Kinds in model space.");
        case WarningKind::BridgedAlready: {
            const auto gaps = bridgedAlready(stats);
            return tr("The drawing looks bridged already: %1 gaps of width %2 found.")
                .arg(gaps ? gaps->count : 0)
                .arg(number(gaps ? gaps->width : 0));
        }
        case WarningKind::EditsUnmatched:
            return tr("%1 contours edited by hand match no contour of the drawing (it changed since): they are "
                      "bridged by the rule.")
                .arg(stats.unmatchedEdits.size());
        case WarningKind::OnSharedCuts:
            return tr("%n bridge(s) left out: on stretches another cut follows, where a gap would hold nothing.", "",
                      pluralCount(stats.bridgesOnSharedCuts));
        case WarningKind::PartsFall: {
            const PartFalls& f = stats.falls;
            QStringList reasons;
            if (f.tooShort > 0) reasons << tr("%1 too short for a bridge (Threshold 1)").arg(f.tooShort);
            if (f.atCorners > 0) reasons << tr("%1 whose bridges the Corner clearance left out").arg(f.atCorners);
            if (f.onShared > 0) reasons << tr("%1 whose bridges were left out on stretches cut twice").arg(f.onShared);
            if (f.byHand > 0) reasons << tr("%1 left without a gap by bridges placed by hand").arg(f.byHand);
            if (f.throughFalling > 0) reasons << tr("%1 held only by parts that fall themselves").arg(f.throughFalling);
            return tr("%n part(s) would fall free, no gap holding them to the sheet: %1.", "", pluralCount(f.total()))
                .arg(reasons.join(tr(", ")));
        }
        case WarningKind::OverQuarter:
            return tr("%n bridge(s) left out: with them the gaps would take more than a quarter of their contour.", "",
                      pluralCount(stats.bridgesOverQuarter));
        case WarningKind::PartsUnbridged:
            return tr("%n part(s) left without bridges by their size class (or larger than every class): free, as the "
                      "classes say.",
                      "", pluralCount(stats.partsUnbridged));
        case WarningKind::OpenUnbridged:
            return tr("%n open path(s) left without bridges: by part size, a path that bounds no part (an engraving, a "
                      "centre line) gets none.",
                      "", pluralCount(stats.openUnbridged));
        case WarningKind::AtCorners:
            return tr("%n bridge(s) left out: no place on their stretch keeps the Corner clearance (%1).", "",
                      pluralCount(stats.bridgesLeftOut))
                .arg(number(settings.cornerClearance));
        case WarningKind::UnitsSaid:
            return tr("The drawing names %1, but its lengths are taken as %2, as its plan says.")
                .arg(unitName(stats.units), unitName(settings.drawingUnits));
        case WarningKind::EditsUnused:
            return tr("%n contour(s) with bridges placed by hand are bridged by the rule: bridges by hand apply to "
                      "joined contours. Tick Join contours to use them; they stay in the plan.",
                      "", static_cast<int>(settings.handEdits->locked.size()));
        case WarningKind::PlanRepeats:
            return tr("The plan lists %n contour(s) twice: the later record of each is taken.", "",
                      pluralCount(settings.handEdits ? settings.handEdits->notices.size() : 0));
        case WarningKind::HandMerged:
            return tr("%n bridge(s) placed by hand overlap others: each is cut as one gap with them.", "",
                      pluralCount(stats.handBridgesMerged));
        case WarningKind::AllGap:
            return tr("%n contour(s) are left whole: their bridges placed by hand would cut all of them away. Remove "
                      "some of their bridges.",
                      "", pluralCount(stats.allGapContours.size()));
    }
    return {};
}

QString WarningTexts::unitName(int insunits) {
    switch (insunits) {
        case 1: return tr("inches");
        case 2: return tr("feet");
        case 4: return tr("millimetres");
        case 5: return tr("centimetres");
        case 6: return tr("metres");
        default: return QStringLiteral("$INSUNITS %1").arg(insunits);
    }
}

// Each edit by its place, so that a click finds where it was; a few hundred
// would bury the other warnings, so the list stops at a hundred.
void WarningTexts::addUnmatched(std::vector<Line>& out, Line summary, const std::vector<ContourIdentity>& edits) {
    constexpr std::size_t kListed = 100;
    const auto place = [](const ContourIdentity& edit) { return QPointF(edit.start.x, edit.start.y); };
    if (edits.size() > 1) {
        summary.at = place(edits.front());
        out.push_back(std::move(summary));
    }
    for (std::size_t k = 0; k < std::min(edits.size(), kListed); ++k) {
        const ContourIdentity& edit = edits[k];
        out.push_back({tr("The hand edit of a %1 contour on layer %2 at (%3, %4), %5 long, matches no contour of the "
                          "drawing: it is marked dashed in the view, and the rule bridges the drawing there.")
                           .arg(QLatin1String(kCurveKindNames[static_cast<std::size_t>(edit.kind)]),
                                QString::fromStdString(edit.layer), number(edit.start.x), number(edit.start.y),
                                number(edit.length)),
                       place(edit)});
    }
    if (edits.size() > kListed) {
        out.push_back({tr("… and %1 more hand edits that match no contour.").arg(edits.size() - kListed), std::nullopt});
    }
}

std::vector<WarningTexts::Line> WarningTexts::all(const std::vector<WarningKind>& kinds, const ConversionStats& stats,
                                                  const BridgeSettings& settings, const std::vector<Vec2>& freeEnds,
                                                  std::optional<Vec2> leftOut) {
    std::vector<Line> out;
    for (WarningKind kind : kinds) {
        Line line{text(kind, stats, settings), std::nullopt};
        if (kind == WarningKind::BelowThreshold && stats.longestCutStart) {
            line.at = QPointF(stats.longestCutStart->x, stats.longestCutStart->y);
        }
        if (kind == WarningKind::PartsFall && stats.falls.firstAt) {
            line.at = QPointF(stats.falls.firstAt->x, stats.falls.firstAt->y);
        }
        if ((kind == WarningKind::AtCorners || kind == WarningKind::OnSharedCuts) && leftOut) {
            line.at = QPointF(leftOut->x, leftOut->y);
        }
        if (kind == WarningKind::EditsUnmatched) {
            addUnmatched(out, std::move(line), stats.unmatchedEdits);
            continue;
        }
        out.push_back(std::move(line));
    }
    if (!freeEnds.empty()) {
        out.push_back({tr("%n free end(s) of open contours, where a contour did not join: marked orange in the view.",
                          "", pluralCount(freeEnds.size())),
                       QPointF(freeEnds.front().x, freeEnds.front().y)});
    }
    return out;
}

}  // namespace talvor
