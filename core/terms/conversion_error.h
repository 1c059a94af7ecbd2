#pragma once

#include <cstdint>
#include <string>

namespace talvor {

enum class ErrorKind {
    CannotOpenInput,
    CannotReadInput,
    CannotCreateOutput,
    CannotWriteOutput,
    SameFile,
    BinaryDxf,
    NotTextDxf,
    LineTooLong,
    BadGroupCode,
    EntityTooLarge,
    NoEntitiesSection,
    NoEntitiesEnd,
    NoEndOfFile,
    BadCoordinate,
    BadCurveNumber,
    CoordinateOverflow,
    HandleTooLarge,
    BadPlan,    // a bridge plan's edits do not fit the drawing
    UnusableFile,  // a plan or preset that is no JSON of its format and version
    GapTooNarrow,  // a gap the drawing's coordinates cannot hold apart
    PartsFall,     // a part would fall free, and the run was told to fail then
    Cancelled,  // its user stopped it
};

// A failed conversion: what went wrong, in which file and at which line
// (1-based; 0 when the fault belongs to the file as a whole).
struct ConversionError {
    ErrorKind kind;
    std::string file;
    std::uint64_t line = 0;
    std::string detail;  // the offending text or the system's reason

    // "file:line: message", the form compilers use, so editors can jump to it.
    std::string text() const;
};

// The English description of one kind, without place or detail.
std::string_view describe(ErrorKind kind);

}  // namespace talvor
