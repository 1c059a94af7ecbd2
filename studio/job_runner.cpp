#include "job_runner.h"

#include "conversion_run.h"
#include "plan_file.h"
#include "run_warnings.h"

namespace talvor {

namespace {

PlanRead readPlanBeside(const std::string& drawing) {
    PlanRead read;
    if (!hasPlanBeside(drawing)) return read;
    read.found = true;
    auto plan = readPlanFile(planPathFor(drawing));
    if (auto* error = std::get_if<ConversionError>(&plan)) {
        read.problem = std::move(*error);
        return read;
    }
    PlanFile& file = std::get<PlanFile>(plan);
    read.edits = std::make_shared<const HandEdits>(std::move(file.edits));
    read.drawingUnits = file.settings.drawingUnits;
    return read;
}

}  // namespace

JobResult runJob(const Job& given, const std::function<bool(int permille)>& keepGoing) {
    JobResult result;
    result.job = given;
    if (given.readsPlan) {
        result.plan = readPlanBeside(given.input);
        result.job.settings.handEdits = result.plan.edits ? result.plan.edits : std::make_shared<const HandEdits>();
        if (result.plan.drawingUnits > 0) result.job.settings.unitsIfNone = result.plan.drawingUnits;
    }
    const Job& job = result.job;
    ConversionRun run(job.settings, job.input, job.kind == Job::Kind::Save ? job.output : std::string());
    run.setDryRun(job.kind != Job::Kind::Save);
    if (job.kind == Job::Kind::Preview) run.setPreview(job.output);
    if (job.kind == Job::Kind::Report) run.setReport(job.output);
    SceneBuilder scene;
    if (job.kind == Job::Kind::Plan) run.addObserver(&scene);
    int told = -1;
    run.setProgress([&](std::uint64_t done, std::uint64_t total) {
        const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
        if (permille == told) return keepGoing(-1);
        told = permille;
        return keepGoing(permille);
    });
    result.error = run.run();
    if (!result.error && job.kind == Job::Kind::Plan) {
        auto planned = std::make_shared<PlanScene>(scene.finish(run.stats(), runWarnings(run.stats(), job.settings)));
        planned->warningKinds = warningKinds(run.stats(), job.settings);
        planned->settings = job.settings;
        result.scene = std::move(planned);
    }
    return result;
}

JobRunner::JobRunner(QObject* parent) : QObject(parent) { qRegisterMetaType<talvor::JobResult>(); }

JobRunner::~JobRunner() {
    cancel();
    // A stopped job ends at its next read; it may not outlive what it reports to.
    for (QThread* thread : findChildren<QThread*>()) thread->wait();
}

void JobRunner::cancel() {
    if (stop_) stop_->store(true);
    stop_.reset();
    running_ = nullptr;
    ++generation_;
}

void JobRunner::start(Job job) {
    cancel();
    // A new flag for each job: clearing a shared one would let the stopped job carry on.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    const std::uint64_t generation = generation_;
    QThread* thread = QThread::create([this, stop, generation, job = std::move(job)] {
        JobResult result = runJob(job, [this, stop, generation](int permille) {
            if (permille >= 0) {
                QMetaObject::invokeMethod(this, [this, generation, permille] {
                    if (generation == generation_) emit progress(permille);
                }, Qt::QueuedConnection);
            }
            return !stop->load();
        });
        QMetaObject::invokeMethod(this, [this, generation, result = std::move(result)] {
            deliver(generation, result);
        }, Qt::QueuedConnection);
    });
    // As a child, the thread is found and waited for by the destructor, even after cancel() has
    // let go of it.
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    running_ = thread;
    thread->start();
}

void JobRunner::deliver(std::uint64_t generation, const JobResult& result) {
    if (generation != generation_) return;
    // Cleared before the signal, so that a slot can start the next job straight away.
    running_ = nullptr;
    stop_.reset();
    emit finished(result);
}

}  // namespace talvor
