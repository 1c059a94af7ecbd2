#include "contour_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <tuple>
#include <unordered_map>

#include <oneapi/tbb/parallel_sort.h>

#include "number_text.h"
#include "saturating_count.h"
#include "thread_arena.h"

namespace talvor {

void ContourCollector::add(Vec2 start, Vec2 end, double length, bool closed, std::string_view layer, Shown shown,
                           CurveKind kind) {
    const auto [at, added] = layers_.try_emplace(std::string(layer), static_cast<std::uint32_t>(layers_.size()));
    if (added) shown_.push_back(shown);
    members_.push_back({start, end, length, at->second, closed, kind});
    if (identifies_) handles_.emplace_back();
}

void ContourCollector::append(const ContourCollector& part, std::uint64_t offset) {
    const auto entities = static_cast<std::uint32_t>(members_.size());
    std::vector<std::uint32_t> layerOf(part.layers_.size());
    for (const auto& [name, id] : part.layers_) {
        const auto [at, added] = layers_.try_emplace(name, static_cast<std::uint32_t>(layers_.size()));
        if (added) shown_.push_back(part.shown_[id]);
        layerOf[id] = at->second;
    }
    for (ContourMember m : part.members_) {
        m.layer = layerOf[m.layer];
        members_.push_back(m);
    }
    for (MemberCorner c : part.corners_) corners_.push_back({c.entity + entities, c.at});
    directions_.insert(directions_.end(), part.directions_.begin(), part.directions_.end());
    shared_.append(part.shared_, entities);
    handles_.insert(handles_.end(), part.handles_.begin(), part.handles_.end());
    boxes_.insert(boxes_.end(), part.boxes_.begin(), part.boxes_.end());
    for (std::uint64_t s : part.starts_) starts_.push_back(offset + s);
}

std::vector<std::string> ContourCollector::layerNames() const {
    std::vector<std::string> names(layers_.size());
    for (const auto& [name, id] : layers_) names[id] = name;
    return names;
}

void ContourCollector::addCorners(const std::vector<double>& at) {
    const auto entity = static_cast<std::uint32_t>(members_.size() - 1);
    for (double a : at) corners_.push_back({entity, a});
}

std::size_t ContourCollector::bytes() const {
    std::size_t names = 0;
    for (const auto& [name, id] : layers_) names += name.size() + sizeof id;
    return members_.size() * sizeof(ContourMember) + corners_.capacity() * sizeof(MemberCorner) +
           directions_.size() * sizeof(MemberDirections) + names;
}

namespace {

// The box around every end.
struct EndBounds {
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
};

EndBounds endBounds(const Members& members) {
    EndBounds b;
    for (const ContourMember& m : members) {
        for (Vec2 p : {m.start, m.end}) {
            b.minX = std::min(b.minX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxX = std::max(b.maxX, p.x);
            b.maxY = std::max(b.maxY, p.y);
        }
    }
    return b;
}

}  // namespace

double ContourCollector::extent() const {
    const EndBounds b = endBounds(members_);
    return members_.empty() ? 0 : std::hypot(b.maxX - b.minX, b.maxY - b.minY);
}

namespace {

constexpr std::uint32_t kNone = ~std::uint32_t{0};

// An end of an entity: 2 i for the start of entity i, 2 i + 1 for its end.
Vec2 endPoint(const Members& members, std::uint32_t end) {
    const ContourMember& m = members[end / 2];
    return end % 2 ? m.end : m.start;
}

// The grid cells ends are sorted by: no smaller than the tolerance, so ends that
// meet lie in the same or neighbouring cells, and few enough across the drawing
// that a cell's index fits 31 bits.
class EndGrid {
public:
    EndGrid(const Members& members, double tolerance) {
        const EndBounds b = endBounds(members);
        originX_ = std::isfinite(b.minX) ? b.minX : 0;
        originY_ = std::isfinite(b.minY) ? b.minY : 0;
        const double span = std::max(b.maxX - b.minX, b.maxY - b.minY);
        cell_ = std::max(tolerance, std::isfinite(span) ? span / kCells : 0);
        if (!(cell_ > 0) || !std::isfinite(cell_)) cell_ = 1;
    }
    std::uint32_t x(double v) const { return index(v - originX_); }
    std::uint32_t y(double v) const { return index(v - originY_); }

private:
    static constexpr double kCells = 1u << 30;
    std::uint32_t index(double offset) const {
        const double q = std::floor(offset / cell_);
        return q >= 0 && q <= kCells ? static_cast<std::uint32_t>(q) : 0;
    }
    double originX_ = 0, originY_ = 0, cell_ = 1;
};

struct End {
    std::uint32_t layer, x, y, id;
    auto cell() const { return std::tuple(layer, x, y); }
};

bool byCell(const End& a, const End& b) { return a.cell() < b.cell(); }

// What an end meets: how many other ends lie within the tolerance, counted up
// to two, and the first of them.
struct Met {
    std::uint8_t count = 0;
    std::uint32_t other = kNone;
};

// For each end, the ends within the tolerance on its layer, up to two: those in
// its own cell first, then in the eight around it (a cell is no smaller than the
// tolerance), and the search stops at the second end met. Ends that crowd (many
// at one point, or a tolerance larger than the drawing) crowd in one cell and
// each meets two at once; a cell holds only a few ends that meet fewer than two
// of its own, and only those look further. So the work grows with the ends, not
// with their pairs.
std::vector<Met> meetNearEnds(const Members& members, double tolerance, unsigned threads) {
    const EndGrid grid(members, tolerance);
    std::vector<End> ends;
    ends.reserve(2 * members.size());
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        // A piece of no length (a zero-length LINE at a junction) joins nothing.
        if (members[i].closed || !(members[i].length > tolerance)) continue;
        for (std::uint32_t id : {2 * i, 2 * i + 1}) {
            const Vec2 p = endPoint(members, id);
            ends.push_back({members[i].layer, grid.x(p.x), grid.y(p.y), id});
        }
    }
    constexpr int kAround[9][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};
    std::vector<Met> met(2 * members.size());
    // Each end settles its own: the order they are taken in, or their order within a cell, changes nothing.
    const auto meet = [&](const End& e) {
        Met& m = met[e.id];
        const Vec2 p = endPoint(members, e.id);
        for (const auto& [dx, dy] : kAround) {
            if (m.count == 2) break;
            if ((dx < 0 && e.x == 0) || (dy < 0 && e.y == 0)) continue;
            const End key{e.layer, e.x + static_cast<std::uint32_t>(dx), e.y + static_cast<std::uint32_t>(dy), 0};
            const auto [first, last] = std::equal_range(ends.begin(), ends.end(), key, byCell);
            for (auto k = first; k != last && m.count < 2; ++k) {
                if (k->id == e.id || !(distance(p, endPoint(members, k->id)) <= tolerance)) continue;
                if (m.count++ == 0) m.other = k->id;
            }
        }
    };
    if (threads > 1) {
        ThreadArena arena(threads);
        arena.execute([&] { tbb::parallel_sort(ends.begin(), ends.end(), byCell); });
    } else {
        std::sort(ends.begin(), ends.end(), byCell);
    }
    inParallel(threads, ends.size(), [&](std::size_t k) { meet(ends[k]); });
    return met;
}

// For each end, the one other end it meets when exactly two meet there (kNone at
// a free end or a branch point), and whether it meets any. Two ends meet alone
// exactly where each meets only the other.
struct Joins {
    std::vector<std::uint32_t> partner;
    std::vector<bool> meets;
};

Joins joins(const Members& members, double tolerance, unsigned threads) {
    const std::vector<Met> met = meetNearEnds(members, tolerance, threads);
    Joins out{std::vector<std::uint32_t>(met.size(), kNone), std::vector<bool>(met.size(), false)};
    for (std::uint32_t id = 0; id < met.size(); ++id) {
        const Met& m = met[id];
        out.meets[id] = m.count > 0;
        if (m.count == 1 && met[m.other].count == 1) out.partner[id] = m.other;
    }
    return out;
}

}  // namespace

// Chains of entities through the points where exactly two ends meet; a point
// where three or more meet is a branch point, and the chains stop there.
ContourPlan::ContourPlan(const ContourCollector& collector, const BridgeSettings& settings, double tolerance,
                         unsigned threads)
    : settings_{settings}, placements_(collector.members().size()) {
    std::map<double, std::uint32_t> atScales{{1.0, 0}};
    for (const Shown& shown : collector.shown()) {
        const auto [at, added] = atScales.try_emplace(shown.scale, static_cast<std::uint32_t>(settings_.size()));
        if (added) settings_.push_back(atScale(settings, shown.scale));
        settingsAt_.push_back(at->second);
        placed_.push_back(shown.placed);
    }
    const auto& members = collector.members();
    // Without joining (holes are wanted, contours not) every entity is its own contour.
    Joins joined = settings.contours ? joins(members, tolerance, threads) : Joins{std::vector<std::uint32_t>(2 * members.size(), kNone), {}};
    const std::vector<std::uint32_t>& partner = joined.partner;
    // Contours that meet others at both ends are the edges of the graph of faces.
    if (collector.directions().size() == members.size()) meets_ = std::move(joined.meets);
    std::vector<bool> used(members.size(), false);
    std::vector<Joined> chain, before;
    for (std::uint32_t i = 0; i < members.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        if (members[i].closed) {
            add(collector, {{i, false}}, true);
            continue;
        }
        chain.assign(1, {i, false});
        // On from its end; an entity met at its end runs backwards in the chain.
        for (std::uint32_t end = 2 * i + 1; partner[end] != kNone && !used[partner[end] / 2];) {
            const std::uint32_t p = partner[end], j = p / 2;
            used[j] = true;
            chain.push_back({j, p % 2 == 1});
            end = p % 2 == 1 ? 2 * j : 2 * j + 1;
        }
        // Back from its start; an entity met at its start runs backwards.
        before.clear();
        for (std::uint32_t end = 2 * i; partner[end] != kNone && !used[partner[end] / 2];) {
            const std::uint32_t p = partner[end], j = p / 2;
            used[j] = true;
            before.push_back({j, p % 2 == 0});
            end = p % 2 == 0 ? 2 * j + 1 : 2 * j;
        }
        std::reverse(before.begin(), before.end());
        before.insert(before.end(), chain.begin(), chain.end());
        const Joined& head = before.front();
        const Joined& tail = before.back();
        const std::uint32_t start = head.reversed ? 2 * head.entity + 1 : 2 * head.entity;
        const std::uint32_t finish = tail.reversed ? 2 * tail.entity : 2 * tail.entity + 1;
        add(collector, before, partner[start] == finish);
    }
    meets_ = {};
    if (settings.bySize()) addStraights(collector);
    if (settings.contours && settings.avoidSharedCuts) addShared(collector, tolerance, threads);
    if (settings.handEdits && !settings.handEdits->locked.empty()) applyEdits(*settings.handEdits, collector, 1e-9 * collector.extent());
    holdThroughShared();
    planFaces(collector, tolerance);
    for (std::uint32_t contour = 0; contour < lengths_.size(); ++contour) countGaps(contour, 1);
}

void ContourCollector::enterSpace(std::string_view block) {
    const auto [at, added] = spaces_.try_emplace(std::string(block), static_cast<std::uint32_t>(spaces_.size()));
    space_ = block.empty() ? 0 : at->second + 1;
}

// The stretches of each contour that another cut follows, as lengths along the
// contour, in order and apart. A contour that another of its length follows all
// the way, each place as far along both from where they start (either way, any
// start on a closed one), is a copy of it: it takes its gaps at the same places,
// so that both hold, and the stretches the two share are free for them.
void ContourPlan::addShared(const ContourCollector& collector, double tolerance, unsigned threads) {
    const Members& members = collector.members();
    const auto along = [&](std::uint32_t entity, double at) {
        const Placement& p = placements_[entity];
        return p.offset + (p.reversed ? members[entity].length - at : at);
    };
    std::vector<Met> met;
    for (const SharedStretch& s : collector.sharedCuts().find(tolerance, threads)) {
        const double from = along(s.entity, s.span.from), to = along(s.entity, s.span.to);
        const bool oneWay = s.sameWay == (placements_[s.entity].reversed == placements_[s.other].reversed);
        const double there = along(s.other, s.otherAt);
        met.push_back({std::min(from, to), std::max(from, to), placements_[s.entity].contour,
                       placements_[s.other].contour, oneWay, oneWay ? there - from : there + from});
    }
    if (met.empty()) return;
    std::sort(met.begin(), met.end(), [](const Met& a, const Met& b) {
        return std::tie(a.contour, a.other, a.from) < std::tie(b.contour, b.other, b.from);
    });
    findCopies(met, tolerance);
    const auto leader = [&](std::uint32_t c) {
        while (c < copyOf_.size() && copyOf_[c].of != kNone) c = copyOf_[c].of;
        return c;
    };
    std::erase_if(met, [&](const Met& m) { return leader(m.other) == leader(m.contour); });
    std::sort(met.begin(), met.end(), [](const Met& a, const Met& b) { return std::tie(a.contour, a.from) < std::tie(b.contour, b.from); });
    auto next = met.begin();
    for (std::uint32_t contour = 0; contour < lengths_.size(); ++contour) {
        spanStart_.push_back(static_cast<std::uint32_t>(spans_.size()));
        for (; next != met.end() && next->contour == contour; ++next) {
            if (spans_.size() > spanStart_.back() && next->from <= spans_.back().to) {
                spans_.back().to = std::max(spans_.back().to, next->to);
            } else {
                spans_.push_back({next->from, next->to});
            }
        }
    }
    if (spans_.empty()) spanStart_.clear();
    shared_ = std::move(met);
}

// A contour all of whose length one earlier contour of its length follows, at
// one shift and one way, copies the earliest such one. `met` is in order of
// contour, other and place.
void ContourPlan::findCopies(const std::vector<Met>& met, double tolerance) {
    for (std::size_t k = 0; k < met.size();) {
        const std::uint32_t contour = met[k].contour, other = met[k].other;
        const double length = lengths_[contour];
        const auto apart = [&](double a, double b) {
            return closed_[contour] ? std::abs(std::remainder(a - b, length)) : std::abs(a - b);
        };
        std::size_t end = k;
        double covered = 0, reached = 0;
        bool agree = true;
        for (; end < met.size() && met[end].contour == contour && met[end].other == other; ++end) {
            const Met& m = met[end];
            agree = agree && m.oneWay == met[k].oneWay && apart(m.shift, met[k].shift) <= tolerance;
            covered += std::max(0.0, m.to - std::max(m.from, reached));
            reached = std::max(reached, m.to);
        }
        const bool copy = other < contour && agree && closed_[other] == closed_[contour] &&
                          std::abs(lengths_[other] - length) <= tolerance &&
                          covered >= length - tolerance * static_cast<double>(end - k + 1);
        const bool first = copyOf_.empty() || copyOf_[contour].of == kNone;
        if (copy && first) {
            if (copyOf_.empty()) copyOf_.assign(lengths_.size(), {});
            copyOf_[contour] = {other, met[k].oneWay, met[k].shift};
        }
        k = end;
    }
}

// Each contour's entities in order along it.
std::vector<std::vector<std::uint32_t>> ContourPlan::entitiesByContour() const {
    std::vector<std::vector<std::uint32_t>> out(lengths_.size());
    for (std::uint32_t e = 0; e < placements_.size(); ++e) out[placements_[e].contour].push_back(e);
    for (auto& entities : out) {
        std::sort(entities.begin(), entities.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return placements_[a].offset < placements_[b].offset; });
    }
    return out;
}

