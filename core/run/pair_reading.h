#pragma once

#include "section_passes.h"

namespace talvor {

// Called for every pair, in every part of the passes: inlined in each, and the
// failures, rare, kept out of its way.
inline bool SectionPasses::readPair(ErrorKind endsEarly) {
    if (out_ && out_->failed()) [[unlikely]]
        return failWriting();
    const PairReader::Status status = in_.next(pair_);
    if (status != PairReader::Status::Pair) [[unlikely]]
        return failReading(status, endsEarly);
    if (!parseSmallInteger(pair_.code, pair_.group)) [[unlikely]]
        return failCode();
    if (tracker_ && !tracker_->see(pair_)) [[unlikely]]
        return fail(ErrorKind::HandleTooLarge, std::string(pair_.value));
    return true;
}

}  // namespace talvor
