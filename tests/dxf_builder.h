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
        // The length is capped at three before the subtraction, because a code such as 1000 would
        // otherwise wrap the unsigned result round to a huge padding. Code 5 gets two blanks, 1000
        // gets none.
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
    // An empty handle leaves group 5 out altogether, which makes a LINE without a handle rather
    // than one with an empty value.
    Dxf& line(double x1, double y1, double x2, double y2, std::string_view handle = "") {
        pair(0, "LINE");
        if (!handle.empty()) pair(5, handle);
        return pair(8, "CUT").pair(10, num(x1)).pair(20, num(y1)).pair(11, num(x2)).pair(21, num(y2));
    }
    const std::string& text() const { return text_; }

    static std::string num(double v) {
        // Uses the program's own number format, so a coordinate built here has the same form as
        // one written with formatNumber.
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
    // The bytes are taken over even after an error, so a test can check that nothing was written.
    result.output = std::move(sink.bytes);
    return result;
}

// The output split into lines at CR LF.
inline std::vector<std::string> crlfLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        // Text after the last CR LF is kept as a line of its own, while a text that ends in CR LF
        // adds no empty line.
        if (end == std::string_view::npos) {
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

// One LINE record of the output's ENTITIES section: its groups in order and the
// ones the tests look at most.
struct LineRecord {
    std::vector<std::pair<std::string, std::string>> groups;  // code and value lines as written
    // With several groups 5 or 8 these hold the last one, whereas value() gives the first.
    std::string layer, handle;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;

    // The value of the first group with this code, or "-" when there is none.
    std::string value(int code) const {
        for (const auto& [c, v] : groups) {
            if (std::stoi(c) == code) return v;
        }
        return "-";
    }
};

// The LINEs of the ENTITIES section, or of another section (BLOCKS) named.
inline std::vector<LineRecord> lineRecords(const std::string& output, std::string_view section = "ENTITIES") {
    const auto lines = crlfLines(output);
    std::vector<LineRecord> records;
    bool inEntities = false;
    LineRecord* open = nullptr;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::stoi(lines[i]);
        const std::string& value = lines[i + 1];
        if (code == 2 && value == section) inEntities = true;
        if (code == 0) {
            open = nullptr;
            if (value == "ENDSEC") inEntities = false;
            if (inEntities && value == "LINE") open = &records.emplace_back();
        }
        if (!open) continue;
        open->groups.emplace_back(lines[i], value);
        const auto number = [&] { return *parseNumber(value); };
        switch (code) {
            case 5: open->handle = value; break;
            case 8: open->layer = value; break;
            case 10: open->x1 = number(); break;
            case 20: open->y1 = number(); break;
            case 30: open->z1 = number(); break;
            case 11: open->x2 = number(); break;
            case 21: open->y2 = number(); break;
            case 31: open->z2 = number(); break;
            default: break;
        }
    }
    return records;
}

}  // namespace talvor::test
