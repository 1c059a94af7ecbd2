#include "section_passes.h"

#include <algorithm>

#include <cmath>

#include "curve_pieces.h"
#include "dxf_names.h"
#include "hole_pass.h"

namespace talvor {

SectionPasses::SectionPasses(PairReader& in, PairWriter* out, const BridgeSettings& settings,
                             std::string_view fileName)
    : in_(in),
      out_(out),
      base_(settings),
      inDrawing_(settings),
      settings_(&inDrawing_),
      fileName_(fileName),
      record_(out != nullptr ? EntityRecord::Keeps::Texts : EntityRecord::Keeps::Sizes) {
    if (!out && settings.kinds.beyondLines()) counting_.emplace(discard_);
}

bool SectionPasses::fail(ErrorKind kind, std::string detail) {
    error_ = ConversionError{kind, std::string(fileName_), in_.linesRead(), std::move(detail)};
    return false;
}

// Called for every pair: the failures, rare, are kept out of its way.
inline bool SectionPasses::readPair(ErrorKind endsEarly) {
    if (out_ && out_->failed()) [[unlikely]]
        return failWriting();
    const PairReader::Status status = in_.next(pair_);
    if (status != PairReader::Status::Pair) [[unlikely]]
        return failReading(status, endsEarly);
    if (!parseSmallInteger(pair_.code, pair_.group)) [[unlikely]]
        return failCode();
    if (tracker_ && !tracker_->see(pair_)) [[unlikely]]
        return fail(ErrorKind::HandleTooLarge, std::string(pair_.value));
    return true;
}

bool SectionPasses::failWriting() { return fail(ErrorKind::CannotWriteOutput, out_->errorText()); }

bool SectionPasses::failReading(PairReader::Status status, ErrorKind endsEarly) {
    if (status == PairReader::Status::End) return fail(endsEarly);
    // The reader has not consumed the line it failed on.
    error_ = ConversionError{in_.errorKind(), std::string(fileName_), in_.linesRead() + 1, in_.errorDetail()};
    return false;
}

bool SectionPasses::failAt(ErrorKind kind, std::uint64_t line, std::string detail) {
    error_ = ConversionError{kind, std::string(fileName_), line, std::move(detail)};
    return false;
}

// A code line that holds no integer. The first line of a file may carry a UTF-8
// byte-order mark before its code; a first line that is no code at all means the
// file is something else.
bool SectionPasses::failCode() {
    const std::uint64_t codeLine = in_.linesRead() - 1;
    if (codeLine == 1) {
        constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
        if (pair_.code.starts_with(kUtf8Mark) &&
            parseSmallInteger(pair_.code.substr(kUtf8Mark.size()), pair_.group)) {
            return !tracker_ || tracker_->see(pair_) || fail(ErrorKind::HandleTooLarge, std::string(pair_.value));
        }
        return failAt(ErrorKind::NotTextDxf, 1, "its first line is not a group code");
    }
    return failAt(ErrorKind::BadGroupCode, codeLine, "\"" + std::string(pair_.code) + "\"");
}

namespace {

// The groups each loop looks at: markers, header variables, an entity's
// paper-space flag, and with a preview of everything its layer and first point.
constexpr GroupStops kSectionStops{0};
constexpr GroupStops kHeaderStops{0, 9};
constexpr GroupStops kEntityStops{0, 67};
constexpr GroupStops kPointedEntityStops{0, 8, 10, 20, 67};
// What an insert's place needs: its block, point, scales, array, rotation, extrusion.
constexpr GroupStops kInsertStops{0, 2, 8, 10, 20, 41, 42, 44, 45, 50, 67, 70, 71, 230};

}  // namespace

void SectionPasses::writePair() {
    if (out_) in_.copyCurrent(*out_, pair_);
}

// Passes over the pairs that neither this pass nor the tracker looks at, copying them.
void SectionPasses::skipPairs(const GroupStops& stops) {
    if (!tracker_) {
        in_.skipPairs(stops, out_);
        return;
    }
    GroupStops seen = stops;
    if (tracker_->addStops(seen)) in_.skipPairs(seen, out_);
}

std::string_view handleSeedText(std::string_view text, std::uint64_t seed, std::optional<std::uint64_t> lastNewHandle,
                                char* buffer) {
    if (!lastNewHandle || seed > *lastNewHandle) return text;
    return {buffer, formatHandle(*lastNewHandle + 1, buffer)};
}

// Notes the header variables the run needs and keeps the handle seed above every
// handle in the file, the new ones included.
void SectionPasses::headPair() {
    // Header variables are read in the HEADER section only, where the file keeps them.
    const Variable variable = variableNext_;
    variableNext_ = !inHeader_                        ? Variable::None
                    : isHandleSeedName(pair_)         ? Variable::HandleSeed
                    : isVariable(pair_, "$INSUNITS") ? Variable::Units
                                                     : Variable::None;
    if (variable == Variable::Units && pair_.group == 70) {
        if (!parseSmallInteger(pair_.value, stats_.units)) stats_.units = -1;
    }
    std::uint64_t seed = 0;
    if (!out_ || variable != Variable::HandleSeed || pair_.group != 5 ||
        parseHandle(pair_.value, seed) != HandleParse::Ok) {
        writePair();
        return;
    }
    char text[kNumberTextSize];
    const std::string_view value = handleSeedText(pair_.value, seed, seed_, text);
    in_.flushCopies();
    seedWritten_.seeds += 1;
    seedWritten_.offset = out_->offset() + pair_.code.size() + 2;
    seedWritten_.input.assign(pair_.value);
    seedWritten_.written.assign(value);
    out_->pair(pair_.code, value);
}

bool SectionPasses::copyHead() {
    bool pending = false;  // a pair read by the BLOCKS section's conversion and left to the head
    bool endOfFile = false;  // the pair read last is an end-of-file marker
    for (;;) {
        if (!pending && !readPair(ErrorKind::NoEntitiesSection)) {
            // A drawing of a header or blocks alone ends with its end-of-file marker:
            // it is copied as it is. One that ends otherwise ends too early.
            if (!endOfFile || !error_ || error_->kind != ErrorKind::NoEntitiesSection) return false;
            error_.reset();
            stats_.noEntitiesSection = true;
            return true;
        }
        pending = false;
        headPair();
        endOfFile = isEndOfFile(pair_);
        if (isSectionEnd(pair_)) inHeader_ = false;
        if (isSectionStart(pair_)) {
            if (!readPair(ErrorKind::NoEntitiesSection)) return false;
            writePair();
            inHeader_ = pair_.group == 2 && valueIs(pair_.value, "HEADER");
            // The header, read by now, names the drawing's units the lengths go into.
            if (valueIs(pair_.value, "ENTITIES") || valueIs(pair_.value, "BLOCKS")) takeUnits();
            if (valueIs(pair_.value, "ENTITIES")) return true;
            // Read block by block to bridge them, or to tell a view what each one draws.
            if ((blocks_ || drawsInserts()) && valueIs(pair_.value, "BLOCKS") && !convertBlocks(pending)) return false;
        }
        if (!pending && variableNext_ == Variable::None) skipPairs(inHeader_ ? kHeaderStops : kSectionStops);
    }
}

bool SectionPasses::convertEntities() {
    if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
    for (;;) {
        if (pair_.group == 0) finishOtherEntity();
        if (isSectionEnd(pair_)) break;
        if (pair_.group == 0) {
            const std::optional<CurveKind> kind = curveKindNamed(pair_.value);
            if (kind && settings_->kinds.has(*kind)) {
                if (!(*kind == CurveKind::Line ? bridgeLine() : bridgeCurve(*kind))) return false;
                continue;
            }
            if (kind && observer_ && out_ && observer_->drawsEntities()) {
                if (!drawUnchosen(*kind)) return false;
                continue;
            }
            startOtherEntity(kind);
            if (valueIs(pair_.value, "INSERT") && drawsInserts()) inserting_.emplace();
        } else if (pair_.group == 67) {
            otherInPaperSpace_ = isPaperSpaceFlag(pair_);
        } else if (otherPoint_ && (pair_.group == 10 || pair_.group == 20)) {
            notePoint();
        } else if (otherPoint_ && pair_.group == 8 && otherLayer_.empty()) {
            otherLayer_.assign(pair_.value);
        }
        if (inserting_ && pair_.group != 0) noteInsertPair();
        writePair();
        skipPairs(inserting_ ? kInsertStops : otherPoint_ ? kPointedEntityStops : kEntityStops);
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
    }
    writePair();
    return true;
}

// Cut geometry of a kind not chosen, read whole only to be drawn: copied as it
// was, and counted as the pair-by-pair copy counts it.
bool SectionPasses::drawUnchosen(CurveKind kind) {
    gaps_.other();
    const std::uint64_t startLine = in_.linesRead() - 1;
    recordKind_ = kind;
    record_.clear();
    line_.reset();
    curve_.start(kind);
    badGroupLine_ = 0;
    layerSeen_ = false;
    handle_.clear();
    const auto take = [&] {
        if (kind == CurveKind::Line) return keepLineGroup(startLine);
        if (!keepGroup(startLine)) return false;
        if (!curve_.take(pair_)) noteBadNumber("");
        return true;
    };
    if (!take()) return false;
    for (;;) {
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
        if (kind == CurveKind::Line ? pair_.group == 0 : curve_.endsEntity(pair_)) break;
        if (!take()) return false;
    }
    copyRecord();
    // A block's entities are counted where the run bridges them, never here.
    const bool inBlock = !definingBlock_.empty();
    if (!inBlock) {
        for (std::size_t i = 0; i < record_.size(); ++i) stats_.entitiesCopied += record_[i].group == 0 ? 1 : 0;
    }
    const bool paperSpace = kind == CurveKind::Line ? line_.paperSpace : curve_.paperSpace();
    if (paperSpace) return true;
    if (!inBlock) ++stats_.leftAlone[static_cast<std::size_t>(kind)];
    std::vector<Vec2> outline;
    if (badGroupLine_ == 0 && kind == CurveKind::Line) {
        outline = {{line_.x1, line_.y1}, {line_.x2, line_.y2}};
    } else if (badGroupLine_ == 0) {
        if (const auto shape = curve_.shape()) outline = curveOutline(*shape);
    }
    // What is no curve (a 3-D polyline, a mesh) is no cut geometry to show.
    if (!outline.empty()) tellWithout(EntityFate::NotChosen, kind, std::move(outline));
    return true;
}

// The BLOCKS section: the definitions model space inserts get their entities
// bridged as model space's are, each once in its own coordinates; the rest is copied.
// The section ends at its ENDSEC, or where another section starts, as the head
// reads it without --blocks: the option never changes which ENTITIES is converted.
bool SectionPasses::convertBlocks(bool& pending) {
    if (!readPair(ErrorKind::NoEntitiesSection)) return false;
    for (;;) {
        // A block that lacks its ENDBLK ends with the section.
        if (isSectionEnd(pair_) || isSectionStart(pair_)) enterBlock({}, nullptr);
        if (isSectionEnd(pair_)) {
            writePair();
            return true;
        }
        if (isSectionStart(pair_)) {
            pending = true;
            return true;
        }
        if (isMarker(pair_, "BLOCK")) {
            if (!copyBlockHeader()) return false;
            continue;
        }
        if (pair_.group == 0) finishInsert(false);  // a block holds no paper space
        if (isMarker(pair_, "ENDBLK")) {
            enterBlock({}, nullptr);
            definingBlock_.clear();
        }
        if (pair_.group == 0 && (!block_.empty() || drawsInserts())) {
            const std::optional<CurveKind> kind = curveKindNamed(pair_.value);
            if (kind && !block_.empty() && settings_->kinds.has(*kind)) {
                if (!(*kind == CurveKind::Line ? bridgeLine() : bridgeCurve(*kind))) return false;
                continue;
            }
            // What a block draws that is not bridged, for a view that draws its inserts.
            if (kind && !definingBlock_.empty() && drawsInserts() && observer_->drawsEntities()) {
                if (!drawUnchosen(*kind)) return false;
                continue;
            }
            if (valueIs(pair_.value, "INSERT") && drawsInserts()) {
                inserting_.emplace();
                inserting_->within = definingBlock_;
            }
        } else if (inserting_) {
            noteInsertPair();
        }
        writePair();
        if (!readPair(ErrorKind::NoEntitiesSection)) return false;
    }
}

// Copies a BLOCK record up to its first entity, noting whether it is one to bridge.
bool SectionPasses::copyBlockHeader() {
    std::string name;
    Vec2 base;
    do {
        if (pair_.group == 2 && name.empty()) name = withoutTrailingBlanks(pair_.value);
        if (pair_.group == 10 || pair_.group == 20) {
            (pair_.group == 10 ? base.x : base.y) = parseNumber(pair_.value).value_or(0);
        }
        writePair();
        if (!readPair(ErrorKind::NoEntitiesSection)) return false;
    } while (pair_.group != 0);
    definingBlock_ = name;
    if (drawsInserts()) observer_->block(name, base);
    if (!blocks_) return true;
    const auto placing = blocks_->find(name);
    if (placing == blocks_->end()) return true;
    if (!placing->second.refusal.empty()) {
        if (stats_.blocksLeft++ == 0) stats_.blockLeft = {name, placing->second.refusal};
        return true;
    }
    enterBlock(name, &placing->second);
    ++stats_.blocksBridged;
    return true;
}

// A block's entities are bridged at the scale it is shown at, and counted as often.
void SectionPasses::enterBlock(std::string name, const BlockPlacing* placing) {
    block_ = std::move(name);
    if (collector_) collector_->enterSpace(block_);
    shown_ = placing ? Shown{placing->scale, placing->placed} : Shown{};
    if (shown_.scale != 1) scaled_ = atScale(inDrawing_, shown_.scale);
    settings_ = shown_.scale != 1 ? &scaled_ : &inDrawing_;
}

void SectionPasses::takeUnits() {
    if (!base_.givenIn) return;
    inDrawing_ = inDrawingUnits(base_, stats_.units);
    settings_ = &inDrawing_;
}

void SectionPasses::startOtherEntity(std::optional<CurveKind> kind) {
    gaps_.other();
    ++stats_.entitiesCopied;
    otherKind_ = kind;
    otherInPaperSpace_ = false;
    // Its first point, for a preview of everything: a text's, a point's, an insert's place.
    otherPoint_ = observer_ && out_ && observer_->drawsAll() && !kind ? std::optional<Vec2>(Vec2{}) : std::nullopt;
    otherPointGroups_ = 0;
    otherLayer_.clear();
}

void SectionPasses::notePoint() {
    const bool x = pair_.group == 10;
    if (otherPointGroups_ & (x ? 1u : 2u)) return;
    const auto value = parseNumber(pair_.value);
    if (!value || !std::isfinite(*value)) return;
    (x ? otherPoint_->x : otherPoint_->y) = *value;
    otherPointGroups_ |= x ? 1u : 2u;
}

bool SectionPasses::drawsInserts() const { return observer_ && out_ && observer_->drawsInserts(); }

void SectionPasses::noteInsertPair() {
    InsertReport& i = *inserting_;
    const auto number = [&] { return parseNumber(pair_.value).value_or(0); };
    int count = 0;
    switch (pair_.group) {
        case 2: i.name = withoutTrailingBlanks(pair_.value); break;
        case 10: i.at.x = number(); break;
        case 20: i.at.y = number(); break;
        case 41: i.scaleX = number(); break;
        case 42: i.scaleY = number(); break;
        case 44: i.columnSpacing = number(); break;
        case 45: i.rowSpacing = number(); break;
        case 50: i.rotation = number() * 3.14159265358979323846 / 180; break;
        case 70: i.columns = parseSmallInteger(pair_.value, count) && count > 1 ? count : 1; break;
        case 71: i.rows = parseSmallInteger(pair_.value, count) && count > 1 ? count : 1; break;
        case 230: i.mirrored = number() < 0; break;
        default: break;
    }
}

// An insert read whole is told, unless it is of paper space.
void SectionPasses::finishInsert(bool paperSpace) {
    if (!inserting_) return;
    if (!paperSpace && !inserting_->name.empty()) observer_->insert(*inserting_);
    inserting_.reset();
}

void SectionPasses::finishOtherEntity() {
    finishInsert(otherInPaperSpace_);
    if (otherKind_ && !otherInPaperSpace_) ++stats_.leftAlone[static_cast<std::size_t>(*otherKind_)];
    otherKind_.reset();
    if (otherPoint_ && otherPointGroups_ == 3 && !otherInPaperSpace_) {
        EntityReport report;
        report.layer = otherLayer_.empty() ? std::string_view("0") : std::string_view(otherLayer_);
        report.fate = EntityFate::NonCut;
        report.outline = {*otherPoint_};
        observer_->entity(report);
    }
    otherPoint_.reset();
}

bool SectionPasses::copyTail() {
    for (;;) {
        if (!readPair(ErrorKind::NoEndOfFile)) return false;
        writePair();
        if (isEndOfFile(pair_)) return true;
        skipPairs(kSectionStops);
    }
}

namespace {

// Every value the segment formulas form stays below this sum times a small factor,
// so a finite sum means finite points. Z is interpolated through a product.
double magnitude(const LineEntity& line, const BridgeSettings& settings) {
    const double reach = line.length + settings.bridgeWidth + settings.edgeDistance;
    return 8 * (std::abs(line.x1) + std::abs(line.y1) + std::abs(line.x2) + std::abs(line.y2) + reach +
                (std::abs(line.z1) + std::abs(line.z2)) * (1 + reach));
}

}  // namespace

// Geometry on a layer the filter leaves out is copied as it is, and joins no contour.
bool SectionPasses::layerAdmitted(CurveKind kind) {
    if (!settings_->layers.active() || settings_->layers.admits(layerSeen_ ? std::string_view(layer_) : "0")) return true;
    ++stats_.layersSkipped;
    if (observer_ && out_) {
        // Drawn where its numbers can be read: nothing else is computed for it.
        std::vector<Vec2> outline;
        if (observer_->drawsEntities() && badGroupLine_ == 0) {
            if (kind == CurveKind::Line) {
                outline = {{line_.x1, line_.y1}, {line_.x2, line_.y2}};
            } else if (const auto shape = curve_.shape()) {
                outline = curveOutline(*shape);
            }
        }
        tellWithout(EntityFate::LayerExcluded, kind, std::move(outline));
    }
    copyRecord();
    return false;
}

void SectionPasses::noteLayer() {
    if (pair_.group == 8 && !layerSeen_ && (collector_ || observer_ || settings_->layers.active())) {
        layer_.assign(pair_.value);
        layerSeen_ = true;
    }
    if (pair_.group == 5 && handle_.empty() && collector_ && collector_->identifies()) handle_.assign(pair_.value);
}

std::optional<std::vector<Stretch>> SectionPasses::contourPieces(Vec2 start, Vec2 end, double length, bool closed,
                                                                  CurveDirections directions,
                                                                  const std::vector<double>& corners) {
    const std::size_t entity = noteEntity(start, end, length, closed, directions, corners);
    if (!contourPlan_) return std::nullopt;
    return contourPlan_->piecesOf(entity, length);
}

// The first pass of a run that keeps gaps off stretches cut twice: the entity's
// straight stretches, a LINE's or a flat polyline's segments.
void SectionPasses::noteStraights(const CurveShape* shape) {
    if (!collector_ || !settings_->contours || !settings_->avoidSharedCuts) return;
    if (!shape) {
        collector_->addStraight({line_.x1, line_.y1}, {line_.x2, line_.y2}, 0);
        return;
    }
    const auto* path = std::get_if<PathShape>(shape);
    if (!path || path->normal.x != 0 || path->normal.y != 0) return;
    const auto world = [&](Vec2 p) {
        const Vec3 w = objectToWorld({p.x, p.y, 0}, path->normal);
        return Vec2{w.x, w.y};
    };
    const BulgePath& b = path->path;
    for (std::size_t k = 0; k < b.segments(); ++k) {
        if (!b.isArc(k)) collector_->addStraight(world(b.segmentStart(k)), world(b.segmentEnd(k)), b.startOf(k));
    }
}

// Every bridgeable entity has its number, the same in every pass.
std::size_t SectionPasses::noteEntity(Vec2 start, Vec2 end, double length, bool closed, CurveDirections directions,
                                      const std::vector<double>& corners) {
    const std::size_t entity = contourEntity_++;
    if (contourPlan_ && !holes_) lastContour_ = contourPlan_->contourOf(entity);
    if (collector_) {
        // A block's entities join only each other: their layer is qualified by the block.
        const std::string_view layer = layerSeen_ ? std::string_view(layer_) : "0";
        const std::string inBlock = block_.empty() ? std::string() : "\x01" + block_ + "\x01" + std::string(layer);
        collector_->add(start, end, length, closed, block_.empty() ? layer : std::string_view(inBlock), shown_, recordKind_);
        if (collector_->identifies()) collector_->addHandle(handle_);
        if (settings_->cornerClearance > 0) {
            collector_->addDirections({static_cast<float>(directions.start), static_cast<float>(directions.end)});
        }
        if (!corners.empty()) collector_->addCorners(corners);
    }
    return entity;
}

bool SectionPasses::noteHoleEdges(const CurveShape* shape) {
    const std::size_t entity = contourEntity_++;
    const std::uint32_t contour = contourPlan_->contourOf(entity);
    if (!contourPlan_->closedContour(contour)) return true;
    const std::uint32_t layer = contourPlan_->layerOf(contour);
    if (shape) holes_->curve(*shape, layer, contour);
    else holes_->line({line_.x1, line_.y1}, {line_.x2, line_.y2}, layer, contour);
    return true;
}

bool SectionPasses::keepGroup(std::uint64_t startLine) {
    noteLayer();
    if (record_.add(pair_)) [[likely]]
        return true;
    return failTooLarge(startLine);
}

bool SectionPasses::failTooLarge(std::uint64_t startLine) {
    return failAt(ErrorKind::EntityTooLarge, startLine,
                  "the " + std::string(kCurveKindNames[static_cast<std::size_t>(recordKind_)]) + " is longer than " +
                      std::to_string(EntityRecord::kMaxBytes) + " bytes");
}

bool SectionPasses::keepLineGroup(std::uint64_t startLine) {
    if (!keepGroup(startLine)) return false;
    if (!takeLineGroup(line_, pair_)) noteBadNumber("");
    return true;
}

// Reads the whole LINE into its record: only its end says whether it is cut geometry.
bool SectionPasses::bridgeLine() {
    const std::uint64_t startLine = in_.linesRead() - 1;
    recordKind_ = CurveKind::Line;
    line_.reset();
    record_.clear();
    if (!out_) record_.setKeeps(EntityRecord::Keeps::Sizes);
    badGroupLine_ = 0;
    layerSeen_ = false;
    handle_.clear();
    if (!keepLineGroup(startLine)) return false;
    for (;;) {
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
        if (pair_.group == 0) break;
        if (!keepLineGroup(startLine)) return false;
    }
    return finishLine(startLine);
}

void SectionPasses::copyRecord() {
    if (!out_) return;
    in_.flushCopies();
    out_->raw(record_.bytes().data(), record_.bytes().size());
}

// `shape`: the curve's, or none for the LINE read.
void SectionPasses::noteLongest(double ownLength, std::uint64_t startLine, const CurveShape* shape) {
    const double length = ownLength * shown_.scale;
    if (stats_.longestCutAt == 0 || length > stats_.longestCut) {
        stats_.longestCut = length;
        stats_.longestCutAt = startLine;
        // Where it starts, in model space; a block's entity has no one place.
        stats_.longestCutStart = !block_.empty() ? std::nullopt
                                 : shape          ? std::optional<Vec2>(curveEnds(*shape).start)
                                                  : std::optional<Vec2>(Vec2{line_.x1, line_.y1});
    }
}

bool SectionPasses::finishLine(std::uint64_t startLine) {
    if (line_.paperSpace) {
        ++stats_.paperSpaceLines;
        copyRecord();
        return true;
    }
    if (!layerAdmitted(CurveKind::Line)) return true;
    if (badGroupLine_ != 0) return failAt(ErrorKind::BadCoordinate, badGroupLine_, badGroupDetail_);
    computeLength(line_);
    if (!std::isfinite(magnitude(line_, *settings_))) return failAt(ErrorKind::CoordinateOverflow, startLine);
    if (block_.empty()) gaps_.line({line_.x1, line_.y1}, {line_.x2, line_.y2}, line_.length, stats_.gapWidths);
    if (holes_) return noteHoleEdges(nullptr);
    if (settings_->contours || settings_->placesFreely()) return finishLineByPieces(startLine);
    // A LINE alone is never a hole, but it keeps the count of the entities.
    if (tracksEntities()) noteEntity({line_.x1, line_.y1}, {line_.x2, line_.y2}, line_.length, false);
    const SegmentPlan plan = planSegments(line_.length, *settings_);
    if (observer_ && out_) {
        std::vector<Stretch> pieces;
        for (int i = 0; i < plan.count; ++i) {
            const Segment& s = plan.segments[static_cast<std::size_t>(i)];
            pieces.push_back({s.from.distance(line_.length), s.to.distance(line_.length)});
        }
        tellLine(plan.bridges > 0 ? EntityFate::Bridged : EntityFate::NoBridge, plan.bridges > 0 ? &pieces : nullptr);
    }
    if (out_) writeLine(plan);
    takeLineHandles(static_cast<std::size_t>(plan.count));
    ++stats_.lineEntities;
    if (plan.bridges > 0) stats_.bridged[static_cast<std::size_t>(CurveKind::Line)] += shown_.placed;
    noteLongest(line_.length, startLine, nullptr);
    stats_.segmentsWritten += static_cast<std::uint64_t>(plan.count);
    stats_.bridgesMade += static_cast<std::uint64_t>(plan.bridges) * shown_.placed;
    return true;
}

// A LINE cut where its contour's plan, or the placement rules, put its pieces.
bool SectionPasses::finishLineByPieces(std::uint64_t startLine) {
    noteLongest(line_.length, startLine, nullptr);
    ++stats_.lineEntities;
    std::optional<std::vector<Stretch>> pieces;
    if (settings_->contours) {
        const double direction = std::atan2(line_.y2 - line_.y1, line_.x2 - line_.x1);
        pieces = contourPieces({line_.x1, line_.y1}, {line_.x2, line_.y2}, line_.length, false, {direction, direction});
        noteStraights(nullptr);
    } else {
        if (tracksEntities()) noteEntity({line_.x1, line_.y1}, {line_.x2, line_.y2}, line_.length, false);
        GapPlan plan = planOpenCurve(line_.length, *settings_);
        stats_.bridgesMade += static_cast<std::uint64_t>(plan.bridges) * shown_.placed;
        stats_.bridgesLeftOut += static_cast<std::uint64_t>(plan.leftOut) * shown_.placed;
        if (plan.bridges > 0) pieces = std::move(plan.pieces);
    }
    if (observer_ && out_) {
        tellLine(settings_->contours ? contourFate(pieces.has_value()) : pieces ? EntityFate::Bridged : EntityFate::NoBridge,
                 pieces ? &*pieces : nullptr);
    }
    if (!pieces) {
        copyRecord();
        ++stats_.segmentsWritten;
        return true;
    }
    if (out_) writeLinePieces(*pieces);
    takeLineHandles(pieces->size());
    stats_.segmentsWritten += pieces->size();
    stats_.bridged[static_cast<std::size_t>(CurveKind::Line)] += shown_.placed;
    return true;
}

// The first segment keeps the source's handle; a LINE without one gives none to its segments.
void SectionPasses::takeLineHandles(std::size_t segments) {
    if (!line_.hasHandle || segments < 2) return;
    nextHandle_ += segments - 1;
    stats_.handlesAdded += segments - 1;
}

void SectionPasses::noteBadNumber(std::string_view entity) {
    if (badGroupLine_ != 0) return;
    badGroupLine_ = in_.linesRead();
    badGroupDetail_ = std::string(entity) + "group \"" + std::string(pair_.code) + "\" has \"" +
                      std::string(pair_.value) + "\"";
}

void SectionPasses::writeLinePieces(const std::vector<Stretch>& pieces) {
    in_.flushCopies();
    computeAngle(line_);
    const LineTrig trig{std::cos(line_.angle), std::sin(line_.angle)};
    layout_.plan(record_, line_);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (out_->failed()) return;  // the run has failed: no use writing on
        const Stretch& piece = pieces[i];
        // The line's own ends where a piece reaches them, so they stay exact.
        const LinePoint from = piece.from <= 0 ? LinePoint{LinePoint::Kind::Start}
                                               : LinePoint{LinePoint::Kind::Along, piece.from};
        const LinePoint to = piece.to >= line_.length ? LinePoint{LinePoint::Kind::End}
                                                      : LinePoint{LinePoint::Kind::Along, piece.to};
        layout_.write(*out_, trig, {from, to}, i == 0, nextHandle_ + i);
    }
}

