/*
 * Guesses the highest handle from the header's seed, converts in a single pass on that guess, then
 * checks it against the handles actually read. guessHandles reads only the head and a sample of
 * the entities. convertInOnePass numbers from the guess and, where it held, has writeSeedAnew
 * correct the seed already written. On any outcome but Written the caller's stats stay untouched
 * and the output is not to be used.
 */
#include "one_pass_conversion.h"

#include <algorithm>
#include <string>

#include "curve_kinds.h"
#include "group_pair.h"
#include "handle_tracker.h"
#include "number_text.h"
#include "section_passes.h"

namespace talvor {

EntitySample sampleEntities(PairReader& reader, const BridgeSettings& settings, std::uint64_t bytes) {
    const std::uint64_t end = reader.offset() + bytes;
    EntitySample sample;
    GroupPair pair;
    // The limit is checked before each pair, so the last one may run past it; a faulty pair just
    // ends the sample.
    while (reader.offset() < end && reader.next(pair) == PairReader::Status::Pair) {
        if (!parseSmallInteger(pair.code, pair.group) || pair.group != 0) continue;
        ++sample.entities;
        const std::optional<CurveKind> kind = curveKindNamed(pair.value);
        if (kind && settings.kinds.has(*kind)) ++sample.chosen;
    }
    return sample;
}

std::optional<HandleGuess> guessHandles(ByteSource& source, const BridgeSettings& settings, std::uint64_t size) {
    PairReader reader(source);
    GroupPair pair;
    bool sectionNameNext = false, inHeader = false, seedNext = false;
    std::optional<std::uint64_t> seed;
    while (reader.next(pair) == PairReader::Status::Pair && parseSmallInteger(pair.code, pair.group)) {
        std::uint64_t value = 0;
        // seedNext was set by the pair before, so only a group 5 directly after the seed's name
        // counts, and the first readable one is kept.
        if (seedNext && pair.group == 5 && !seed && parseHandle(pair.value, value) == HandleParse::Ok) seed = value;
        seedNext = inHeader && isHandleSeedName(pair);
        if (sectionNameNext) {
            if (pair.group == 2 && valueIs(pair.value, "ENTITIES")) {
                // A new handle for every so many bytes, as a drawing of LINEs each bridged once has.
                constexpr std::uint64_t kBytesForNewHandle = 160;
                const bool bridges = sampleEntities(reader, settings, kEntitySample).chosen > 0;
                // 16000 bytes guess 100 new handles; an unknown size of 0, or one below 160, still
                // guesses 1.
                const std::uint64_t newHandles = bridges ? std::max<std::uint64_t>(1, size / kBytesForNewHandle) : 0;
                // A seed of 200 hex gives 1FF as the highest; a seed of 0 stays 0 instead of
                // wrapping round.
                return HandleGuess{seed && *seed > 0 ? *seed - 1 : 0, newHandles};
            }
            inHeader = pair.group == 2 && valueIs(pair.value, "HEADER");
        }
        sectionNameNext = isSectionStart(pair);
        if (isSectionEnd(pair)) inHeader = false;
    }
    return std::nullopt;
}

bool writeSeedAnew(ByteSink& out, const SectionPasses::SeedWritten& seed, const HandlePlan& plan) {
    std::uint64_t value = 0;
    parseHandle(seed.input, value);
    char text[kNumberTextSize];
    // The usual passes keep the seed above the new handles only where there are any.
    const auto lastNew = plan.newHandles > 0 ? std::optional(plan.lastNewHandle()) : std::nullopt;
    const std::string_view due = handleSeedText(seed.input, value, lastNew, text);
    // When the guess already gave the right text, the sink is left alone.
    return due == seed.written || out.rewrite(seed.offset, seed.written.size(), due);
}

OnePass convertInOnePass(PairReader& in, ByteSink& out, const BridgeSettings& settings, std::string_view fileName,
                         const HandleGuess& guess, HandlePlan& plan, ConversionStats& stats) {
    if (!guess.hasRoom()) return OnePass::Usual;
    HandleTracker tracker;
    tracker.setCeiling(guess.highest);
    PairWriter writer(out);
    SectionPasses passes(in, &writer, settings, fileName);
    passes.setTracker(&tracker);
    passes.setLastHandle(guess.highest);
    // A provisional seed. If the final one has as many digits, the rewrite moves no other bytes.
    if (guess.newHandles > 0) passes.setHandleSeed(guess.highest + guess.newHandles);
    if (!passes.run()) return OnePass::Usual;
    plan.highest = tracker.highest();
    plan.newHandles = passes.lastHandle() - guess.highest;
    if (!plan.hasRoom()) return OnePass::Usual;
    const SectionPasses::SeedWritten& seed = passes.seedWritten();
    // With 1FF guessed but 1F0 the highest read, numbering began in the wrong place. SeedWritten
    // also holds only one offset, so a second seed could not be corrected.
    if (plan.highest != guess.highest || seed.seeds > 1) return OnePass::WriteAgain;
    if (seed.seeds == 1 && !writeSeedAnew(out, seed, plan)) return OnePass::Usual;
    stats = passes.stats();
    return OnePass::Written;
}

}  // namespace talvor
