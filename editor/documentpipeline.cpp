#include "editor/documentpipeline.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace editor {

namespace {

qsizetype g_stepSize = 128 * 1024;
// How long one step may keep the window from its other events.
constexpr qint64 StepMilliseconds = 30;

std::u16string_view view(const QString &s)
{
    return {reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())};
}

// The whole text in the file format. The raw text is the document's characters in one
// copy, its lines separated by U+2029, which the writer turns into CR LF; it is much faster
// to take than the text line by line.
void encodeDocument(const QTextDocument *doc, format::Writer &writer)
{
    const QString raw = doc->toRawText();
    // Each line break takes two bytes in the file where the document counts one character.
    writer.reserve(size_t(raw.size()) + size_t(doc->blockCount()) + 8);
    writer.append(view(raw));
}

// Giving back the memory of a long text takes tens of milliseconds; a pool thread does it
// instead of the window.
template<typename T>
void releaseAway(T &&value)
{
    QThreadPool::globalInstance()->start([doomed = std::move(value)]() mutable { T().swap(doomed); });
}

} // namespace

struct DocumentPipeline::Job {
    enum Stage { Read, Fill, Encode, Confirm, Write };
    Stage stage = Read;
    // Work goes on while the window answers; cleared when the rest is wanted at once.
    bool stepwise = true;
    int serial = 0;
    QThread *thread = nullptr;
    QString path;
    Finished finished;
    // Read and Fill
    ReadResult read;
    qsizetype position = 0;
    // Encode, Confirm and Write
    ConfirmLoss confirm;
    format::Writer writer;
    const QTextDocument *document = nullptr;
    std::string encoded;
    QByteArray bytes;      // the encoded bytes, not copied
    WriteResult written;
};

DocumentPipeline::DocumentPipeline(QPlainTextEdit *textArea, QObject *parent)
    : QObject(parent), m_textArea(textArea)
{
    // Each step comes from a timer, so input, painting and other timers are served between
    // steps.
    m_stepTimer = new QTimer(this);
    m_stepTimer->setSingleShot(true);
    m_stepTimer->setInterval(0);
    connect(m_stepTimer, &QTimer::timeout, this, &DocumentPipeline::step);
}

DocumentPipeline::~DocumentPipeline()
{
    // Normally nothing is pending here: the window completes its work before it closes.
    if (m_job && m_job->thread) {
        m_job->thread->wait();
        delete m_job->thread;
    }
}

void DocumentPipeline::setStepSize(qsizetype characters) { g_stepSize = qMax<qsizetype>(1, characters); }
qsizetype DocumentPipeline::stepSize() { return g_stepSize; }

void DocumentPipeline::begin(std::unique_ptr<Job> job)
{
    m_job = std::move(job);
    // Work done before the call returns leaves the window as it is.
    if (m_job->stepwise) {
        m_busy = true;
        emit busyChanged(true);
    }
}

// Every job ends here, whatever became of it, so the busy state never outlives the work.
void DocumentPipeline::end(Outcome outcome, const QString &error)
{
    const Finished finished = std::move(m_job->finished);
    m_job.reset();
    if (m_busy) {
        m_busy = false;
        emit busyChanged(false);
    }
    if (finished)
        finished(outcome, error);
}

void DocumentPipeline::step()
{
    if (!m_job)
        return;
    if (m_job->stage == Job::Fill)
        fillStep();
}

// ---- Loading

void DocumentPipeline::load(const QString &path, Finished finished)
{
    if (QFileInfo(path).size() <= g_stepSize) {
        const ReadResult result = readDocumentFile(path);
        if (result.ok)
            m_textArea->setPlainText(result.text);
        if (finished)
            finished(result.ok ? Outcome::Done : Outcome::Failed, result.error);
        return;
    }
    auto job = std::make_unique<Job>();
    job->stage = Job::Read;
    job->path = path;
    job->finished = std::move(finished);
    begin(std::move(job));
    runOnThread([](Job &job) { job.read = readDocumentFile(job.path); });
}

void DocumentPipeline::readDone()
{
    Job &job = *m_job;
    if (!job.read.ok) {
        end(Outcome::Failed, job.read.error);
        return;
    }
    if (job.read.text.size() <= g_stepSize) {
        m_textArea->setPlainText(job.read.text);
        end(Outcome::Done, QString());
        return;
    }
    // A long text goes into the text area a piece at a time; filling is not an edit the
    // user could undo.
    job.stage = Job::Fill;
    m_textArea->document()->setUndoRedoEnabled(false);
    m_textArea->clear();
    if (job.stepwise)
        m_stepTimer->start();
}