ContourIdentity ContourPlan::identityOf(std::uint32_t contour, const std::vector<std::uint32_t>& entities,
                                        const ContourCollector& collector, const std::vector<std::string>& layers) const {
    const ContourMember& first = collector.members()[entities.front()];
    const bool reversed = placements_[entities.front()].reversed;
    ContourIdentity id{{}, !reversed, layers[first.layer], first.kind, reversed ? first.end : first.start, lengths_[contour]};
    if (!collector.identifies()) return id;
    for (std::uint32_t e : entities) {
        const std::string& handle = collector.handles()[e];
        if (handle.empty()) {
            id.handles.clear();
            break;
        }
        id.handles.push_back(handle);
    }
    return id;
}

namespace {

std::string numberText(double value) {
    char text[kNumberTextSize];
    return std::string(text, formatNumber(value, text));
}

}  // namespace

std::string nameOf(const ContourIdentity& id) {
    std::string name = "the " + std::string(kCurveKindNames[static_cast<std::size_t>(id.kind)]) + " contour on layer " +
                       id.layer + " at (" + numberText(id.start.x) + ", " + numberText(id.start.y) + "), " +
                       numberText(id.length) + " long";
    if (id.handles.empty()) return name;
    std::string list;
    for (const std::string& h : id.handles) list += (list.empty() ? "" : ", ") + h;
    return name + " (handles " + list + ")";
}

