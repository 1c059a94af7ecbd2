#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "curve_kinds.h"
#include "settings_texts.h"

namespace talvor {

struct CliOptions {
    SettingsTexts settings;
    CurveKinds kinds = CurveKinds::lineOnly();
    bool contours = false;
    std::string joinTolerance;  // empty: relative to the drawing's size
    // The placement rules, as numbers; the defaults leave them off.
    double spacing = 0;
    double minLength = -1;
    double cornerClearance = 0;
    double cornerAngle = 30;
    std::vector<std::string> layers;
    std::vector<std::string> excludedLayers;
    bool skipHoles = false;
    bool blocks = false;
    bool verbose = false;
    std::string report;   // empty: none
    std::string preview;  // empty: none
    bool previewAll = false;
    bool dryRun = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::string input;
    std::string output;
};

// Reads the command line (without the program name); false with `problem` set
// when it cannot be understood.
bool parseCliOptions(const std::vector<std::string_view>& args, CliOptions& options, std::string& problem);

std::string_view cliUsage();

}  // namespace talvor
