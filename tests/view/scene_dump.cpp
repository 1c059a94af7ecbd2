// Writes what the studio draws of a drawing's cut geometry, every path in drawing
// coordinates, for scene_compare.py to hold against an independent rendering.
//   studio_scene_dump INPUT OUTPUT [--blocks]
// Nothing is bridged (the thresholds are out of reach), so that every entity is
// drawn whole; "--blocks" draws the blocks as bridged ones are drawn.
#include <cstdio>
#include <cstring>

#include "job_runner.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: studio_scene_dump INPUT OUTPUT [--blocks]\n");
        return 2;
    }
    talvor::BridgeSettings settings;
    settings.kinds = talvor::CurveKinds::all();
    settings.thresholds = {1e300, 1e300, 1e300, 1e300, 1e300};
    settings.blocks = argc > 3 && std::strcmp(argv[3], "--blocks") == 0;
    const talvor::JobResult result =
        talvor::runJob(talvor::Job{talvor::Job::Kind::Plan, settings, argv[1], {}}, [](int) { return true; });
    if (result.error) {
        std::fprintf(stderr, "%s\n", result.error->text().c_str());
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    const talvor::PlanScene& scene = *result.scene;
    for (const talvor::ScenePath& path : scene.paths) {
        if (path.fate == talvor::EntityFate::NonCut) continue;
        std::fprintf(out, "P %u\n", path.count);
        for (std::uint32_t k = path.first; k < path.first + path.count; ++k) {
            std::fprintf(out, "%.17g %.17g\n", scene.origin.x + scene.points[k].x, scene.origin.y + scene.points[k].y);
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