namespace {

// Where a contour lies: its layer, its first entity's kind, where it starts and how long it is.
bool samePlace(const ContourIdentity& a, const ContourIdentity& b, double tolerance) {
    return a.layer == b.layer && a.kind == b.kind && distance(a.start, b.start) <= tolerance &&
           std::abs(a.length - b.length) <= tolerance;
}

// The middles of a contour's gaps in order from its start, as a plan keeps them.
std::vector<double> ruleCentres(const std::vector<Stretch>& pieces, double length, bool closed) {
    std::vector<double> centres = bridgeCentres(pieces, length, closed);
    for (double& at : centres) at = at >= length ? at - length : at;  // the gap over a loop's start
    std::sort(centres.begin(), centres.end());
    return centres;
}

// The contours of a drawing, found by their entities' handles and, where those
// changed (a drawing exported again) or are absent, by their place: each edit
// is looked up in about log n, however many contours share a layer.
class ContourIndex {
public:
    explicit ContourIndex(const std::vector<ContourIdentity>& ids) : ids_(ids) {
        for (std::uint32_t c = 0; c < ids.size(); ++c) {
            if (!ids[c].handles.empty()) byHandle_[ids[c].handles.front()].push_back(c);
            byPlace_.push_back({ids[c].start.x, ids[c].start.y, c});
        }
        std::sort(byPlace_.begin(), byPlace_.end());
    }

