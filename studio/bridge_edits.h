#pragma once

#include <QObject>
#include <QUndoStack>
#include <memory>
#include <utility>
#include <vector>

#include "hand_plan.h"

namespace talvor {

// Whether two identities name one contour, as a drawing opened again finds it.
bool sameContour(const ContourIdentity& a, const ContourIdentity& b);

// The bridges placed by hand, contour by contour, with every change an undo step.
class BridgeEdits : public QObject {
    Q_OBJECT
public:
    explicit BridgeEdits(QObject* parent = nullptr);

    std::shared_ptr<const HandEdits> edits() const { return edits_; }
    QUndoStack* stack() { return &stack_; }
    // The locked list of the contour, if it is locked.
    const LockedContour* find(const ContourIdentity& id) const;

    // Locks each contour at its bridges; one undo step named `text`.
    void setBridges(const QString& text, const std::vector<LockedContour>& changes);
    // Back to the rule; one undo step.
    void unlock(const QString& text, const std::vector<ContourIdentity>& contours);
    // The edits of a drawing opened, with no undo history.
    void reset(HandEdits edits);

signals:
    void changed();

private:
    friend class EditCommand;
    void replace(std::shared_ptr<const HandEdits> edits);

    std::shared_ptr<const HandEdits> edits_;
    QUndoStack stack_;
};

}  // namespace talvor
