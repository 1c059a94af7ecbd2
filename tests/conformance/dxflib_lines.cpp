// Reads a DXF file with dxflib and prints every LINE outside blocks as
// "x1 y1 x2 y2 layer", one a line, so a script can compare them.
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>

namespace {

class LinePrinter : public DL_CreationAdapter {
public:
    void addBlock(const DL_BlockData&) override { inBlock_ = true; }
    void endBlock() override { inBlock_ = false; }
    void addLine(const DL_LineData& line) override {
        if (inBlock_) return;
        std::printf("%.17g %.17g %.17g %.17g %s\n", line.x1, line.y1, line.x2, line.y2,
                    getAttributes().getLayer().c_str());
    }

private:
    bool inBlock_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dxflib_lines FILE.dxf\n");
        return 2;
    }
    LinePrinter printer;
    DL_Dxf dxf;
    if (!dxf.in(argv[1], &printer)) {
        std::fprintf(stderr, "dxflib cannot read %s\n", argv[1]);
        return 1;
    }
    return 0;
}
