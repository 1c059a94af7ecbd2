#include "conversion_run.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dxf_builder.h"
#include "file_identity.h"
#include "file_io.h"
#include "output_file.h"
#include "temporary_files.h"

namespace talvor {
namespace {

namespace fs = std::filesystem;

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("talvor-run-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left a folder behind, and its files would
        // upset the listings.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Removing the entries needs write and search rights on the folder. Only the top folder
        // gets them back here, so a test that locks a subfolder must unlock it itself.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by
    // the end of the statement, before a run opens the file.
    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A file that is missing reads as an empty string, not as a failure.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Sorted, because a directory is listed in no set order. Names starting with a dot are
    // included, which matters since named temporary files start with one.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Converts with the default settings; an empty result means success.
    std::optional<ConversionError> run(const std::string& in, const std::string& out) {
        return ConversionRun({}, in, out).run();
    }

    fs::path dir_;
    const std::string good_ = test::drawingWith(test::Dxf().line(0, 0, 300, 0).text());
};

TEST_F(ConversionRunTest, WritesTheOutputAndLeavesNoTemporaryFile) {
    write(path("in.dxf"), good_);
    write(path("out.dxf"), "old");
    ConversionRun conversion({}, path("in.dxf"), path("out.dxf"));
    ASSERT_FALSE(conversion.run());
    EXPECT_EQ(read(path("out.dxf")), test::convert(good_).output);
    // Two bridges in the 300 long line leave three pieces.
    EXPECT_EQ(conversion.stats().segmentsWritten, 3u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.dxf", "out.dxf"}));
}

// The outputs of one run take their places together: a report or a preview that
// cannot be written leaves the drawing, and the other side output, as they were.
TEST_F(ConversionRunTest, ASideOutputThatCannotBeWrittenLeavesEveryOldFile) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    write(path("in.dxf"), good_);
    for (const bool reportFails : {true, false}) {
        for (const char* name : {"out.dxf", "out.json", "out.svg"}) write(path(name), "old");
        ConversionRun conversion({}, path("in.dxf"), path("out.dxf"));
        conversion.setReport(reportFails ? "/dev/full" : path("out.json"));
        conversion.setPreview(reportFails ? path("out.svg") : "/dev/full");
        const auto fault = conversion.run();
        ASSERT_TRUE(fault) << reportFails;
        EXPECT_EQ(fault->kind, ErrorKind::CannotWriteOutput);
        EXPECT_EQ(fault->file, "/dev/full");
        EXPECT_NE(fault->detail.find("No space left on device"), std::string::npos) << fault->detail;
        for (const char* name : {"out.dxf", "out.json", "out.svg"}) EXPECT_EQ(read(path(name)), "old") << name;
        EXPECT_EQ(entries(), (std::vector<std::string>{"in.dxf", "out.dxf", "out.json", "out.svg"}));
    }
}

// Each input fails at a different point: the first has lost its end, the second has a coordinate
// that is no number, the third is refused as binary. The length 22 is given for the binary one
// because its last byte is a null, which a plain string literal would drop: 18 characters, CR, LF,
// 0x1A and the null.
TEST_F(ConversionRunTest, AFailedRunLeavesTheOldOutputAndNoTemporaryFile) {
    const struct {
        const char* name;
        std::string input;
        ErrorKind kind;
    } cases[] = {
        {"truncated", good_.substr(0, good_.size() - 10), ErrorKind::NoEndOfFile},
        {"bad coordinate", test::drawingWith(test::Dxf().pair(0, "LINE").pair(20, "x").text()),
         ErrorKind::BadCoordinate},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), ErrorKind::BinaryDxf},
    };
    for (const auto& c : cases) {
        write(path("in.dxf"), c.input);
        write(path("out.dxf"), "old");
        const auto error = run(path("in.dxf"), path("out.dxf"));
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind, c.kind) << c.name;
        // The fault lies in the input, so the error must name that file and not the output.
        EXPECT_EQ(error->file, path("in.dxf"));
        EXPECT_EQ(read(path("out.dxf")), "old") << c.name;
        EXPECT_EQ(entries(), (std::vector<std::string>{"in.dxf", "out.dxf"})) << c.name;
    }
}