    // Of contours that fit alike (copies at one place), one not yet `taken`.
    std::optional<std::uint32_t> find(const ContourIdentity& want, double tolerance,
                                      const std::vector<bool>& taken) const {
        if (!want.handles.empty()) {
            const auto named = byHandle_.find(want.handles.front());
            if (named != byHandle_.end()) {
                for (std::uint32_t c : named->second) {
                    const ContourIdentity& id = ids_[c];
                    if (id.handles == want.handles && id.forward == want.forward && samePlace(id, want, tolerance)) return c;
                }
            }
        }
        std::optional<std::uint32_t> found;
        const auto better = [&](std::uint32_t c) {
            if (!found) return true;
            const auto rank = [&](std::uint32_t k) { return 2 * !taken[k] + (ids_[k].forward == want.forward); };
            return rank(c) > rank(*found);
        };
        // A column of parts shares one x: each x near enough is searched by y,
        // so that a grid of parts is not scanned a column at a time.
        auto at = std::lower_bound(byPlace_.begin(), byPlace_.end(), Place{want.start.x - tolerance, -kHuge, 0});
        while (at != byPlace_.end() && at->x <= want.start.x + tolerance) {
            const double x = at->x;
            const auto column = std::upper_bound(at, byPlace_.end(), Place{x, kHuge, ~std::uint32_t{0}});
            for (auto it = std::lower_bound(at, column, Place{x, want.start.y - tolerance, 0});
                 it != column && it->y <= want.start.y + tolerance; ++it) {
                if (samePlace(ids_[it->contour], want, tolerance) && better(it->contour)) found = it->contour;
            }
            at = column;
        }
        return found;
    }

private:
    const std::vector<ContourIdentity>& ids_;
    std::unordered_map<std::string, std::vector<std::uint32_t>> byHandle_;
    struct Place {
        double x, y;
        std::uint32_t contour;
        auto operator<=>(const Place&) const = default;
    };
    static constexpr double kHuge = std::numeric_limits<double>::infinity();
    std::vector<Place> byPlace_;
};

}  // namespace

