#pragma once
// Moving a document between a file and the text area while the window goes on answering.
// Reading, encoding and writing run on a thread of their own; filling the text area runs a
// step at a time between the window's other events. While such work is under
// way the pipeline is busy, and it stops being busy however the work ends: done, failed,
// declined, or completed at once by finish().
#include "editor/docformat.h"
#include "editor/documentfile.h"
#include <QObject>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QThread;
class QTimer;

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

    explicit DocumentPipeline(QPlainTextEdit *textArea, QObject *parent = nullptr);
    ~DocumentPipeline() override;

    bool isBusy() const { return m_busy; }

    // Reads path and puts its text into the text area. A file longer than one step is read
    // away from the window's thread and goes in a step at a time; a shorter one is done
    // before this returns.
    void load(const QString &path, Finished finished);
    // Writes the text area's content to path. With `stepwise`, a text longer than one step
    // is encoded and written away from the window's thread; otherwise all is done before
    // this returns.
    void save(const QString &path, bool stepwise, ConfirmLoss confirm, Finished finished);
    // Completes the work under way at once. False while a question of that work is still
    // open (it is answered in a nested event loop), so the work cannot be completed yet.
    bool finish();

    // How much text one step handles (characters).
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
    void step();
    void readDone();
    void fillStep();
    static void encode(Job &job);
    void encodingDone();
    void runOnThread(void (*work)(Job &));
    void threadDone();

    QPlainTextEdit *m_textArea;
    QTimer *m_stepTimer;
    std::unique_ptr<Job> m_job;
    bool m_busy = false;
};

} // namespace editor
