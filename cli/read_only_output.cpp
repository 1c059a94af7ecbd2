#include "read_only_output.h"

#include <sys/stat.h>
#include <unistd.h>

namespace talvor {

std::optional<ConversionError> readOnlyOutput(const std::string& output, bool force) {
    struct stat st {};
    if (force || output == "-" || ::stat(output.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // No write bit at all, or none that lets this user write: root may write anything, but not over the owner's word.
    if ((st.st_mode & 0222) != 0 && ::access(output.c_str(), W_OK) == 0) return std::nullopt;
    return ConversionError{ErrorKind::CannotCreateOutput, output, 0, "it is read-only; use --force to replace it"};
}

}  // namespace talvor