// Each edit on the contour it names; one that names none is told, and goes back
// to the rule; a bridge past its contour's length fails the run.
void ContourPlan::applyEdits(const HandEdits& edits, const ContourCollector& collector, double tolerance) {
    const auto entities = entitiesByContour();
    const auto layers = collector.layerNames();
    std::vector<ContourIdentity> ids;
    ids.reserve(lengths_.size());
    for (std::uint32_t c = 0; c < lengths_.size(); ++c) ids.push_back(identityOf(c, entities[c], collector, layers));
    const ContourIndex index(ids);
    locked_.assign(lengths_.size(), std::nullopt);
    std::vector<bool> taken(lengths_.size(), false);
    for (const LockedContour& edit : edits.locked) {
        const ContourIdentity& want = edit.identity;
        const std::optional<std::uint32_t> found = index.find(want, tolerance, taken);
        if (!found) {
            unmatched_.push_back(want);
            continue;
        }
        const double length = lengths_[*found];
        for (double at : edit.bridges) {
            if (!(at >= 0 && at <= length) && editFault_.empty()) {
                editFault_ = nameOf(want) + ": a bridge at " + numberText(at) + " lies past its length, " + numberText(length);
                editFaultLine_ = edit.line;
            }
        }
        Locked locked{edit.bridges, {}};
        std::sort(locked.centres.begin(), locked.centres.end());
        if (!edit.pieces.empty() && want.length == length &&
            ruleCentres(edit.pieces, length, closed_[*found]) == locked.centres) {
            locked.pieces = edit.pieces;
        }
        locked_[*found] = std::move(locked);
        taken[*found] = true;
        const GapPlan gaps = gapsOf(*found);
        addTimes(mergedHand_, static_cast<std::uint64_t>(gaps.merged), placed(*found));
        if (gaps.allGap) allGap_.push_back(nameOf(want));
    }
}

void ContourPlan::tellByRule(const ContourCollector& collector) {
    const auto entities = entitiesByContour();
    const auto layers = collector.layerNames();
    byRule_.clear();
    for (std::uint32_t c = 0; c < lengths_.size(); ++c) {
        const bool hole = !holes_.empty() && holes_[c];
        const GapPlan gaps = hole ? GapPlan{} : gapsOf(c);
        ContourIdentity id = identityOf(c, entities[c], collector, layers);
        // Without handles, copies at one place are told apart only by their
        // order: those without bridges are listed too, so that each edit finds
        // its own.
        if (gaps.bridges == 0 && !id.handles.empty()) continue;
        std::vector<double> centres = ruleCentres(gaps.pieces, lengths_[c], closed_[c]);
        byRule_.push_back({std::move(id), std::move(centres), gaps.pieces, 0});
    }
}

// A copy's gaps where its first one has them: each centre q along that one is
// q - shift along this (the same way), or shift - q (the other way).
GapPlan ContourPlan::copiedGaps(std::uint32_t contour) const {
    const Copy& copy = copyOf_[contour];
    const GapPlan first = gapsOf(copy.of);
    const double length = lengths_[contour];
    const bool closed = closed_[contour];
    std::vector<double> centres;
    for (double q : bridgeCentres(first.pieces, lengths_[copy.of], closed)) {
        double at = copy.oneWay ? q - copy.shift : copy.shift - q;
        if (closed) at -= length * std::floor(at / length);
        centres.push_back(std::clamp(at, 0.0, length));
    }
    std::sort(centres.begin(), centres.end());
    GapPlan plan = planAtCentres(centres, length, closed, settingsOf(contour));
    plan.leftOut = first.leftOut;
    plan.leftOutShared = first.leftOutShared;
    return plan;
}

std::span<const double> ContourPlan::cornersAlong(std::uint32_t contour) const {
    if (cornerStart_.empty() || !(settingsOf(contour).cornerClearance > 0)) return {};
    const std::size_t end = contour + 1 < cornerStart_.size() ? cornerStart_[contour + 1] : corners_.size();
    return std::span<const double>(corners_).subspan(cornerStart_[contour], end - cornerStart_[contour]);
}

std::span<const Stretch> ContourPlan::sharedOf(std::uint32_t contour) const {
    if (spanStart_.empty()) return {};
    const std::size_t end = contour + 1 < spanStart_.size() ? spanStart_[contour + 1] : spans_.size();
    return std::span<const Stretch>(spans_).subspan(spanStart_[contour], end - spanStart_[contour]);
}

