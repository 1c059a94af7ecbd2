#include "one_pass_conversion.h"

#include <limits>
#include <string>

#include "group_pair.h"
#include "handle_tracker.h"
#include "number_text.h"
#include "section_passes.h"

namespace talvor {

std::optional<HandleGuess> guessHandles(ByteSource& source) {
    PairReader reader(source);
    GroupPair pair;
    bool sectionNameNext = false, inHeader = false, seedNext = false;
    std::optional<std::uint64_t> seed;
    while (reader.next(pair) == PairReader::Status::Pair && parseSmallInteger(pair.code, pair.group)) {
        std::uint64_t value = 0;
        if (seedNext && pair.group == 5 && !seed && parseHandle(pair.value, value) == HandleParse::Ok) seed = value;
        seedNext = inHeader && isHandleSeedName(pair);
        if (sectionNameNext) {
            if (pair.group == 2 && valueIs(pair.value, "ENTITIES")) {
                return HandleGuess{seed && *seed > 0 ? *seed - 1 : 0};
            }
            inHeader = pair.group == 2 && valueIs(pair.value, "HEADER");
        }
        sectionNameNext = isSectionStart(pair);
        if (isSectionEnd(pair)) inHeader = false;
    }
    return std::nullopt;
}

namespace {

// The seed as the usual passes write it, knowing the new handles before.
bool rewriteSeed(ByteSink& out, const SectionPasses::SeedWritten& seed, const HandlePlan& plan) {
    std::uint64_t value = 0;
    parseHandle(seed.input, value);
    if (plan.newHandles == 0 || value > plan.lastNewHandle()) return out.rewrite(seed.offset, seed.size, seed.input);
    char text[kNumberTextSize];
    return out.rewrite(seed.offset, seed.size, std::string_view(text, formatHandle(plan.lastNewHandle() + 1, text)));
}

}  // namespace

OnePass convertInOnePass(PairReader& in, ByteSink& out, const BridgeSettings& settings, std::string_view fileName,
                         const HandleGuess& guess, HandlePlan& plan, ConversionStats& stats) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (guess.newHandles == 0 || guess.highest >= kMax - guess.newHandles) return OnePass::Usual;
    HandleTracker tracker;
    tracker.setCeiling(guess.highest);
    PairWriter writer(out);
    SectionPasses passes(in, &writer, settings, fileName);
    passes.setTracker(&tracker);
    passes.setLastHandle(guess.highest);
    passes.setHandleSeed(guess.highest + guess.newHandles);
    if (!passes.run()) return OnePass::Usual;
    plan.highest = tracker.highest();
    plan.newHandles = passes.lastHandle() - guess.highest;
    if (plan.highest > kMax - plan.newHandles) return OnePass::Usual;
    // Only a seed written anew can be put right; one kept as it was may have been due for it.
    const SectionPasses::SeedWritten& seed = passes.seedWritten();
    if (plan.highest != guess.highest || seed.seeds != seed.rewritten || seed.seeds > 1) return OnePass::WriteAgain;
    if (seed.rewritten == 1 && !rewriteSeed(out, seed, plan)) return OnePass::Usual;
    stats = passes.stats();
    return OnePass::Written;
}

}  // namespace talvor
