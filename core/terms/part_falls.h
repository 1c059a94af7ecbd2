#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "saturating_count.h"
#include "vec.h"

namespace talvor {

// Why a part would fall free, as the report names it.
enum class FallReason : std::uint8_t { TooShort, AtCorners, OnShared, ByHand, ThroughFalling };
inline constexpr const char* kFallReasonNames[] = {"too-short", "corner-clearance", "cut-twice", "by-hand",
                                                   "joined-to-falling"};

// The parts a run's gaps would leave without a hold on the sheet: closed
// contours (and closed curves alone) that kept no gap, counted on the sheet (a
// block's as often as it is placed), by why.
struct PartFalls {
    std::uint64_t tooShort = 0;   // shorter than threshold 1 (or the minimum length)
    std::uint64_t atCorners = 0;  // the rule's bridges all left out by the corner clearance
    std::uint64_t onShared = 0;   // the rule's bridges all left out on stretches cut twice
    std::uint64_t byHand = 0;     // left without a gap by the bridges placed by hand
    std::uint64_t throughFalling = 0;  // its gaps join it only to parts that fall themselves
    // The first of them as the drawing holds them: where it starts, on which layer.
    std::optional<Vec2> firstAt;
    std::string firstLayer;

    std::uint64_t& of(FallReason reason) {
        switch (reason) {
            case FallReason::TooShort: return tooShort;
            case FallReason::AtCorners: return atCorners;
            case FallReason::OnShared: return onShared;
            case FallReason::ByHand: return byHand;
            case FallReason::ThroughFalling: return throughFalling;
        }
        return tooShort;
    }
    std::uint64_t total() const {
        return saturatingSum(saturatingSum(saturatingSum(tooShort, atCorners), saturatingSum(onShared, byHand)),
                             throughFalling);
    }
    void add(const PartFalls& other) {
        tooShort = saturatingSum(tooShort, other.tooShort);
        atCorners = saturatingSum(atCorners, other.atCorners);
        onShared = saturatingSum(onShared, other.onShared);
        byHand = saturatingSum(byHand, other.byHand);
        throughFalling = saturatingSum(throughFalling, other.throughFalling);
        if (!firstAt && other.firstAt) {
            firstAt = other.firstAt;
            firstLayer = other.firstLayer;
        }
    }
};

}  // namespace talvor
