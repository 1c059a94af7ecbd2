#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "bridge_settings.h"
#include "conversion_error.h"
#include "plan_scene.h"

namespace talvor {

// One piece of work on a drawing: plan it for the view, or write the bridged
// DXF, the SVG preview or the JSON report.
struct Job {
    enum class Kind { Plan, Save, Preview, Report };
    Kind kind = Kind::Plan;
    BridgeSettings settings;
    std::string input;
    std::string output;  // for all but Plan
    // A drawing opened: its plan beside it is read first, off the window's
    // thread (it may be large), and its hand edits and units planned with.
    bool readsPlan = false;
};

// What a drawing's plan beside it gave a job that reads it.
struct PlanRead {
    bool found = false;                      // a plan was there
    std::optional<ConversionError> problem;  // it was, but cannot be used
    std::shared_ptr<const HandEdits> edits;  // its hand edits, where it can be
    int drawingUnits = 0;                    // the units it was saved with, for a drawing that names none
};

struct JobResult {
    Job job;
    std::optional<ConversionError> error;
    std::shared_ptr<const PlanScene> scene;  // for a plan
    PlanRead plan;                           // for a job that reads it
};

// Runs one job at a time on a worker thread; a new one stops the one before,
// whose result is never delivered. Progress and results arrive on the thread the
// runner lives on.
class JobRunner : public QObject {
    Q_OBJECT
public:
    explicit JobRunner(QObject* parent = nullptr);
    ~JobRunner() override;

    void start(Job job);
    // Stops the running job; its result is not delivered.
    void cancel();
    bool busy() const { return running_ != nullptr; }

signals:
    void progress(int permille);
    void finished(const talvor::JobResult& result);

private:
    void deliver(std::uint64_t generation, const JobResult& result);

    QThread* running_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::uint64_t generation_ = 0;
};

// Does the work of a job on the calling thread; `keepGoing` is asked as it goes.
JobResult runJob(const Job& job, const std::function<bool(int permille)>& keepGoing);

}  // namespace talvor

Q_DECLARE_METATYPE(talvor::JobResult)
