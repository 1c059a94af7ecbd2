#pragma once

#include <string>

#include "file_io.h"

namespace talvor {

// An output written to a temporary file beside its target and renamed into place
// by commit(), so an existing file is never left half-written. Dropped without
// commit(), it removes the temporary file.
class OutputFile {
public:
    explicit OutputFile(std::string target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Creates the temporary file; false with errorText() set.
    bool create();
    ByteSink& sink() { return sink_; }
    // Makes the written bytes durable and puts them in the target's place.
    bool commit();

    const std::string& errorText() const { return error_; }

private:
    bool fail();
    void discard();

    std::string target_;  // a symlink's final file, so the link itself survives
    std::string temporary_;
    int fd_ = -1;
    FdSink sink_{-1};
    std::string error_;
};

}  // namespace talvor
