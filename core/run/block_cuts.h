#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "block_inserts.h"

namespace talvor {

// Which of the blocks model space inserts hold cut geometry of the chosen kinds,
// directly or through the blocks they insert: a run that leaves blocks as they
// are tells how many parts it leaves without bridges that way.
class BlockCuts {
public:
    // The block being defined, by its BLOCK record; empty after its ENDBLK.
    void defining(std::string_view name);
    // An entity of a chosen kind in the block being defined.
    void cut();
    // An INSERT of `name` within block `within`, or in model space when `within` is empty.
    void inserts(std::string_view within, std::string_view name);
    // What another pass over part of the same drawing noted.
    void merge(const BlockCuts& other);

    // The blocks model space inserts that hold cut geometry: how many, and the first by name.
    struct Unbridged {
        std::uint64_t count = 0;
        std::string first;
    };
    Unbridged unbridged() const;

private:
    std::set<std::string, BlockNameLess> holdingCut() const;

    std::string defining_;
    std::set<std::string, BlockNameLess> cut_;                           // blocks with cut geometry of their own
    std::map<std::string, std::set<std::string, BlockNameLess>, BlockNameLess> inner_;  // the blocks each inserts
    std::set<std::string, BlockNameLess> modelSpace_;                    // the blocks model space inserts
};

}  // namespace talvor
