#pragma once

#include <cstdint>

#include "bridge_gaps.h"
#include "curve_shape.h"
#include "entity_record.h"
#include "pair_stream.h"

namespace talvor {

// Writes the pieces of a bridged curve, each an entity of its source's kind (a
// CIRCLE's are ARCs), keeping every group of its source but its geometry; the
// first piece keeps the source's handle, reactors and dictionary. Every other
// entity written that has a handle takes lastHandle + 1 and raises lastHandle.
// Returns the number of pieces.
std::size_t writeCurvePieces(PairWriter& out, const EntityRecord& record, CurveKind kind, const CurveShape& shape,
                      const GapPlan& plan, std::uint64_t& lastHandle);

// What writeCurvePieces would do to lastHandle and return, without writing: the
// pieces of a bridged curve are its plan's, a closed spline's over its seam two.
std::size_t countCurvePieces(const EntityRecord& record, const CurveShape& shape, const GapPlan& plan,
                             std::uint64_t& lastHandle);

}  // namespace talvor
