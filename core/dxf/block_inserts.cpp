#include "block_inserts.h"

#include <cmath>
#include <vector>

#include "dxf_names.h"
#include "group_pair.h"
#include "number_text.h"
#include "saturating_count.h"

namespace talvor {

bool BlockNameLess::operator()(std::string_view a, std::string_view b) const {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return asciiUpper(a[i]) < asciiUpper(b[i]);
    }
    // Where one name is a prefix of the other, the shorter sorts first; equal lengths make neither
    // less, so "Door" and "DOOR" are one key.
    return a.size() < b.size();
}

namespace {

// One INSERT: the block it names, its scales along X and Y without their signs
// (a mirrored part is cut as any other), and how many parts it places (an
// array of columns and rows places several).
struct Insert {
    std::string name;
    double x = 1, y = 1;
    std::uint64_t copies = 1;
};

// What each block inserts, and what model space inserts.
struct Inserts {
    std::map<std::string, std::vector<Insert>, BlockNameLess> byBlock;
    std::vector<Insert> modelSpace;
};

class InsertReader {
public:
    explicit InsertReader(PairReader& in) : in_(in) {}

    Inserts read() {
        while (next()) {
            // A section's marker ends the insert being read, in the section it belongs to.
            if (isSectionStart(pair_) || isSectionEnd(pair_)) finishInsert();
            if (isSectionStart(pair_) && next() && pair_.group == 2) section_ = std::string(withoutTrailingBlanks(pair_.value));
            else if (isSectionEnd(pair_)) section_.clear();
            else if (pair_.group == 0) entity(withoutTrailingBlanks(pair_.value));
            else take();
        }
        finishInsert();
        return std::move(inserts_);
    }

private:
    bool next() {
        return in_.next(pair_) == PairReader::Status::Pair && parseSmallInteger(pair_.code, pair_.group);
    }
    void entity(std::string_view name) {
        finishInsert();
        inBlockHeader_ = section_ == "BLOCKS" && name == "BLOCK";
        if (section_ == "BLOCKS" && name == "ENDBLK") block_.clear();
        inInsert_ = name == "INSERT" && (section_ == "ENTITIES" || (section_ == "BLOCKS" && !block_.empty()));
        insert_ = {};
        paperSpace_ = false;
    }
    void take() {
        if (inBlockHeader_ && pair_.group == 2) block_ = std::string(withoutTrailingBlanks(pair_.value));
        if (!inInsert_) return;
        if (pair_.group == 2) insert_.name = std::string(withoutTrailingBlanks(pair_.value));
        if (pair_.group == 67) paperSpace_ = isPaperSpaceFlag(pair_);
        if (pair_.group == 41 || pair_.group == 42) {
            // A scale that is no number leaves the block without a scale to bridge it at.
            const double scale = std::abs(parseNumber(pair_.value).value_or(NAN));
            (pair_.group == 41 ? insert_.x : insert_.y) = scale;
        }
        if (pair_.group == 70 || pair_.group == 71) {
            int count = 0;
            if (parseSmallInteger(pair_.value, count) && count > 1) insert_.copies *= static_cast<std::uint64_t>(count);
        }
    }
    void finishInsert() {
        if (!inInsert_ || insert_.name.empty()) return;
        if (section_ == "ENTITIES") {
            if (!paperSpace_) inserts_.modelSpace.push_back(std::move(insert_));
        } else {
            inserts_.byBlock[block_].push_back(std::move(insert_));
        }
        inInsert_ = false;
    }

    PairReader& in_;
    GroupPair pair_;
    std::string section_, block_;
    Insert insert_;
    bool inBlockHeader_ = false, inInsert_ = false, paperSpace_ = false;
    Inserts inserts_;
};

bool same(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)); }

std::string numberText(double value) {
    char text[kNumberTextSize];
    return std::string(text, formatNumber(value, text));
}

