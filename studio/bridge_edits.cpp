#include "bridge_edits.h"

#include <QUndoCommand>
#include <algorithm>
#include <cmath>

namespace talvor {

bool sameContour(const ContourIdentity& a, const ContourIdentity& b) {
    const double tolerance = 1e-9 * (1 + std::abs(a.length) + std::abs(a.start.x) + std::abs(a.start.y));
    const bool named = a.handles.empty() && b.handles.empty() ? a.layer == b.layer && a.kind == b.kind
                                                              : a.handles == b.handles && a.forward == b.forward;
    return named && distance(a.start, b.start) <= tolerance && std::abs(a.length - b.length) <= tolerance;
}

// One edit: the lists before and after it.
class EditCommand final : public QUndoCommand {
public:
    EditCommand(BridgeEdits& owner, const QString& text, std::shared_ptr<const HandEdits> before,
                std::shared_ptr<const HandEdits> after)
        : QUndoCommand(text), owner_(owner), before_(std::move(before)), after_(std::move(after)) {}
    void redo() override { owner_.replace(after_); }
    void undo() override { owner_.replace(before_); }

private:
    BridgeEdits& owner_;
    std::shared_ptr<const HandEdits> before_, after_;
};

BridgeEdits::BridgeEdits(QObject* parent) : QObject(parent), edits_(std::make_shared<const HandEdits>()) {}

const LockedContour* BridgeEdits::find(const ContourIdentity& id) const {
    for (const LockedContour& c : edits_->locked) {
        if (sameContour(c.identity, id)) return &c;
    }
    return nullptr;
}

void BridgeEdits::setBridges(const QString& text, const std::vector<LockedContour>& changes) {
    auto after = std::make_shared<HandEdits>(*edits_);
    for (const LockedContour& change : changes) {
        auto& list = after->locked;
        const auto at = std::find_if(list.begin(), list.end(), [&](const LockedContour& c) { return sameContour(c.identity, change.identity); });
        LockedContour sorted = change;
        std::sort(sorted.bridges.begin(), sorted.bridges.end());
        if (at == list.end()) list.push_back(std::move(sorted));
        else *at = std::move(sorted);
    }
    stack_.push(new EditCommand(*this, text, edits_, std::move(after)));
}

void BridgeEdits::unlock(const QString& text, const std::vector<ContourIdentity>& contours) {
    auto after = std::make_shared<HandEdits>(*edits_);
    std::erase_if(after->locked, [&](const LockedContour& c) {
        return std::any_of(contours.begin(), contours.end(), [&](const ContourIdentity& id) { return sameContour(c.identity, id); });
    });
    if (after->locked.size() == edits_->locked.size()) return;
    stack_.push(new EditCommand(*this, text, edits_, std::move(after)));
}

void BridgeEdits::reset(HandEdits edits) {
    stack_.clear();
    replace(std::make_shared<const HandEdits>(std::move(edits)));
}

void BridgeEdits::replace(std::shared_ptr<const HandEdits> edits) {
    edits_ = std::move(edits);
    emit changed();
}

}  // namespace talvor
