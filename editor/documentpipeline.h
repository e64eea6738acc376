#pragma once
// Moving a document between a file and the text area while the window goes on answering.
// Reading, decoding and indexing a long text, and encoding and writing it, run on a thread
// of their own; the text area takes the finished text in one hand-over. While such work is
// under way the pipeline is busy, and it stops being busy however the work ends: done,
// failed, declined, or completed at once by finish().
#include "editor/docformat.h"
#include "editor/documentfile.h"
#include "editor/textarea.h"
#include <QObject>
#include <functional>
#include <memory>

class QThread;

namespace editor {

class DocumentPipeline : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, Failed, Declined };
    // Runs once when a load or save has ended, after the pipeline stopped being busy.
    using Finished = std::function<void(Outcome, const QString &error)>;
    // Asked before a text with characters the file cannot store is written; true writes
    // them as question marks.
    using ConfirmLoss = std::function<bool(const format::Writer &)>;

    explicit DocumentPipeline(TextArea *textArea, QObject *parent = nullptr);
    ~DocumentPipeline() override;

    bool isBusy() const { return m_busy; }
    // Whether the work under way is a load, which replaces the text when it is done.
    bool isLoading() const;

    // Reads path and puts its text into the text area. A file longer than one step is read
    // away from the window's thread; a shorter one is done before this returns.
    void load(const QString &path, Finished finished);
    // Writes the text area's content, as it is at the call, to path. With `stepwise`, a
    // text longer than one step is encoded and written away from the window's thread while
    // the text area takes typing; otherwise all is done before this returns. Files are in
    // the code page of the user's locale.
    void save(const QString &path, bool stepwise, ConfirmLoss confirm, Finished finished);
    // Completes the work under way at once. False while a question of that work is still
    // open (it is answered in a nested event loop), so the work cannot be completed yet.
    bool finish();

    // How long a text may be (characters) to be read or written before the call returns.
    static void setStepSize(qsizetype characters);
    static qsizetype stepSize();

    // The text area's content in the document file format.
    QByteArray documentBytes() const;

signals:
    void busyChanged(bool busy);

private:
    struct Job;

    void begin(std::unique_ptr<Job> job);
    void end(Outcome outcome, const QString &error);
    static void readAndIndex(Job &job);
    void readDone();
    static void encodeAndWrite(Job &job);
    static void commit(Job &job);
    void encodingDone();
    void runOnThread(void (*work)(Job &));
    void threadDone();

    TextArea *m_textArea;
    std::unique_ptr<Job> m_job;
    bool m_busy = false;
};

} // namespace editor