// A contour's bridges in the counts, or out of them again (a hole's).
void ContourPlan::countGaps(std::uint32_t contour, std::int64_t sign) {
    const GapPlan gaps = gapsOf(contour);
    const auto count = [&](std::uint64_t& total, int n) {
        const std::uint64_t placedCount = saturatingProduct(static_cast<std::uint64_t>(n), placed(contour));
        total = sign > 0 ? saturatingSum(total, placedCount) : total > placedCount ? total - placedCount : 0;
    };
    count(bridges_, gaps.bridges);
    count(leftOut_, gaps.leftOut);
    count(leftOutShared_, gaps.leftOutShared);
    count(overQuarter_, gaps.overQuarter);
    if (closed_[contour] && settingsOf(contour).bySize() && (holes_.empty() || !holes_[contour])) {
        const SizeClass* c = classOfPart(contour);
        count(partsByClass_[classNumber(c, settingsOf(contour).sizes)], 1);
    }
    // A closed contour that keeps no gap is a part that falls, or a hole's slug.
    if (!closed_[contour] || gaps.bridges > 0 || (!holes_.empty() && holes_[contour])) return;
    if (contour < inFaces_.size() && inFaces_[contour]) return;
    // By size, a part its class gives no bridge is free as meant: it rests on the slats.
    if (settingsOf(contour).bySize() && !isLocked(contour)) {
        const SizeClass* c = classOfPart(contour);
        if (!c || c->bridges == 0) {
            count(partsUnbridged_, 1);
            return;
        }
    }
    const FallReason reason = isLocked(contour)       ? FallReason::ByHand
                              : gaps.leftOut > 0       ? FallReason::AtCorners
                              : gaps.leftOutShared > 0 ? FallReason::OnShared
                                                       : FallReason::TooShort;
    if (sign > 0) {
        markFall(std::span<const std::uint32_t>(&contour, 1), reason, placed(contour));
    } else {
        count(falls_.of(reason), 1);
        fallOf_[contour] = kNoFall;
    }
}

void ContourPlan::markFall(std::span<const std::uint32_t> contours, FallReason reason, std::uint64_t placedCount) {
    addTimes(falls_.of(reason), 1, placedCount);
    if (fallOf_.size() < lengths_.size()) fallOf_.resize(lengths_.size(), kNoFall);
    for (std::uint32_t c : contours) {
        if (fallOf_[c] == kNoFall) fallOf_[c] = static_cast<std::uint32_t>(fallReasons_.size());
    }
    fallReasons_.push_back(reason);
}

void ContourPlan::add(const ContourCollector& collector, const std::vector<Joined>& contour, bool closed) {
    const Members& members = collector.members();
    const auto id = static_cast<std::uint32_t>(lengths_.size());
    const bool closedAlone = contour.size() == 1 && members[contour[0].entity].closed;
    double length = 0;
    for (const Joined& j : contour) {
        placements_[j.entity] = {length, id, j.reversed, closedAlone};
        length += members[j.entity].length;
    }
    lengths_.push_back(length);
    closed_.push_back(closed);
    const ContourMember& first = members[contour.front().entity];
    layers_.push_back(first.layer);
    if (settings_.front().findsHoles() && closed) {
        probes_.push_back({probeOf(collector, contour, length), first.layer, id});
        if (!settings_.front().bySize() && collector.boxes().size() == members.size()) {
            probeBoxes_.push_back(boxOf(collector, contour));
        }
        if (!closedAlone) addSeams(members, contour, id);
    }
    if (settings_.front().cornerClearance > 0) {
        cornerStart_.push_back(static_cast<std::uint32_t>(corners_.size()));
        const std::vector<double> corners = cornersOf(collector, contour, closed);
        corners_.insert(corners_.end(), corners.begin(), corners.end());
    }
    if (!(length < settingsOf(id).thresholds[0])) ++longContours_;
    if (settings_.front().bySize() && !closed) addTimes(openUnbridged_, 1, placed(id));
    if (settings_.front().bySize() && collector.boxes().size() == members.size()) {
        const Box box = boxOf(collector, contour);
        PartSize part{box.low, box.high, 0};
        part.area = closed && collector.directions().size() == members.size() ? std::abs(areaOf(collector, contour)) : 0;
        parts_.push_back(part);
    }
    const Joined& head = contour.front();
    const Joined& tail = contour.back();
    if (closed || meets_.empty()) return;
    const std::uint32_t startEnd = head.reversed ? 2 * head.entity + 1 : 2 * head.entity;
    const std::uint32_t finishEnd = tail.reversed ? 2 * tail.entity : 2 * tail.entity + 1;
    if (meets_[startEnd] && meets_[finishEnd]) {
        addEdge(collector, contour, id);
        return;
    }
    // An end that meets no other may end on another's side: the graph looks for it there.
    for (const auto& [end, at] : {std::pair(startEnd, false), std::pair(finishEnd, true)}) {
        if (!meets_[end]) looseEnds_.push_back({end % 2 ? members[end / 2].end : members[end / 2].start, end / 2, id, at});
    }
}

