#include "failure_message.h"

#include <QCoreApplication>

namespace talvor {
namespace {

// The context of these texts in the translations.
struct FailureMessage {
    // Gives this plain struct a static tr() with its own context, without making it a QObject.
    Q_DECLARE_TR_FUNCTIONS(FailureMessage)
};

QString reason(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::CannotOpenInput: return FailureMessage::tr("The drawing cannot be opened.");
        case ErrorKind::CannotReadInput: return FailureMessage::tr("The drawing cannot be read.");
        case ErrorKind::CannotCreateOutput: return FailureMessage::tr("The output file cannot be created.");
        case ErrorKind::CannotWriteOutput: return FailureMessage::tr("The output file cannot be written.");
        case ErrorKind::SameFile: return FailureMessage::tr("The output would replace the drawing itself.");
        case ErrorKind::BinaryDxf: return FailureMessage::tr("This is a binary DXF file; only text DXF can be converted.");
        case ErrorKind::NotTextDxf: return FailureMessage::tr("This is not a text DXF file.");
        case ErrorKind::LineTooLong: return FailureMessage::tr("A line is too long.");
        case ErrorKind::BadGroupCode: return FailureMessage::tr("A group code is not a number.");
        case ErrorKind::EntityTooLarge: return FailureMessage::tr("An entity is too large.");
        case ErrorKind::NoEntitiesSection: return FailureMessage::tr("The drawing ends before an ENTITIES section.");
        case ErrorKind::NoEntitiesEnd: return FailureMessage::tr("The drawing ends inside the ENTITIES section (no ENDSEC).");
        case ErrorKind::NoEndOfFile: return FailureMessage::tr("The drawing ends without the end-of-file marker (0/EOF).");
        case ErrorKind::BadCoordinate: return FailureMessage::tr("A LINE coordinate is not a number.");
        case ErrorKind::BadCurveNumber: return FailureMessage::tr("A number of the entity's geometry is not a number.");
        case ErrorKind::CoordinateOverflow: return FailureMessage::tr("A LINE is too long to compute (coordinates out of range).");
        case ErrorKind::HandleTooLarge: return FailureMessage::tr("A handle is too large.");
        case ErrorKind::BadPlan: return FailureMessage::tr("The bridge plan does not fit the drawing.");
        case ErrorKind::UnusableFile: return FailureMessage::tr("The file cannot be used.");
        case ErrorKind::GapTooNarrow:
            return FailureMessage::tr("The bridges are narrower than the drawing's coordinates resolve: widen Bridge width, or check the drawing's units.");
        case ErrorKind::PartsFall: return FailureMessage::tr("A part would fall free of the sheet.");
        case ErrorKind::Cancelled: return FailureMessage::tr("The conversion was cancelled.");
    }
    return FailureMessage::tr("The conversion failed.");
}

}  // namespace

QString failureMessage(const ConversionError& error) {
    // Each arg() works on its own short template before the parts are joined, so a "%1" inside a
    // file name is not replaced by a later value.
    QString text = FailureMessage::tr("File: %1").arg(QString::fromStdString(error.file));
    // A line number of 0 or less means no line is known, and the row is left out.
    if (error.line > 0) text += QLatin1Char('\n') + FailureMessage::tr("Line: %1").arg(error.line);
    text += QLatin1Char('\n') + FailureMessage::tr("Reason: %1").arg(reason(error.kind));
    if (!error.detail.empty()) text += QStringLiteral("\n(") + QString::fromStdString(error.detail) + QLatin1Char(')');
    return text;
}

}  // namespace talvor