void SectionPasses::writeLine(const SegmentPlan& plan) {
    // A line that keeps whole is its record as it was.
    if (plan.bridges == 0) {
        copyRecord();
        return;
    }
    in_.flushCopies();
    computeAngle(line_);
    const LineTrig trig = lineTrig(line_, plan);
    layout_.plan(record_, line_);
    for (int i = 0; i < plan.count; ++i) {
        layout_.write(*out_, trig, plan.segments[static_cast<std::size_t>(i)], i == 0,
                      nextHandle_ + static_cast<std::uint64_t>(i));
    }
}

// Reads the whole entity (a POLYLINE with its vertices) into its record, then
// writes it as pieces or, when it gets no bridge, as it was.
bool SectionPasses::bridgeCurve(CurveKind kind) {
    gaps_.other();
    const std::uint64_t startLine = in_.linesRead() - 1;
    recordKind_ = kind;
    record_.clear();
    // Counting a curve's new handles asks only whether it has one; a POLYLINE's
    // are counted by writing it, to nowhere.
    if (!out_) record_.setKeeps(kind == CurveKind::Polyline ? EntityRecord::Keeps::Texts : EntityRecord::Keeps::Groups);
    curve_.start(kind);
    badGroupLine_ = 0;
    layerSeen_ = false;
    handle_.clear();
    if (!keepGroup(startLine)) return false;
    for (;;) {
        if (!readPair(ErrorKind::NoEntitiesEnd)) return false;
        if (curve_.endsEntity(pair_)) break;
        if (!keepGroup(startLine)) return false;
        if (!curve_.take(pair_)) noteBadNumber(std::string(kCurveKindNames[static_cast<std::size_t>(kind)]) + ": ");
    }
    return finishCurve(startLine);
}