// The scales one block is shown at, through every path from model space: the
// first few different ones are kept, which is all a verdict or a message needs.
class Scales {
public:
    void add(double x, double y) {
        for (const auto& [kx, ky] : kept_) {
            if (same(kx, x) && same(ky, y)) return;
        }
        if (kept_.size() < kKept) kept_.push_back({x, y});
        else more_ = true;
    }
    // Each of this block's scales times an insert's, for the block it inserts.
    void passOn(const Insert& insert, Scales& into) const {
        for (const auto& [x, y] : kept_) into.add(x * insert.x, y * insert.y);
        into.more_ = into.more_ || more_;
    }
    // Empty where the block can be bridged at one scale.
    std::string refusal() const {
        const auto usable = [](double s) { return s > 0 && std::isfinite(s); };
        for (const auto& [x, y] : kept_) {
            if (!usable(x) || !usable(y)) {
                const double bad = usable(x) ? y : x;
                return std::isfinite(bad) ? "an insert scales it by " + numberText(bad)
                                          : std::string("an insert's scale cannot be computed with");
            }
            if (!same(x, y)) return "an insert scales it unevenly (" + numberText(x) + " along X, " + numberText(y) + " along Y)";
        }
        if (kept_.size() < 2) return {};
        std::string list;
        for (std::size_t k = 0; k < kept_.size(); ++k) {
            list += (k == 0 ? "" : k + 1 == kept_.size() && !more_ ? " and " : ", ") + numberText(kept_[k].first);
        }
        return "its inserts scale it differently (" + list + (more_ ? ", …" : "") + ")";
    }
    double scale() const { return kept_.empty() ? 1 : kept_.front().first; }

private:
    static constexpr std::size_t kKept = 4;
    std::vector<std::pair<double, double>> kept_;
    bool more_ = false;
};

}  // namespace

// From model space down, a block after every block that inserts it: its parts
// are the sum of theirs times their inserts' copies. Blocks that insert each
// other in a loop (which no valid drawing holds) never come to their turn.
PlacedBlocks placedBlocks(PairReader& in) {
    const Inserts inserts = InsertReader(in).read();
    struct Block {
        BlockPlacing placing;
        Scales scales;
        unsigned waiting = 0;  // inserts of it in blocks not yet settled
        const std::vector<Insert>* inserts = nullptr;
    };
    std::map<std::string, Block, BlockNameLess> shown;
    std::vector<std::string> waiting;
    for (const Insert& insert : inserts.modelSpace) waiting.push_back(insert.name);
    while (!waiting.empty()) {
        std::string name = std::move(waiting.back());
        waiting.pop_back();
        const auto [at, added] = shown.try_emplace(name);
        if (!added) continue;
        const auto inside = inserts.byBlock.find(name);
        if (inside == inserts.byBlock.end()) continue;
        at->second.inserts = &inside->second;
        for (const Insert& insert : inside->second) waiting.push_back(insert.name);
    }
    for (auto& [name, block] : shown) {
        if (!block.inserts) continue;
        for (const Insert& insert : *block.inserts) ++shown.find(insert.name)->second.waiting;
    }
    for (const Insert& insert : inserts.modelSpace) {
        Block& block = shown.find(insert.name)->second;
        block.placing.placed = saturatingSum(block.placing.placed, insert.copies);
        block.scales.add(insert.x, insert.y);
    }
    std::vector<Block*> ready;
    for (auto& [name, block] : shown) {
        if (block.waiting == 0) ready.push_back(&block);
    }
    while (!ready.empty()) {
        const Block& block = *ready.back();
        ready.pop_back();
        if (!block.inserts) continue;
        for (const Insert& insert : *block.inserts) {
            Block& inner = shown.find(insert.name)->second;
            inner.placing.placed = saturatingSum(inner.placing.placed, saturatingProduct(block.placing.placed, insert.copies));
            block.scales.passOn(insert, inner.scales);
            if (--inner.waiting == 0) ready.push_back(&inner);
        }
    }
    PlacedBlocks placed;
    for (auto& [name, block] : shown) {
        BlockPlacing& placing = block.placing;
        placing.refusal = block.waiting > 0 ? "it is placed through blocks that insert each other in a loop" : block.scales.refusal();
        placing.scale = block.scales.scale();
        placed.emplace(name, std::move(placing));
    }
    return placed;
}

}  // namespace talvor
