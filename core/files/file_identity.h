#pragma once

#include <string>

namespace talvor {

// True when both paths name one existing file: another spelling, a symlink or a
// hard link all count, since writing one would destroy the other.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace talvor