void ContourPlan::markQuiet(const HoleFinder& finder, unsigned threads) {
    // The closed contours and their boxes, in the probes' order.
    std::vector<std::uint32_t> closed;
    for (std::uint32_t contour = 0; contour < lengths_.size(); ++contour) {
        if (closed_[contour]) closed.push_back(contour);
    }
    const bool sized = parts_.size() == lengths_.size();
    if (!sized && probeBoxes_.size() != closed.size()) return;  // the entities' boxes were not kept
    quiet_.assign(lengths_.size(), 0);
    const auto mark = [&](std::size_t k) {
        const std::uint32_t contour = closed[k];
        const Box box = sized ? Box{parts_[contour].low, parts_[contour].high} : probeBoxes_[k];
        quiet_[contour] = finder.holdsOthers(box.low, box.high, layers_[contour], contour) ? 0 : 1;
    };
    inParallel(threads, closed.size(), mark);
    probeBoxes_ = {};
}

ContourPlan::Box ContourPlan::boxOf(const ContourCollector& collector, const std::vector<Joined>& contour) {
    const Vec2 start = collector.members()[contour.front().entity].start;
    Box out{start, start};
    for (const Joined& j : contour) {
        const auto& box = collector.boxes()[j.entity];
        out.low = {std::min(out.low.x, box.low.x), std::min(out.low.y, box.low.y)};
        out.high = {std::max(out.high.x, box.high.x), std::max(out.high.y, box.high.y)};
    }
    return out;
}

// Where a closed contour is tested for a hole: a step along it from its start and
// a smaller one to its inside (to the left where it turns counter-clockwise).
// Its start may lie on the border of an outline beside it, where the test could
// go either way; the step's end lies in this outline and not in that one.
Vec2 ContourPlan::probeOf(const ContourCollector& collector, const std::vector<Joined>& contour, double length) const {
    const Members& members = collector.members();
    const Vec2 start = entryOf(members, contour.front());
    const auto& directions = collector.directions();
    if (directions.size() != members.size() || !(length > 0)) return start;
    const double area = areaOf(collector, contour);
    if (area == 0) return start;
    const double leaves = leavingOf(directions, contour.front());
    const double along = length * 1e-3, in = (area > 0 ? along : -along) / 8;
    return {start.x + along * std::cos(leaves) - in * std::sin(leaves), start.y + along * std::sin(leaves) + in * std::cos(leaves)};
}

// The area a closed contour encloses, counter-clockwise above 0: its entities'
// chords about its start, and what each curve adds beyond its chord.
double ContourPlan::areaOf(const ContourCollector& collector, const std::vector<Joined>& contour) {
    const Members& members = collector.members();
    const auto& directions = collector.directions();
    const Vec2 start = entryOf(members, contour.front());
    double area = 0;
    for (const Joined& j : contour) {
        const Vec2 a = entryOf(members, j) - start, b = exitOf(members, j) - start;
        const double own = directions[j.entity].chordArea;
        area += (a.x * b.y - b.x * a.y) / 2 + (j.reversed ? -own : own);
    }
    return area;
}

// An open contour as an edge of the graph of faces: its ends, its directions
// there, and the area between it and its chord, about its start so that far
// coordinates cancel nothing.
void ContourPlan::addEdge(const ContourCollector& collector, const std::vector<Joined>& contour, std::uint32_t id) {
    const Members& members = collector.members();
    const auto& directions = collector.directions();
    GraphEdge edge;
    edge.start = entryOf(members, contour.front());
    edge.end = exitOf(members, contour.back());
    edge.leaves = leavingOf(directions, contour.front());
    edge.arrives = arrivingOf(directions, contour.back());
    edge.length = lengths_[id];
    edge.chordArea = areaOf(collector, contour);
    edge.layer = layers_[id];
    graphEdges_.push_back(edge);
    edgeContour_.push_back(id);
    edgeFrom_.push_back(0);
}

void ContourPlan::addSeams(const Members& members, const std::vector<Joined>& contour, std::uint32_t id) {
    for (std::size_t k = 0; k < contour.size(); ++k) {
        const Vec2 from = exitOf(members, contour[k]), to = entryOf(members, contour[(k + 1) % contour.size()]);
        if (from.x != to.x || from.y != to.y) seams_.push_back({from, to, id});
    }
}

// The corners inside the contour's entities, and the joints where the direction
// turns by more than the corner angle, as lengths along the contour, in order.
std::vector<double> ContourPlan::cornersOf(const ContourCollector& collector, const std::vector<Joined>& contour,
                                           bool closed) const {
    const Members& members = collector.members();
    const auto& inside = collector.corners();
    // Directions are kept as floats: a turn must pass the angle by more than their rounding.
    const double limit = settings_.front().cornerAngle * kHalfTurn / 180 + 1e-6;
    const auto& directions = collector.directions();
    std::vector<double> out;
    double offset = 0;
    for (std::size_t k = 0; k < contour.size(); ++k) {
        const Joined& j = contour[k];
        const double length = members[j.entity].length;
        const bool joint = k > 0 || (closed && contour.size() > 1);
        const Joined& before = k > 0 ? contour[k - 1] : contour.back();
        const auto turn = [&] { return std::remainder(leavingOf(directions, j) - arrivingOf(directions, before), 2 * kHalfTurn); };
        if (joint && std::abs(turn()) > limit) out.push_back(offset);
        const auto first = std::lower_bound(inside.begin(), inside.end(), j.entity,
                                            [](const MemberCorner& c, std::uint32_t e) { return c.entity < e; });
        for (auto c = first; c != inside.end() && c->entity == j.entity; ++c) {
            out.push_back(offset + (j.reversed ? length - c->at : c->at));
        }
        offset += length;
    }
    std::sort(out.begin(), out.end());
    return out;
}