// Progress climbs to the whole of every pass, in three passes, in one and in
// parts; stopped halfway, the run says it was cancelled and leaves the old
// output as it was.
TEST_F(ConversionRunTest, ProgressIsToldAndCanStopTheRun) {
    std::string big = test::Dxf().line(0, 0, 300, 0).text();
    for (int i = 0; i < 2000; ++i) big += test::Dxf().line(0, i, 300, i).text();
    write(path("in.dxf"), test::drawingWith(big));
    BridgeSettings contours;
    contours.contours = true;  // a pass to join them, one to count handles, one to write
    const struct {
        const char* name;
        BridgeSettings settings;
        unsigned threads;
        std::uint64_t passes;
    } runs[] = {
        {"contours", contours, 1, 3},
        {"one pass", {}, 1, 1},  // no handles: none to count
        {"parts", {}, 3, 1},
        {"contours in parts", contours, 3, 2},  // what joining needs read in parts too, then counted and written
    };
    for (const auto& [name, settings, threads, passes] : runs) {
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(std::string(name) + (stop ? ", stopped" : ""));
            write(path("out.dxf"), "old");
            ConversionRun conversion(settings, path("in.dxf"), path("out.dxf"));
            conversion.setThreads(threads);
            conversion.setPartSize(4096);
            std::uint64_t last = 0, total = 0;
            bool falling = false;
            conversion.setProgress([&](std::uint64_t done, std::uint64_t all) {
                falling = falling || done < last;
                last = done;
                total = all;
                return !(stop && done * 2 > all);
            });
            const auto error = conversion.run();
            EXPECT_FALSE(falling);
            EXPECT_EQ(total, passes * fs::file_size(path("in.dxf")));
            EXPECT_EQ(conversion.parts() > 0, threads > 1);
            if (stop) {
                ASSERT_TRUE(error);
                EXPECT_EQ(error->kind, ErrorKind::Cancelled);
                EXPECT_EQ(read(path("out.dxf")), "old");
            } else {
                EXPECT_FALSE(error);
                EXPECT_EQ(last, total);
            }
            EXPECT_EQ(entries(), (std::vector<std::string>{"in.dxf", "out.dxf"}));
        }
    }
}

// Another observer is told the same fates as the report and the preview.
TEST_F(ConversionRunTest, AnObserverIsToldEveryEntity) {
    // Adds up the bridges of every entity it is told of. It is registered by address, so it is
    // declared before the conversion and outlives it.
    struct Count final : RunObserver {
        void entity(const EntityReport& report) override { bridges += report.bridges.size(); }
        std::size_t bridges = 0;
    } count;
    write(path("in.dxf"), good_);
    // A dry run needs no output name, and the listing at the end shows that nothing was written.
    ConversionRun conversion({}, path("in.dxf"), "");
    conversion.setDryRun(true);
    conversion.addObserver(&count);
    ASSERT_FALSE(conversion.run());
    EXPECT_EQ(count.bridges, 2u);  // 300 long: two bridges
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.dxf"}));
}

TEST_F(ConversionRunTest, FilesThatCannotBeOpened) {
    write(path("in.dxf"), good_);
    fs::create_directory(path("sub"));
    const struct {
        const char* name;
        std::string in, out;
        ErrorKind kind;
        std::string file;
    } cases[] = {
        {"missing input", path("none.dxf"), path("out.dxf"), ErrorKind::CannotOpenInput, path("none.dxf")},
        {"input is a directory", path("sub"), path("out.dxf"), ErrorKind::CannotReadInput, path("sub")},
        {"missing output folder", path("in.dxf"), path("no/out.dxf"), ErrorKind::CannotCreateOutput,
         path("no/out.dxf")},
        {"output is a directory", path("in.dxf"), path("sub"), ErrorKind::CannotCreateOutput, path("sub")},
    };
    for (const auto& c : cases) {
        const auto error = run(c.in, c.out);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind, c.kind) << c.name << ": " << error->text();
        EXPECT_EQ(error->file, c.file) << c.name;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.dxf", "sub"}));
}

TEST_F(ConversionRunTest, ReadOnlyFolderFailsWithoutTouchingTheOutput) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    write(path("in.dxf"), good_);
    fs::create_directory(path("ro"));
    write(path("ro/out.dxf"), "old");
    // Read and execute rights still let the folder be listed and its files be opened, but no new
    // file can be made in it. The old out.dxf is itself writable, so the run fails because it does
    // not fall back to writing over it in place.
    fs::permissions(path("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    const auto error = run(path("in.dxf"), path("ro/out.dxf"));
    // Unlocked before any assertion can leave the test, since TearDown could not empty this
    // subfolder otherwise.
    fs::permissions(path("ro"), fs::perms::owner_all);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ErrorKind::CannotCreateOutput);
    EXPECT_EQ(read(path("ro/out.dxf")), "old");
}

