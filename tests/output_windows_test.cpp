#include "output_windows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

namespace talvor {

void PrintTo(OutputWindows::Way way, std::ostream* out) {
    *out << (way == OutputWindows::Way::Mapped ? "mapped" : "written");
}

namespace {

using test::MemoryFile;
using Way = OutputWindows::Way;

// Both ways of copying into the file place the same bytes.
class BothWays : public ::testing::TestWithParam<Way> {};
INSTANTIATE_TEST_SUITE_P(OutputWindows, BothWays, ::testing::Values(Way::Mapped, Way::Written),
                         [](const auto& way) { return way.param == Way::Mapped ? "Mapped" : "Written"; });

// A file in memory is mapped where many threads copy into it; few write.
TEST(OutputWindows, AFileInMemoryIsMappedForManyThreads) {
    MemoryFile file;
    EXPECT_EQ(OutputWindows::wayFor(file.fd(), 2), Way::Written);
    EXPECT_EQ(OutputWindows::wayFor(file.fd(), 16), Way::Mapped);
}

TEST_P(BothWays, PartsPlacedOnManyThreadsInAnyOrderMakeTheFile) {
    MemoryFile file;
    ASSERT_EQ(::write(file.fd(), "head|", 5), 5);
    std::vector<std::string> parts;
    std::string expected = "head|";
    for (int k = 0; k < 40; ++k) {
        // Sizes across page boundaries, one part empty.
        parts.push_back(std::string(static_cast<std::size_t>(k * 997 % 9000), static_cast<char>('a' + k % 26)));
        expected += parts.back();
    }
    OutputWindows windows(file.fd(), 5, GetParam());
    ASSERT_TRUE(windows.usable());
    ASSERT_TRUE(windows.reserve(expected.size()));
    std::vector<std::thread> workers;
    std::uint64_t at = 5;
    for (const std::string& part : parts) {
        workers.emplace_back([&windows, &part, at] { EXPECT_TRUE(windows.place(at, part)); });
        at += part.size();
    }
    for (auto it = workers.rbegin(); it != workers.rend(); ++it) it->join();
    ASSERT_TRUE(windows.end(at));
    ASSERT_EQ(::write(file.fd(), "|tail", 5), 5);  // writing goes on where the parts end
    EXPECT_EQ(file.bytes(), expected + "|tail");
}

// One thread's mapping serves its parts one after another and is made anew
// after a few; a later file's windows at the same address never take the
// earlier one's mapping.
TEST_P(BothWays, OneThreadPlacesManyPartsIntoOneFileAfterAnother) {
    for (int round = 0; round < 3; ++round) {
        MemoryFile file;
        OutputWindows windows(file.fd(), 0, GetParam());
        ASSERT_TRUE(windows.usable());
        std::string expected;
        std::vector<std::string> parts;
        for (int k = 0; k < 70; ++k) {
            parts.push_back(std::string(static_cast<std::size_t>(1 + k * 4099 % 20000), static_cast<char>('a' + (k + round) % 26)));
            expected += parts.back();
        }
        ASSERT_TRUE(windows.reserve(expected.size()));
        std::uint64_t at = 0;
        for (const std::string& part : parts) {
            ASSERT_TRUE(windows.place(at, part)) << windows.errorText();
            at += part.size();
        }
        ASSERT_TRUE(windows.end(at));
        EXPECT_EQ(file.bytes(), expected) << "round " << round;
    }
}

// A page the file system refuses (here: past the file's end) fails the copy
// with a reason, and the run goes on to report it.
TEST(OutputWindows, AnUnwritablePageFailsThePlaceNotTheProgram) {
    MemoryFile file;
    OutputWindows windows(file.fd(), 0, Way::Mapped);
    EXPECT_FALSE(windows.place(3 * 4096 + 10, std::string(5000, 'x')));
    EXPECT_NE(windows.errorText().find("disk full"), std::string::npos) << windows.errorText();
    // Bus errors elsewhere are not taken for the copy's.
    EXPECT_DEATH(
        {
            void* page = ::mmap(nullptr, 4096, PROT_WRITE, MAP_SHARED, file.fd(), 8 * 4096);
            static_cast<volatile char*>(page)[0] = 'x';
        },
        "");
}

// Where the copies are written, a refused write fails the place with the system's reason.
TEST(OutputWindows, ARefusedWriteFailsThePlaceWithItsReason) {
    MemoryFile file;
    const int readOnly = ::open(("/proc/self/fd/" + std::to_string(file.fd())).c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    OutputWindows windows(readOnly, 0, Way::Written);
    EXPECT_FALSE(windows.place(0, std::string(5000, 'x')));
    EXPECT_NE(windows.errorText().find("Bad file descriptor"), std::string::npos) << windows.errorText();
    ::close(readOnly);
}

}  // namespace
}  // namespace talvor
