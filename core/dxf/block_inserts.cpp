#include "block_inserts.h"

#include <map>
#include <vector>

#include "group_pair.h"

namespace talvor {

bool BlockNameLess::operator()(std::string_view a, std::string_view b) const {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return asciiUpper(a[i]) < asciiUpper(b[i]);
    }
    return a.size() < b.size();
}

namespace {

// What each block inserts, and what model space inserts.
struct Inserts {
    std::map<std::string, std::vector<std::string>, BlockNameLess> byBlock;
    std::vector<std::string> modelSpace;
};

class InsertReader {
public:
    explicit InsertReader(PairReader& in) : in_(in) {}

    Inserts read() {
        while (next()) {
            // A section's marker ends the insert being read, in the section it belongs to.
            if (isSectionStart(pair_) || isSectionEnd(pair_)) finishInsert();
            if (isSectionStart(pair_) && next() && pair_.group == 2) section_ = std::string(trimmed(pair_.value));
            else if (isSectionEnd(pair_)) section_.clear();
            else if (pair_.group == 0) entity(trimmed(pair_.value));
            else take();
        }
        finishInsert();
        return std::move(inserts_);
    }

private:
    static std::string_view trimmed(std::string_view v) {
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
        return v;
    }
    bool next() {
        return in_.next(pair_) == PairReader::Status::Pair && parseSmallInteger(pair_.code, pair_.group);
    }
    void entity(std::string_view name) {
        finishInsert();
        inBlockHeader_ = section_ == "BLOCKS" && name == "BLOCK";
        if (section_ == "BLOCKS" && name == "ENDBLK") block_.clear();
        inInsert_ = name == "INSERT" && (section_ == "ENTITIES" || (section_ == "BLOCKS" && !block_.empty()));
        insertName_.clear();
        paperSpace_ = false;
    }
    void take() {
        if (inBlockHeader_ && pair_.group == 2) block_ = std::string(trimmed(pair_.value));
        if (inInsert_ && pair_.group == 2) insertName_ = std::string(trimmed(pair_.value));
        if (inInsert_ && pair_.group == 67) paperSpace_ = isPaperSpaceFlag(pair_);
    }
    void finishInsert() {
        if (!inInsert_ || insertName_.empty()) return;
        if (section_ == "ENTITIES") {
            if (!paperSpace_) inserts_.modelSpace.push_back(insertName_);
        } else {
            inserts_.byBlock[block_].push_back(insertName_);
        }
        inInsert_ = false;
    }

    PairReader& in_;
    GroupPair pair_;
    std::string section_, block_, insertName_;
    bool inBlockHeader_ = false, inInsert_ = false, paperSpace_ = false;
    Inserts inserts_;
};

}  // namespace

BlockNames insertedBlocks(PairReader& in) {
    const Inserts inserts = InsertReader(in).read();
    BlockNames shown;
    std::vector<std::string> waiting = inserts.modelSpace;
    while (!waiting.empty()) {
        std::string name = std::move(waiting.back());
        waiting.pop_back();
        if (!shown.insert(name).second) continue;
        const auto inside = inserts.byBlock.find(name);
        if (inside != inserts.byBlock.end()) waiting.insert(waiting.end(), inside->second.begin(), inside->second.end());
    }
    return shown;
}

}  // namespace talvor
