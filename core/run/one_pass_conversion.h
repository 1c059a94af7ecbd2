#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bridge_settings.h"
#include "byte_io.h"
#include "conversion_stats.h"
#include "handle_scan.h"
#include "pair_stream.h"
#include "section_passes.h"

namespace talvor {

// Most writers keep the header's $HANDSEED one above the highest handle. Where
// that is so, the conversion needs no pass to count before it writes: the new
// handles are numbered from the seed at once, every handle read is held against
// it, and the seed itself is written anew once the new handles are counted.
struct HandleGuess {
    std::uint64_t highest = 0;     // the seed less one; 0 where the header has none
    std::uint64_t newHandles = 0;  // what the seed is first written for

    // Room in 64 bits for the new handles and the seed above them.
    bool hasRoom() const { return HandlePlan{highest, newHandles + 1, {}}.hasRoom(); }
};

// What the pairs of `bytes` from where `reader` is start: entities, and those of a chosen kind.
struct EntitySample {
    std::size_t entities = 0, chosen = 0;
};
EntitySample sampleEntities(PairReader& reader, const BridgeSettings& settings, std::uint64_t bytes);
// How much of the entities a run looks at to tell what they are.
inline constexpr std::uint64_t kEntitySample = std::uint64_t{64} << 10;

// Reads the head of `source`, `size` bytes (0: not known), up to the ENTITIES
// section for the seed, and the section's first entities for whether any will
// be bridged; nullopt where the head is no whole one, for the usual passes to
// report. The caller rewinds `source`.
std::optional<HandleGuess> guessHandles(ByteSource& source, const BridgeSettings& settings, std::uint64_t size);

enum class OnePass {
    Written,     // the output is whole, `stats` set
    WriteAgain,  // the guess was wrong: `plan` holds the handles as they are, for the output to be written anew
    Usual,       // a fault or a doubt: the usual passes are to run from the start, and report what they find
};

// Writes anew the seed a pass wrote on a guess, now that `plan` holds the handles, as the usual passes write it.
bool writeSeedAnew(ByteSink& out, const SectionPasses::SeedWritten& seed, const HandlePlan& plan);

// The writing pass on `guess`, into a sink that can rewrite what it holds. `in` starts at the top.
OnePass convertInOnePass(PairReader& in, ByteSink& out, const BridgeSettings& settings, std::string_view fileName,
                         const HandleGuess& guess, HandlePlan& plan, ConversionStats& stats);

}  // namespace talvor
