#pragma once

#include <string>

#include "file_io.h"

namespace talvor {

// Where a conversion writes. A regular file (new or existing) is written to a
// temporary file beside it and renamed into place by commit(), so an existing
// file is never left half-written; where the file system allows, the temporary
// file has no name until then, so even a killed run leaves nothing behind.
// Dropped without commit(), the temporary file is removed. "-" is the standard
// output, and an existing device, FIFO or socket is written into directly:
// replacing one by a file would break whatever reads it.
class OutputFile {
public:
    // `unnamedFirst` false always names the temporary file (as where the file system
    // cannot do otherwise).
    explicit OutputFile(std::string target, bool unnamedFirst = true);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Opens what the bytes go to; false with errorText() set.
    bool create();
    ByteSink& sink() { return sink_; }
    // The temporary file, open for reading too so that it can be mapped; -1 when
    // the bytes go straight to their target, which may be no file at all.
    int mappableFd() const { return mode_ == Mode::Direct ? -1 : fd_; }
    // Makes the written bytes durable and puts them in the target's place.
    bool commit();
    // The same in two steps, for a run whose outputs go in place together:
    // durable and closed, then renamed into place.
    bool prepare();
    bool place();

    const std::string& errorText() const { return error_; }

private:
    enum class Mode { Unnamed, Named, Direct };

    bool createDirect();
    bool createUnnamed();
    bool createNamed();
    bool nameUnnamed();
    bool fail();
    bool interrupted();
    void discard();

    std::string target_;  // a symlink's final file, so the link itself survives
    std::string temporary_;
    bool unnamedFirst_;
    Mode mode_ = Mode::Named;
    int fd_ = -1;
    bool ownsFd_ = true;
    FdSink sink_{-1};
    std::string error_;
};

}  // namespace talvor
