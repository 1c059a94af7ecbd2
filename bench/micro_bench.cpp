// The hot paths one at a time: reading pairs, reading and writing numbers, one LINE's segments.
#include <benchmark/benchmark.h>

#include <string>
#include <tuple>

#include "byte_io.h"
#include "conversion.h"
#include "line_bridge.h"
#include "number_text.h"
#include "pair_stream.h"
#include "segment_layout.h"

namespace {

using namespace talvor;

// Counts the bytes and drops them, so that a benchmark times the conversion and not the output. It
// always reports success.
class DiscardSink final : public ByteSink {
public:
    bool write(const char*, std::size_t size) override {
        bytes += size;
        return true;
    }
    std::size_t bytes = 0;
};

// Alternates two pairs: an even i adds an entity start, an odd one a coordinate. `count` is the
// number of pairs, not of entities.
std::string pairs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i % 2 ? " 10\r\n1234.5678\r\n" : "  0\r\nCIRCLE\r\n";
    return text;
}

// LINE i runs from x = i % 1000 + 0.25 over 50 * (i % 20) + 0.25 in x and 10 in y, so the lengths
// vary: i = 0 spans 0.25 in x, i = 19 spans 950.25.
std::string drawing(int lines) {
    std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < lines; ++i) {
        const std::string x = std::to_string(i % 1000) + ".25";
        text += "  0\r\nLINE\r\n  5\r\n" + std::to_string(100 + i) + "\r\n100\r\nAcDbEntity\r\n  8\r\nCUT\r\n 10\r\n" + x +
                "\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n 11\r\n" + std::to_string(i % 1000 + 50 * (i % 20)) +
                ".5\r\n 21\r\n10.0\r\n 31\r\n0.0\r\n";
    }
    return text + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

void BM_ReadPairs(benchmark::State& state) {
    const std::string text = pairs(100000);
    for (auto _ : state) {
        MemorySource source(text);
        PairReader reader(source);
        GroupPair pair;
        // Summing the value sizes uses every pair, so the reads cannot be optimized away.
        std::size_t n = 0;
        while (reader.next(pair) == PairReader::Status::Pair) n += pair.value.size();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadPairs);

void BM_ParseNumber(benchmark::State& state) {
    const char* texts[] = {"1234.5678", "0.0", "-17.25", "1e3", "254.16666666666666"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(parseNumber(texts[i++ % 5]));
}
BENCHMARK(BM_ParseNumber);

void BM_FormatNumber(benchmark::State& state) {
    char out[kNumberTextSize];
    double v = 254.16666666666666;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNumber(v, out));
        // Each round formats another number; 0.125 is a power of two, so the step itself is exact.
        v += 0.125;
    }
}
BENCHMARK(BM_FormatNumber);

void BM_LineSegments(benchmark::State& state) {
    const BridgeSettings settings;
    EntityRecord record;
    // The first tuple is spelled out because it fixes the element type of the list; the bare
    // braces after it could not.
    for (const auto& [group, code, value] : {std::tuple{0, "  0", "LINE"}, {5, "  5", "1F"}, {8, "  8", "CUT"},
                                             {10, " 10", "10"}, {20, " 20", "20"}, {11, " 11", "0"},
                                             {21, " 21", "0"}}) {
        record.add(GroupPair{code, value, group});
    }
    LineEntity line;
    line.hasHandle = true;
    line.pointGroups = LineEntity::kAllPoints;
    line.x1 = 10;
    line.y1 = 20;
    // 0.6 and 0.8 are the legs of a right triangle with hypotenuse 1, so the argument is the
    // length: 50 gives 30 across, 40 up and length 50.
    line.x2 = 10 + static_cast<double>(state.range(0)) * 0.6;
    line.y2 = 20 + static_cast<double>(state.range(0)) * 0.8;
    // Must come before the loop, where planSegments is given line.length.
    computeLength(line);
    computeAngle(line);
    DiscardSink sink;
    PairWriter writer(sink);
    std::uint64_t handle = 0x100;
    SegmentLayout layout;
    for (auto _ : state) {
        const SegmentPlan plan = planSegments(line.length, settings);
        const LineTrig trig = lineTrig(line, plan);
        layout.plan(record, line);
        for (int i = 0; i < plan.count; ++i) layout.write(writer, trig, plan.segments[i], i == 0, ++handle);
    }
    writer.flush();
    benchmark::DoNotOptimize(sink.bytes);
}
BENCHMARK(BM_LineSegments)->Arg(50)->Arg(150)->Arg(1000);

void BM_ConvertDrawing(benchmark::State& state) {
    const std::string text = drawing(20000);
    for (auto _ : state) {
        // Source and sink are new in each round, since a source read to its end has nothing left
        // to give.
        MemorySource source(text);
        DiscardSink sink;
        benchmark::DoNotOptimize(convertDxf(source, sink, {}, "bench.dxf"));
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConvertDrawing);

}  // namespace

BENCHMARK_MAIN();
