#include "conversion_error.h"

namespace talvor {

std::string_view describe(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::CannotOpenInput: return "cannot open the input file";
        case ErrorKind::CannotReadInput: return "cannot read the input file";
        case ErrorKind::CannotCreateOutput: return "cannot create the output file";
        case ErrorKind::CannotWriteOutput: return "cannot write the output file";
        case ErrorKind::SameFile: return "the output is the input file itself";
        case ErrorKind::BinaryDxf: return "this is a binary DXF file; only text DXF can be converted";
        case ErrorKind::NotTextDxf: return "not a text DXF file";
        case ErrorKind::LineTooLong: return "line too long";
        case ErrorKind::BadGroupCode: return "group code is not a number";
        case ErrorKind::EntityTooLarge: return "an entity is too large";
        case ErrorKind::NoEntitiesSection: return "the input ends before an ENTITIES section";
        case ErrorKind::NoEntitiesEnd: return "the input ends inside the ENTITIES section (no ENDSEC)";
        case ErrorKind::NoEndOfFile: return "the input ends without the end-of-file marker (0/EOF)";
        case ErrorKind::BadCoordinate: return "a LINE coordinate is not a number";
        case ErrorKind::BadCurveNumber: return "a number of the entity's geometry is not a number";
        case ErrorKind::CoordinateOverflow: return "a LINE is too long to compute (coordinates out of range)";
        case ErrorKind::HandleTooLarge: return "a handle is too large";
        case ErrorKind::BadPlan: return "the bridge plan does not fit the drawing";
        case ErrorKind::UnusableFile: return "cannot use the file";
        case ErrorKind::GapTooNarrow: return "the bridges are narrower than the drawing's coordinates resolve";
        case ErrorKind::PartsFall: return "nothing was written (--fail-on-fall)";
        case ErrorKind::Cancelled: return "the conversion was cancelled";
    }
    return "conversion failed";
}

std::string ConversionError::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    out += describe(kind);
    if (!detail.empty()) out += ": " + detail;
    return out;
}

}  // namespace talvor