GapPlan ContourPlan::gapsOf(std::uint32_t contour) const {
    GapPlan own = ownGapsOf(contour);
    if (addedGaps_.empty()) return own;
    const auto added = addedGaps_.find(contour);
    return added == addedGaps_.end() ? own
                                     : withAddedGaps(std::move(own), added->second, lengths_[contour], closed_[contour]);
}

GapPlan ContourPlan::ownGapsOf(std::uint32_t contour) const {
    const double length = lengths_[contour];
    if (isLocked(contour)) {
        const Locked& locked = *locked_[contour];
        if (locked.pieces.empty()) return planAtCentres(locked.centres, length, closed_[contour], settingsOf(contour));
        GapPlan plan;
        plan.bridges = static_cast<int>(locked.centres.size());
        plan.pieces = locked.pieces;
        return plan;
    }
    if (contour < copyOf_.size() && copyOf_[contour].of != kNone) return copiedGaps(contour);
    if (settingsOf(contour).bySize()) return closed_[contour] ? sizeGaps(contour) : GapPlan{};
    const BridgeSettings& settings = settingsOf(contour);
    const std::span<const double> corners = cornersAlong(contour);
    const std::span<const Stretch> shared = sharedOf(contour);
    return closed_[contour] ? planClosedCurve(length, settings, corners, shared)
                            : planOpenCurve(length, settings, corners, shared);
}

void ContourPlan::markHoles(const std::vector<std::uint32_t>& holes) {
    holes_.assign(lengths_.size(), false);
    for (std::uint32_t contour : holes) {
        // A hole whose bridges were placed by hand keeps them: the user is in charge.
        if (holes_[contour] || isLocked(contour)) continue;
        countGaps(contour, -1);
        holes_[contour] = true;
        // By size, a hole takes the hole classes; one that gets no bridge falls free, as meant.
        if (settings_.front().bySize()) countGaps(contour, 1);
        if (!settings_.front().bySize() || gapsOf(contour).bridges == 0) holeCount_ += placed(contour);
    }
}

std::optional<std::vector<Stretch>> ContourPlan::piecesOf(std::size_t entity, double length) const {
    if (entity >= placements_.size() || skipsHole(placements_[entity].contour)) return std::nullopt;
    const Placement& at = placements_[entity];
    GapPlan plan = gapsOf(at.contour);
    if (plan.pieces.empty()) return std::nullopt;
    if (at.closedAlone) return std::move(plan.pieces);  // planned on the entity itself, slivers trimmed
    const double total = lengths_[at.contour], offset = at.offset;
    std::vector<Stretch> own;
    const auto keep = [&](double from, double to) {
        const double a = std::max(from, offset), b = std::min(to, offset + length);
        if (!(b > a)) return;
        own.push_back(at.reversed ? Stretch{length - (b - offset), length - (a - offset)}
                                  : Stretch{a - offset, b - offset});
    };
    for (const Stretch& piece : plan.pieces) {
        if (piece.to > total) {
            keep(piece.from, total);
            keep(0, piece.to - total);
        } else {
            keep(piece.from, piece.to);
        }
    }
    // Pieces that meet where two pieces of the contour meet at its start are one.
    mergeStretches(own);
    // A gap that only touches the entity at an end leaves it whole: copied as it was.
    trimSlivers(own, length, false);
    if (own.size() == 1 && own[0].from <= 0 && own[0].to >= length) return std::nullopt;
    return own;
}

std::vector<double> ContourPlan::bridgesIn(std::size_t entity, double length) const {
    std::vector<double> out;
    if (entity >= placements_.size() || skipsHole(placements_[entity].contour)) return out;
    const Placement& at = placements_[entity];
    const double total = lengths_[at.contour];
    for (double c : bridgeCentres(gapsOf(at.contour).pieces, total, closed_[at.contour])) {
        if (c >= at.offset && c < at.offset + length) out.push_back(at.reversed ? length - (c - at.offset) : c - at.offset);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<double> ContourPlan::leftOutIn(std::size_t entity, double length) const {
    std::vector<double> out;
    if (entity >= placements_.size() || skipsHole(placements_[entity].contour)) return out;
    const Placement& at = placements_[entity];
    for (double c : gapsOf(at.contour).leftOutAt) {
        if (c >= at.offset && c < at.offset + length) out.push_back(at.reversed ? length - (c - at.offset) : c - at.offset);
    }
    return out;
}

std::size_t ContourPlan::bytes() const {
    return placements_.capacity() * sizeof(Placement) + lengths_.capacity() * sizeof(double) + closed_.capacity() / 8 +
           corners_.capacity() * sizeof(double) + cornerStart_.capacity() * sizeof(std::uint32_t);
}

}  // namespace talvor