bool SectionPasses::finishCurve(std::uint64_t startLine) {
    if (curve_.paperSpace()) {
        copyRecord();
        return true;
    }
    if (!layerAdmitted(curve_.kind())) return true;
    if (badGroupLine_ != 0) return failAt(ErrorKind::BadCurveNumber, badGroupLine_, badGroupDetail_);
    const std::optional<CurveShape> shape = curve_.shape();
    if (!shape) {
        if (!curve_.refusal().empty()) noteRefused(startLine, curve_.refusal());
        copyRecord();
        return true;
    }
    const double length = curveLength(*shape);
    if (!std::isfinite(8 * (length + curve_.magnitude() + settings_->bridgeWidth + settings_->edgeDistance))) {
        noteRefused(startLine, "it is too large to bridge");
        copyRecord();
        return true;
    }
    if (holes_) return noteHoleEdges(&*shape);
    noteLongest(length, startLine, &*shape);
    GapPlan& plan = curvePlan_;
    if (settings_->contours) {
        const CurveEnds ends = curveEnds(*shape);
        const bool corners = settings_->cornerClearance > 0 && collector_;
        auto pieces = contourPieces(ends.start, ends.end, length, curveClosed(*shape),
                                    corners ? curveDirections(*shape) : CurveDirections{},
                                    corners ? curveCorners(*shape, settings_->cornerAngle) : std::vector<double>{});
        noteStraights(&*shape);
        if (observer_ && out_) tellCurve(contourFate(pieces.has_value()), *shape, length, pieces ? &*pieces : nullptr);
        if (!pieces) {
            copyRecord();
            return true;
        }
        plan = GapPlan{.pieces = std::move(*pieces)};
    } else {
        if (tracksEntities()) {
            const CurveEnds ends = curveEnds(*shape);
            const std::size_t entity = noteEntity(ends.start, ends.end, length, curveClosed(*shape));
            // A closed entity that lies inside another is a hole, its slug left to fall free.
            if (contourPlan_ && contourPlan_->isHole(entity)) {
                if (observer_ && out_) tellCurve(EntityFate::Hole, *shape, length, nullptr);
                copyRecord();
                return true;
            }
        }
        const std::vector<double> corners = settings_->cornerClearance > 0 ? curveCorners(*shape, settings_->cornerAngle)
                                                                          : std::vector<double>{};
        if (curveClosed(*shape)) planClosedCurve(length, *settings_, corners, plan);
        else planOpenCurve(length, *settings_, corners, plan);
        stats_.bridgesLeftOut += static_cast<std::uint64_t>(plan.leftOut) * shown_.placed;
        if (observer_ && out_) {
            tellCurve(plan.pieces.empty() ? EntityFate::NoBridge : EntityFate::Bridged, *shape, length,
                      plan.pieces.empty() ? nullptr : &plan.pieces);
        }
        if (plan.pieces.empty()) {
            copyRecord();
            return true;
        }
    }
    in_.flushCopies();
    const std::uint64_t before = nextHandle_;
    // A POLYLINE's pieces take a handle for each vertex: counting them is writing them.
    if (out_ || curve_.kind() == CurveKind::Polyline) {
        stats_.piecesWritten += writeCurvePieces(out_ ? *out_ : *counting_, record_, curve_.kind(), *shape, plan,
                                                 nextHandle_);
    } else {
        stats_.piecesWritten += countCurvePieces(record_, *shape, plan, nextHandle_);
    }
    stats_.handlesAdded += nextHandle_ - before;
    stats_.bridgesMade += static_cast<std::uint64_t>(plan.bridges) * shown_.placed;
    stats_.bridged[static_cast<std::size_t>(curve_.kind())] += shown_.placed;
    return true;
}

