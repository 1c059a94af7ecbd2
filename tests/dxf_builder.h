#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bridge_settings.h"
#include "byte_io.h"
#include "conversion.h"
#include "number_text.h"

namespace talvor::test {

// Builds DXF text from pairs; codes are right-aligned to three columns as DXF writers do.
class Dxf {
public:
    explicit Dxf(std::string_view lineEnd = "\r\n") : end_(lineEnd) {}

    Dxf& pair(int code, std::string_view value) {
        std::string c = std::to_string(code);
        text_ += std::string(3 - std::min<std::size_t>(3, c.size()), ' ') + c + end_;
        text_ += std::string(value) + end_;
        return *this;
    }
    Dxf& raw(std::string_view lines) {
        text_ += lines;
        return *this;
    }
    Dxf& section(std::string_view name) { return pair(0, "SECTION").pair(2, name); }
    Dxf& endsec() { return pair(0, "ENDSEC"); }
    Dxf& eof() { return pair(0, "EOF"); }
    Dxf& line(double x1, double y1, double x2, double y2, std::string_view handle = "") {
        pair(0, "LINE");
        if (!handle.empty()) pair(5, handle);
        return pair(8, "CUT").pair(10, num(x1)).pair(20, num(y1)).pair(11, num(x2)).pair(21, num(y2));
    }
    const std::string& text() const { return text_; }

    static std::string num(double v) {
        char buf[kNumberTextSize];
        return std::string(buf, formatNumber(v, buf));
    }

private:
    std::string end_;
    std::string text_;
};

// A whole drawing around the given entities.
inline std::string drawingWith(const std::string& entities) {
    return Dxf().section("ENTITIES").raw(entities).endsec().eof().text();
}

struct Converted {
    std::optional<ConversionError> error;
    std::string output;
    ConversionStats stats;
};

inline Converted convert(const std::string& input, const BridgeSettings& settings = {}) {
    MemorySource source(input);
    MemorySink sink;
    Converted result;
    result.error = convertDxf(source, sink, settings, "in.dxf", &result.stats);
    result.output = std::move(sink.bytes);
    return result;
}

// The output split into lines at CR LF.
inline std::vector<std::string> crlfLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

// One LINE record of the output, in the eleven-pair form the converter writes.
struct LineRecord {
    std::string layer, linetype, color, handle;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

inline std::vector<LineRecord> lineRecords(const std::string& output) {
    const auto lines = crlfLines(output);
    std::vector<LineRecord> records;
    bool inEntities = false;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  2" && lines[i + 1] == "ENTITIES") inEntities = true;
        if (lines[i] == "  0" && lines[i + 1] == "ENDSEC") inEntities = false;
        if (!inEntities || lines[i] != "  0" || lines[i + 1] != "LINE" || i + 21 >= lines.size()) continue;
        LineRecord r;
        r.layer = lines[i + 3];
        r.linetype = lines[i + 5];
        r.color = lines[i + 7];
        r.handle = lines[i + 9];
        r.x1 = *parseNumber(lines[i + 11]);
        r.y1 = *parseNumber(lines[i + 13]);
        r.x2 = *parseNumber(lines[i + 17]);
        r.y2 = *parseNumber(lines[i + 19]);
        records.push_back(r);
    }
    return records;
}

}  // namespace talvor::test