void DocumentPipeline::fillStep()
{
    Job &job = *m_job;
    const QString &text = job.read.text;
    // Pieces go in until the step has taken its share of time.
    QElapsedTimer timer;
    timer.start();
    QTextCursor cursor(m_textArea->document());
    cursor.movePosition(QTextCursor::End);
    do {
        const qsizetype n = qMin(g_stepSize, text.size() - job.position);
        cursor.insertText(text.mid(job.position, n));
        job.position += n;
    } while (job.position < text.size() && (!job.stepwise || timer.elapsed() < StepMilliseconds));
    if (job.position < text.size()) {
        m_stepTimer->start();
        return;
    }
    m_textArea->document()->setUndoRedoEnabled(true);
    m_textArea->moveCursor(QTextCursor::Start);
    releaseAway(std::move(job.read.text));
    end(Outcome::Done, QString());
}

// ---- Saving

void DocumentPipeline::save(const QString &path, bool stepwise, ConfirmLoss confirm, Finished finished)
{
    QTextDocument *doc = m_textArea->document();
    auto job = std::make_unique<Job>();
    job->stage = Job::Encode;
    job->stepwise = stepwise && doc->characterCount() > g_stepSize;
    job->path = path;
    job->confirm = std::move(confirm);
    job->finished = std::move(finished);
    job->document = doc;
    const bool now = !job->stepwise;
    begin(std::move(job));
    if (now) {
        encode(*m_job);
        encodingDone();
        return;
    }
    // The text is encoded on the thread while the window goes on. Busy, the text area is
    // read-only and no command changes the document, so the thread reads it undisturbed;
    // the window only lays out and paints it, which leaves the text alone.
    runOnThread(&DocumentPipeline::encode);
}

void DocumentPipeline::encode(Job &job) { encodeDocument(job.document, job.writer); }

void DocumentPipeline::encodingDone()
{
    Job &job = *m_job;
    job.encoded = job.writer.finish();
    job.bytes = QByteArray::fromRawData(job.encoded.data(), qsizetype(job.encoded.size()));
    if (job.writer.unrepresentable() > 0 && job.confirm) {
        job.stage = Job::Confirm;
        if (!job.confirm(job.writer)) {
            end(Outcome::Declined, QString());
            return;
        }
    }
    job.stage = Job::Write;
    if (!job.stepwise) {
        const WriteResult result = writeFileAtomically(job.path, job.bytes);
        end(result.ok ? Outcome::Done : Outcome::Failed, result.error);
        return;
    }
    runOnThread([](Job &job) {
        job.written = writeFileAtomically(job.path, job.bytes);
        job.bytes = QByteArray();
        std::string().swap(job.encoded);
    });
}

QByteArray DocumentPipeline::documentBytes() const
{
    format::Writer writer;
    encodeDocument(m_textArea->document(), writer);
    const std::string bytes = writer.finish();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// ---- The thread and completing at once

void DocumentPipeline::runOnThread(void (*work)(Job &))
{
    static int serials = 0;
    Job *job = m_job.get();
    job->serial = ++serials;
    const int serial = job->serial;
    job->thread = QThread::create([job, work] { work(*job); });
    // finish() may have handled the thread already; then a later job has another serial.
    connect(job->thread, &QThread::finished, this, [this, serial] {
        if (m_job && m_job->serial == serial && m_job->thread)
            threadDone();
    });
    job->thread->start();
}

void DocumentPipeline::threadDone()
{
    Job &job = *m_job;
    job.thread->wait();
    delete job.thread;
    job.thread = nullptr;
    if (job.stage == Job::Read)
        readDone();
    else if (job.stage == Job::Encode)
        encodingDone();
    else
        end(job.written.ok ? Outcome::Done : Outcome::Failed, job.written.error);
}

bool DocumentPipeline::finish()
{
    while (m_job) {
        Job &job = *m_job;
        job.stepwise = false;   // the rest in one go
        switch (job.stage) {
        case Job::Read:
        case Job::Encode:
        case Job::Write:
            threadDone();
            break;
        case Job::Fill:
            fillStep();
            break;
        case Job::Confirm:
            return false;
        }
    }
    return true;
}

} // namespace editor