// A curve of a chosen kind whose numbers cannot be measured: copied as it is,
// counted, and the first one named.
void SectionPasses::noteRefused(std::uint64_t startLine, std::string_view why) {
    const CurveKind kind = curve_.kind();
    ++stats_.refused[static_cast<std::size_t>(kind)];
    if (stats_.refusedAt == 0) {
        stats_.refusedAt = startLine;
        stats_.refusedKind = kind;
        stats_.refusedWhy = why;
    }
    if (observer_ && out_) tellWithout(EntityFate::NoBridge, kind, {});
}

bool SectionPasses::finish(bool ok) {
    stats_.linesRead = in_.linesRead();
    if (!ok || !out_) return ok;
    in_.flushCopies();
    if (!out_->flush()) return fail(ErrorKind::CannotWriteOutput, out_->errorText());
    return ok;
}

bool SectionPasses::run() {
    const bool ok = copyHead() && (stats_.noEntitiesSection || (convertEntities() && copyTail()));
    if (contourPlan_) {
        if (settings_->contours) {
            stats_.bridgesMade = contourPlan_->bridges();
            stats_.bridgesLeftOut = contourPlan_->leftOut();
            stats_.bridgesOnSharedCuts = contourPlan_->leftOutShared();
        }
        stats_.holesSkipped = contourPlan_->holes();
        stats_.unmatchedEdits = contourPlan_->unmatchedEdits();
    }
    return finish(ok);
}

}  // namespace talvor
