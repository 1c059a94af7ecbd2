#include "hole_pass.h"

#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "thread_arena.h"

namespace talvor {
namespace {

struct LineItem {
    Vec2 a, b;
    std::uint32_t layer, contour;
};

struct CurveItem {
    CurveShape shape;
    std::uint32_t layer, contour;
};

// What a task works through: the edges of LINEs, and the curves whose outlines it works out.
struct Batch {
    std::vector<LineItem> lines;
    std::vector<CurveItem> curves;
    std::size_t size() const { return lines.size() + curves.size(); }
};

}  // namespace

struct HolePass::Work {
    Work(const HoleFinder& of, unsigned count, std::size_t most)
        : finder(of), threads(count), batchSize(most), arena(count),
          tallies([&of] { return of.newTally(); }) {
    }
    ~Work() {
        arena.execute([&] { group.wait(); });
    }
    void added() {
        if (batch.size() >= batchSize) submit();
    }
    void submit();
    void cross(const Batch& items, HoleFinder::Tally& tally) const;

    const HoleFinder& finder;
    unsigned threads;
    std::size_t batchSize;  // enough to be worth a task, few enough to keep every thread busy
    Batch batch;
    ThreadArena arena;  // as many threads as asked, even past the cores
    tbb::task_group group;
    tbb::enumerable_thread_specific<HoleFinder::Tally> tallies;
    std::mutex mutex;
    std::condition_variable done;
    unsigned inFlight = 0;
};

HolePass::HolePass(HoleFinder& finder, unsigned threads, std::size_t batch)
    : work_(threads > 1 ? std::make_unique<Work>(finder, threads, std::max<std::size_t>(batch, 1)) : nullptr),
      finder_(finder) {}

HolePass::HolePass(HoleFinder& finder, HoleFinder::Tally& into) : finder_(finder), into_(&into) {}

HolePass::~HolePass() = default;

void HolePass::line(Vec2 a, Vec2 b, std::uint32_t layer, std::uint32_t contour) {
    if (!work_) {
        const Vec2 ends[] = {a, b};
        if (into_) finder_.crossPath(ends, layer, contour, *into_);
        else finder_.crossEdge(a, b, layer, contour);
        return;
    }
    work_->batch.lines.push_back({a, b, layer, contour});
    work_->added();
}

void HolePass::curve(const CurveShape& shape, std::uint32_t layer, std::uint32_t contour) {
    if (!work_) {
        if (into_) finder_.crossPath(curveOutline(shape), layer, contour, *into_);
        else finder_.crossPath(curveOutline(shape), layer, contour);
        return;
    }
    work_->batch.curves.push_back({shape, layer, contour});
    work_->added();
}

void HolePass::Work::cross(const Batch& items, HoleFinder::Tally& tally) const {
    for (const LineItem& line : items.lines) {
        const Vec2 ends[] = {line.a, line.b};
        finder.crossPath(ends, line.layer, line.contour, tally);
    }
    for (const CurveItem& curve : items.curves) {
        finder.crossPath(curveOutline(curve.shape), curve.layer, curve.contour, tally);
    }
}

void HolePass::Work::submit() {
    if (batch.size() == 0) return;
    // Two batches a thread in flight at most: the reader waits for the workers,
    // and where none comes to the arena it works the batches off itself.
    for (std::unique_lock lock(mutex); !done.wait_for(lock, std::chrono::milliseconds(20),
                                                      [&] { return inFlight < 2 * threads; });) {
        lock.unlock();
        arena.execute([&] { group.wait(); });
        lock.lock();
    }
    {
        const std::lock_guard lock(mutex);
        ++inFlight;
    }
    auto items = std::make_shared<Batch>(std::move(batch));
    batch = {};
    arena.execute([&, items] {
        group.run([this, items] {
            cross(*items, tallies.local());
            const std::lock_guard lock(mutex);
            --inFlight;
            done.notify_one();
        });
    });
}

void HolePass::finish() {
    if (!work_) return;
    work_->submit();
    work_->arena.execute([&] { work_->group.wait(); });
    for (const HoleFinder::Tally& tally : work_->tallies) finder_.absorb(tally);
    work_.reset();
}

}  // namespace talvor