// A hard link has its own path and points nowhere, so comparing names or following links would
// miss it; the files themselves must be compared. Writing to any of these names would replace the
// drawing being read.
TEST_F(ConversionRunTest, TheInputUnderAnotherNameIsRefused) {
    write(path("in.dxf"), good_);
    fs::create_symlink(path("in.dxf"), path("link.dxf"));
    fs::create_hard_link(path("in.dxf"), path("hard.dxf"));
    for (const std::string& out : {path("in.dxf"), path("link.dxf"), path("hard.dxf"), dir_.string() + "/./in.dxf"}) {
        EXPECT_TRUE(sameFile(path("in.dxf"), out)) << out;
        const auto error = run(path("in.dxf"), out);
        ASSERT_TRUE(error) << out;
        EXPECT_EQ(error->kind, ErrorKind::SameFile) << out;
    }
    EXPECT_EQ(read(path("in.dxf")), good_);
    // A name that does not exist yet is never the same file, so a new output is not refused.
    EXPECT_FALSE(sameFile(path("in.dxf"), path("other.dxf")));
}

// The output is a link to target.dxf, whose mode is 0640. The link must stay a link, the new bytes
// must land in its target, and the target must keep its mode.
TEST_F(ConversionRunTest, ReplacingKeepsPermissionsAndSymlinks) {
    write(path("in.dxf"), good_);
    write(path("target.dxf"), "old");
    fs::permissions(path("target.dxf"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(path("target.dxf"), path("out.dxf"));
    ASSERT_FALSE(run(path("in.dxf"), path("out.dxf")));
    EXPECT_TRUE(fs::is_symlink(path("out.dxf")));
    EXPECT_EQ(read(path("target.dxf")), test::convert(good_).output);
    EXPECT_EQ(fs::status(path("target.dxf")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// /dev/zero never comes to an end, so it has to be refused for what it is and not read until it
// stops.
TEST_F(ConversionRunTest, ADeviceIsNoInput) {
    const auto error = run("/dev/zero", path("out.dxf"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), "/dev/zero: cannot read the input file: it is a device, not a file");
    EXPECT_TRUE(entries().empty());
}

// Tries whether the folder's file system supports O_TMPFILE, which makes a file without any name
// in the folder. Closing the descriptor is enough to get rid of it.
bool unnamedFilesWork(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Follows one output through its stages: after create and write the folder still looks empty, and
// only commit makes the name appear, with all its bytes.
TEST_F(ConversionRunTest, WhileWritingTheOutputHasNoName) {
    if (!unnamedFilesWork(dir_.string())) GTEST_SKIP() << "this file system has no unnamed files";
    OutputFile output(path("out.dxf"));
    ASSERT_TRUE(output.create());
    ASSERT_TRUE(output.sink().write("x\r\n", 3));
    // Killed now, the run would leave nothing behind.
    EXPECT_TRUE(entries().empty());
    ASSERT_TRUE(output.commit());
    EXPECT_EQ(entries(), std::vector<std::string>{"out.dxf"});
    EXPECT_EQ(read(path("out.dxf")), "x\r\n");
}

TEST_F(ConversionRunTest, ASignalRemovesANamedTemporaryFile) {
    // The false asks for a temporary file with a name, the kind that stays behind unless somebody
    // removes it.
    OutputFile output(path("out.dxf"), false);
    ASSERT_TRUE(output.create());
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_TRUE(entries()[0].starts_with(".out.dxf.talvor-")) << entries()[0];
    removeTemporariesNow();  // what the command line's signal handler does
    EXPECT_TRUE(entries().empty());
}

// The test never rewinds the stream itself, so the second reading has to come from what the spool
// kept during the first.
TEST(SpooledSource, ReadsAStreamTwice) {
    const std::string bytes = test::drawingWith(test::Dxf().line(0, 0, 300, 0).text());
    MemorySource stream(bytes);
    SpooledSource spool(stream);
    ASSERT_TRUE(spool.open());
    const auto readAll = [&] {
        std::string all;
        char buffer[7];
        // Ends at 0, the end of the data, or at a negative count, a failure; bytes lost to a
        // failure show up in the comparison.
        for (std::ptrdiff_t n; (n = spool.read(buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
        return all;
    };
    EXPECT_EQ(readAll(), bytes);
    ASSERT_TRUE(spool.rewind());
    EXPECT_EQ(readAll(), bytes);
}

// A pass that stops early (one that reads only the head) and is rewound: the
// next pass reads what was kept, then the rest from the stream.
TEST(SpooledSource, RewoundEarlyReadsOnFromTheStream) {
    const std::string bytes = test::drawingWith(test::Dxf().line(0, 0, 300, 0).text());
    MemorySource stream(bytes);
    SpooledSource spool(stream);
    ASSERT_TRUE(spool.open());
    char head[10];
    ASSERT_EQ(spool.read(head, sizeof head), 10);
    ASSERT_TRUE(spool.rewind());
    std::string all;
    // Seven does not divide the ten bytes kept, so the second read starts at byte 7 and asks for
    // more than is left of them. That tests the step from kept bytes to the stream, where bytes
    // could be lost or repeated.
    char buffer[7];
    for (std::ptrdiff_t n; (n = spool.read(buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(all, bytes);
}

}  // namespace
}  // namespace talvor
