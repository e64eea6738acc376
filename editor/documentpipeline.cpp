#include "editor/documentpipeline.h"
#include <QFileInfo>
#include <QThread>

namespace editor {

namespace {

qsizetype g_stepSize = 128 * 1024;

// The whole text in the file format, straight from the pieces of a snapshot.
void encodeDocument(const TextSnapshot &text, qsizetype lineCount, format::Writer &writer)
{
    // Each line break takes two bytes in the file where the text counts one character.
    writer.reserve(size_t(text.size()) + size_t(lineCount) + 8);
    for (const std::u16string_view piece : text.pieces())
        writer.append(piece);
}

// The code page of the user's locale, looked up afresh for every file.
const format::CodePage &documentCodePage()
{
    return format::CodePage::byNumber(format::userCodePage());
}

} // namespace

struct DocumentPipeline::Job {
    enum Stage { Read, Encode, Confirm, Write };
    Stage stage = Read;
    // Work goes on while the window answers; cleared when the rest is wanted at once.
    bool stepwise = true;
    int serial = 0;
    QThread *thread = nullptr;
    QString path;
    Finished finished;
    const format::CodePage *codePage = nullptr;
    // Read
    ReadResult read;
    TextBuffer text;
    // Encode, Confirm and Write
    ConfirmLoss confirm;
    format::Writer writer;
    // The text as it stood when the save began: typing goes on in the text area meanwhile.
    TextSnapshot document;
    std::unique_ptr<FileReplacement> file;
    WriteResult written;
    bool committed = false;
};

DocumentPipeline::DocumentPipeline(TextArea *textArea, QObject *parent) : QObject(parent), m_textArea(textArea) {}

DocumentPipeline::~DocumentPipeline()
{
    // Normally nothing is pending here: the window completes its work before it closes.
    if (m_job && m_job->thread) {
        m_job->thread->wait();
        delete m_job->thread;
    }
}

bool DocumentPipeline::isLoading() const { return m_job && m_job->stage == Job::Read; }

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
    // The error is often the job's own, which goes with it.
    const QString message = error;
    m_job.reset();
    if (m_busy) {
        m_busy = false;
        emit busyChanged(false);
    }
    if (finished)
        finished(outcome, message);
}

// ---- Loading

void DocumentPipeline::load(const QString &path, Finished finished)
{
    auto job = std::make_unique<Job>();
    job->stage = Job::Read;
    job->stepwise = QFileInfo(path).size() > g_stepSize;
    job->path = path;
    job->finished = std::move(finished);
    job->codePage = &documentCodePage();
    const bool now = !job->stepwise;
    begin(std::move(job));
    if (now) {
        readAndIndex(*m_job);
        readDone();
        return;
    }
    // The thread reads, decodes and indexes the text; the window only takes it over.
    runOnThread(&DocumentPipeline::readAndIndex);
}

void DocumentPipeline::readAndIndex(Job &job)
{
    job.read = readDocumentFile(job.path, *job.codePage);
    if (job.read.ok)
        job.text = TextBuffer(std::move(job.read.text));
}

void DocumentPipeline::readDone()
{
    Job &job = *m_job;
    if (!job.read.ok) {
        end(Outcome::Failed, job.read.error);
        return;
    }
    m_textArea->setText(std::move(job.text));
    end(Outcome::Done, QString());
}

// ---- Saving

void DocumentPipeline::save(const QString &path, bool stepwise, ConfirmLoss confirm, Finished finished)
{
    const TextBuffer &text = m_textArea->text();
    auto job = std::make_unique<Job>();
    job->stage = Job::Encode;
    job->stepwise = stepwise && text.size() > g_stepSize;
    job->confirm = std::move(confirm);
    job->finished = std::move(finished);
    job->codePage = &documentCodePage();
    job->writer = format::Writer(*job->codePage);
    job->document = text.snapshot();
    job->file = std::make_unique<FileReplacement>(path);
    const bool now = !job->stepwise;
    begin(std::move(job));
    if (now) {
        encodeAndWrite(*m_job);
        encodingDone();
        return;
    }
    // The snapshot is encoded and written on the thread while the window goes on and the
    // user goes on typing: the snapshot keeps the text as it was when Save was chosen.
    runOnThread(&DocumentPipeline::encodeAndWrite);
}

// The file is written as the text is encoded, a slice at a time, so no copy of a long
// text is held whole. It goes in place at once unless characters had to be replaced, which
// the user is asked about first.
void DocumentPipeline::encodeAndWrite(Job &job)
{
    FileReplacement &file = *job.file;
    job.written.ok = file.open();
    std::string bytes;
    constexpr size_t Slice = size_t(1) << 19;
    // The text comes in many small pieces; they are written about a slice at a time.
    size_t pending = 0;
    for (const std::u16string_view piece : job.document.pieces()) {
        for (size_t at = 0; job.written.ok && at < piece.size(); at += Slice) {
            const std::u16string_view part = piece.substr(at, Slice);
            job.writer.append(part);
            pending += part.size();
            if (pending < Slice)
                continue;
            pending = 0;
            job.writer.takeBytes(bytes);
            job.written.ok = file.write(bytes.data(), qsizetype(bytes.size()));
        }
    }
    if (job.written.ok && pending > 0) {
        job.writer.takeBytes(bytes);
        job.written.ok = file.write(bytes.data(), qsizetype(bytes.size()));
    }
    if (job.written.ok) {
        bytes = job.writer.finish();
        job.written.ok = file.write(bytes.data(), qsizetype(bytes.size()));
    }
    if (job.written.ok && (job.writer.unrepresentable() == 0 || !job.confirm))
        commit(job);
    if (!job.written.ok)
        job.written.error = file.error();
}

void DocumentPipeline::commit(Job &job)
{
    job.written.ok = job.file->commit();
    job.written.error = job.file->error();
    job.committed = true;
}

void DocumentPipeline::encodingDone()
{
    Job &job = *m_job;
    if (!job.written.ok || job.committed) {
        end(job.written.ok ? Outcome::Done : Outcome::Failed, job.written.error);
        return;
    }
    // Written but not yet in place: characters the code page lacks became question marks.
    job.stage = Job::Confirm;
    if (!job.confirm(job.writer)) {
        job.file->cancel();
        end(Outcome::Declined, QString());
        return;
    }
    job.stage = Job::Write;
    if (!job.stepwise) {
        commit(job);
        end(job.written.ok ? Outcome::Done : Outcome::Failed, job.written.error);
        return;
    }
    runOnThread(&DocumentPipeline::commit);
}

QByteArray DocumentPipeline::documentBytes() const
{
    format::Writer writer(documentCodePage());
    encodeDocument(m_textArea->text().snapshot(), m_textArea->text().lineCount(), writer);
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
        case Job::Confirm:
            return false;
        }
    }
    return true;
}

} // namespace editor
