#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "curve_kinds.h"
#include "drawing_units.h"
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
    BridgeRule rule = BridgeRule::Length;
    std::vector<SizeClass> sizes, holeSizes;
    std::optional<LengthUnit> units;  // the unit the lengths are given in; none: the drawing's
    int drawingUnits = 0;  // the drawing's units as said ($INSUNITS code); 0: as it names them
    bool avoidSharedCuts = true;
    bool blocks = false;
    bool failOnFall = false;  // a part that would fall free fails the run
    bool verbose = false;
    std::string plan;      // a bridge plan to replay; "auto": the one beside INPUT; empty: none
    std::string savePlan;  // where to write the run's own plan; empty: nowhere
    bool strictPlan = false;  // an edit of the plan that matches no contour fails the run
    std::string preset;    // a preset file whose settings stand where no option is given
    std::vector<std::string> given;  // the settings' options given, which a plan's settings do not override
    std::string report;   // empty: none
    std::string preview;  // empty: none
    bool previewAll = false;
    bool dryRun = false;
    bool quiet = false;
    bool force = false;  // replace a read-only OUTPUT
    bool json = false;  // a JSON object a file instead of the summary lines
    bool help = false;
    bool version = false;
    // Many files: into a folder, or beside each input with a suffix.
    std::string outputDir;
    std::string suffix;
    bool recursive = false;
    unsigned jobs = 0;  // 0: as many as the machine has cores
    std::string input;   // one file: INPUT and OUTPUT
    std::string output;
    std::vector<std::string> inputs;  // many files: each INPUT as given

    bool batch() const { return !outputDir.empty() || !suffix.empty(); }
    bool isGiven(std::string_view option) const { return std::find(given.begin(), given.end(), option) != given.end(); }
};

// Reads the command line (without the program name); false with `problem` set
// when it cannot be understood.
bool parseCliOptions(const std::vector<std::string_view>& args, CliOptions& options, std::string& problem);

std::string cliUsage();

// The message for an option the others leave without effect (--join-tolerance
// without --contours…), with the settings as they are; nullopt where each
// option given has its effect. `settingsFile`: a plan or preset whose settings
// were taken too, named in the message.
std::optional<std::string> optionWithoutEffect(const CliOptions& options, const std::string& settingsFile = {});

}  // namespace talvor
