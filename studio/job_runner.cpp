#include "job_runner.h"

#include "conversion_run.h"
#include "run_warnings.h"

namespace talvor {

JobResult runJob(const Job& job, const std::function<bool(int permille)>& keepGoing) {
    JobResult result;
    result.job = job;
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
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    running_ = thread;
    thread->start();
}

void JobRunner::deliver(std::uint64_t generation, const JobResult& result) {
    if (generation != generation_) return;
    running_ = nullptr;
    stop_.reset();
    emit finished(result);
}

}  // namespace talvor
