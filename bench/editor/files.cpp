// Opens and saves one document in the editor window and prints the times (a save and the
// plain write beside it are the median of five), the longest the window went without
// handling events, the longest it went while the user types at the end of the loaded
// document, and the cost of keystrokes there; beside them the time to just read and write
// the same bytes, to read and decode them, and to fill a bare text document (no window, no
// layout) with the decoded text: what the stock text area would cost at the least.
// Also: the first keystroke after a jump to the start, the middle and the end of the text
// and the longest the loop went without a turn while typing there, the same in a line of a
// million characters, and the resident memory with the document open.
//
//   bench_editor_files <document> <copy to write> [characters per step]
#include "editor/documentfile.h"
#include "editor/frmmain.h"
#include "editor/program.h"
#include "forms/filedialog.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Measures the longest gap between two turns of the event loop while `work` runs, in wall
// time, and the most CPU time the window's thread spent within one such gap: on a machine
// busy with other work the first also counts the time the thread waited for a core, the
// second only what the program itself did between two turns.
qint64 threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

struct StallMeter {
    QTimer tick;
    QElapsedTimer since;
    qint64 cpuSince = 0;
    qint64 longest = 0, longestCpu = 0;
    StallMeter()
    {
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, &tick, [this] { turn(); });
    }
    void turn()
    {
        longest = std::max(longest, since.restart());
        const qint64 cpu = threadCpuMs();
        longestCpu = std::max(longestCpu, cpu - cpuSince);
        cpuSince = cpu;
    }
    void start()
    {
        longest = longestCpu = 0;
        since.start();
        cpuSince = threadCpuMs();
        tick.start();
    }
    void stop()
    {
        turn();
        tick.stop();
    }
    // "wall/CPU" in ms
    QByteArray figure() const { return QByteArray::number(longest) + '/' + QByteArray::number(longestCpu); }
};

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double keystrokes(editor::frmMain &w, bool atEnd, double *worst)
{
    w.ctrlTextEdit->setCaret(atEnd ? w.ctrlTextEdit->text().size() : 0);
    QVector<qint64> times;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(w.ctrlTextEdit, &press);
        QCoreApplication::sendEvent(w.ctrlTextEdit, &release);
        w.ctrlTextEdit->viewport()->repaint();
        times << t.nsecsElapsed() / 1000;
    }
    std::sort(times.begin(), times.end());
    *worst = times.last() / 1000.0;
    return times.at(times.size() / 2) / 1000.0;
}

// One keystroke from the key press to the character drawn, in ms.
double oneKeystroke(editor::frmMain &w)
{
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(w.ctrlTextEdit, &press);
    QCoreApplication::sendEvent(w.ctrlTextEdit, &release);
    w.ctrlTextEdit->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

enum class Place { Start, Middle, End };

// Puts the caret at a place as the user would get there: Ctrl+Home, Ctrl+End, or a click
// (the caret set) in the middle.
void jump(editor::frmMain &w, Place place, bool posted)
{
    if (place == Place::Middle) {
        w.ctrlTextEdit->setCaret(w.ctrlTextEdit->text().size() / 2);
        return;
    }
    const Qt::Key key = place == Place::Start ? Qt::Key_Home : Qt::Key_End;
    if (posted) {
        QCoreApplication::postEvent(w.ctrlTextEdit, new QKeyEvent(QEvent::KeyPress, key, Qt::ControlModifier));
        QCoreApplication::postEvent(w.ctrlTextEdit, new QKeyEvent(QEvent::KeyRelease, key, Qt::ControlModifier));
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(w.ctrlTextEdit, &press);
    QCoreApplication::sendEvent(w.ctrlTextEdit, &release);
}

// The first keystroke after a jump, and the median and worst of the 20 after it (ms).
struct AfterJump {
    double first = 0, median = 0, worst = 0;
};
AfterJump keystrokesAfterJump(editor::frmMain &w, Place place)
{
    jump(w, place, false);
    w.ctrlTextEdit->viewport()->repaint();
    AfterJump result;
    result.first = oneKeystroke(w);
    QVector<double> times;
    for (int i = 0; i < 20; ++i)
        times << oneKeystroke(w);
    std::sort(times.begin(), times.end());
    result.median = times.at(times.size() / 2);
    result.worst = times.last();
    return result;
}

// Types `count` keys on the running event loop, one every 20 ms as a quick typist would,
// after `first` has run within the measured span, and returns the longest the loop went
// without a turn meanwhile, "wall/CPU" in ms.
QByteArray typingStall(editor::frmMain &w, QChar character, int count, const std::function<void()> &first = {})
{
    const auto key = Qt::Key(character.toUpper().unicode());
    const QString text(character);
    StallMeter stall;
    QEventLoop loop;
    QTimer keys;
    keys.setInterval(20);
    int typed = 0;
    QObject::connect(&keys, &QTimer::timeout, &keys, [&] {
        QCoreApplication::postEvent(w.ctrlTextEdit, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(w.ctrlTextEdit, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
        if (++typed == count) {
            keys.stop();
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
        }
    });
    stall.start();
    if (first)
        first();
    keys.start();
    loop.exec();
    stall.stop();
    return stall.figure();
}

// The jump and then typing.
QByteArray typingStallAfterJump(editor::frmMain &w, Place place)
{
    return typingStall(w, u'z', 30, [&] { jump(w, place, true); });
}

// Typing at the end of the text.
QByteArray typingStallAtTheEnd(editor::frmMain &w)
{
    w.ctrlTextEdit->setCaret(w.ctrlTextEdit->text().size());
    return typingStall(w, u'y', 50);
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1000.0;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <document> <copy to write>\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    forms::setProgram(editor::programInfo());
    if (argc > 3)
        editor::frmMain::setStepSize(QByteArray(argv[3]).toLongLong());
    forms::setFileDialogHandler([&](const forms::FileDialogRequest &r) {
        return forms::FileDialogResult{true, r.mode == forms::FileDialogRequest::Open ? input : output, 1};
    });

    // The physical limit: reading the bytes, and writing them to disk.
    QElapsedTimer t;
    t.start();
    QFile in(input);
    in.open(QIODevice::ReadOnly);
    QByteArray bytes = in.readAll();
    const double readMs = t.nsecsElapsed() / 1e6;
    // Writing with fsync varies from one time to the next by several times; the median of
    // five stands for it, as for the editor's save below.
    QVector<double> writes;
    for (int i = 0; i < 5; ++i) {
        t.restart();
        QFile out(output);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        out.flush();
        ::fsync(out.handle());
        out.close();
        writes << t.nsecsElapsed() / 1e6;
    }
    const double writeMs = median(writes);
    // The bytes go before the window opens the document, so that the resident memory
    // measured then is the window's own.
    const qint64 byteCount = bytes.size();
    bytes = QByteArray();
    QFile::remove(output);
    auto *w = new editor::frmMain;
    w->showModeless();
    // What earlier steps left for the event loop is done before the next clock starts.
    const auto settle = [] {
        QEventLoop idle;
        QTimer::singleShot(200, &idle, &QEventLoop::quit);
        idle.exec();
    };
    settle();

    StallMeter stall;
    QEventLoop loop;
    QObject::connect(w, &editor::frmMain::documentOpened, &loop, &QEventLoop::quit);
    QObject::connect(w, &editor::frmMain::documentWritten, &loop, &QEventLoop::quit);
    // Runs a file command to its end: its time in ms, and the longest stall in *longest.
    const auto timed = [&](void (editor::frmMain::*command)(), QByteArray *longest) {
        t.restart();
        stall.start();
        (w->*command)();
        if (w->isBusy())
            loop.exec();
        stall.stop();
        *longest = stall.figure();
        return t.nsecsElapsed() / 1e6;
    };

    QByteArray openStall, saveStall;
    const double openMs = timed(&editor::frmMain::Open, &openStall);

    settle();
    const double resident = residentMb();
    const QByteArray typingEndStall = typingStallAtTheEnd(*w);
    // Each place is jumped to from typing elsewhere, so no keystroke finds the text ready.
    const AfterJump atStart = keystrokesAfterJump(*w, Place::Start);
    const AfterJump atMiddle = keystrokesAfterJump(*w, Place::Middle);
    const AfterJump atEnd = keystrokesAfterJump(*w, Place::End);
    settle();
    const QByteArray stallStart = typingStallAfterJump(*w, Place::Start);
    settle();
    const QByteArray stallMiddle = typingStallAfterJump(*w, Place::Middle);
    settle();
    const QByteArray stallEnd = typingStallAfterJump(*w, Place::End);
    settle();
    double endWorst = 0, startWorst = 0;
    const double endMedian = keystrokes(*w, true, &endWorst);
    const double startMedian = keystrokes(*w, false, &startWorst);

    QVector<double> saves;
    for (int i = 0; i < 5; ++i) {
        w->DocumentPath.clear();
        settle();
        QByteArray stalled;
        saves << timed(&editor::frmMain::Save, &stalled);
        if (saveStall.isEmpty() || stalled.split('/')[0].toLongLong() > saveStall.split('/')[0].toLongLong())
            saveStall = stalled;
    }
    const double saveMs = median(saves);
    const bool savedOk = w->Saved;

    // Opening against reading and decoding, back to back three times: on a machine busy with
    // other work the two figures above are taken minutes apart, under different loads.
    QVector<double> openRatios;
    for (int i = 0; i < 3; ++i) {
        w->Saved = true;
        settle();
        t.restart();
        {
            const editor::ReadResult alone = editor::readDocumentFile(input);
        }
        const double alone = t.nsecsElapsed() / 1e6;
        QByteArray stalled;
        openRatios << timed(&editor::frmMain::Open, &stalled) / alone;
    }
    const double openRatio = median(openRatios);

    // A line of a million characters, words and spaces, typed into in its middle.
    QString longLine;
    longLine.reserve(1000000 + 64);
    while (longLine.size() < 1000000)
        longLine += QStringLiteral("the quick brown fox jumps over a lazy dog ");
    longLine.truncate(1000000);
    w->ctrlTextEdit->setPlainText(longLine);
    longLine.clear();
    settle();
    w->ctrlTextEdit->setCaret(500000);
    w->ctrlTextEdit->viewport()->repaint();
    settle();
    const double longFirst = oneKeystroke(*w);
    QVector<double> longTimes;
    for (int i = 0; i < 20; ++i)
        longTimes << oneKeystroke(*w);
    std::sort(longTimes.begin(), longTimes.end());
    settle();
    const QByteArray longStall = typingStallAfterJump(*w, Place::Middle);
    w->ctrlTextEdit->clear();

    // Last, so that its memory does not weigh on the window's figures.
    t.restart();
    const editor::ReadResult decoded = editor::readDocumentFile(input);
    const double readDecodeMs = t.nsecsElapsed() / 1e6;
    t.restart();
    {
        QTextDocument bare;
        bare.setUndoRedoEnabled(false);
        QTextCursor(&bare).insertText(decoded.text);
    }
    const double bareFillMs = t.nsecsElapsed() / 1e6;

    std::printf("resident_mb %.1f\nopen_to_read_decode_back_to_back %.2f\n", resident, openRatio);
    std::printf("key_first_start_ms %.2f\nkey_after_start_median_ms %.2f\nkey_after_start_worst_ms %.2f\n", atStart.first,
                atStart.median, atStart.worst);
    std::printf("key_first_middle_ms %.2f\nkey_after_middle_median_ms %.2f\nkey_after_middle_worst_ms %.2f\n",
                atMiddle.first, atMiddle.median, atMiddle.worst);
    std::printf("key_first_end_ms %.2f\nkey_after_end_median_ms %.2f\nkey_after_end_worst_ms %.2f\n", atEnd.first,
                atEnd.median, atEnd.worst);
    std::printf("typing_start_longest_stall_ms %s\ntyping_middle_longest_stall_ms %s\ntyping_end_after_jump_longest_stall_ms %s\n",
                stallStart.constData(), stallMiddle.constData(), stallEnd.constData());
    std::printf("long_line_key_first_ms %.2f\nlong_line_key_median_ms %.2f\nlong_line_key_worst_ms %.2f\n"
                "long_line_typing_longest_stall_ms %s\n",
                longFirst, longTimes.at(longTimes.size() / 2), longTimes.last(), longStall.constData());
    std::printf("read_decode_ms %.1f\nbare_document_fill_ms %.1f\ntyping_end_longest_stall_ms %s\n", readDecodeMs,
                bareFillMs, typingEndStall.constData());
    std::printf("bytes %lld\nread_ms %.1f\nwrite_fsync_ms %.1f\nopen_ms %.1f\nopen_longest_stall_ms %s\n"
                "save_ms %.1f\nsave_longest_stall_ms %s\nkey_end_median_ms %.2f\nkey_end_worst_ms %.2f\n"
                "key_start_median_ms %.2f\nkey_start_worst_ms %.2f\nsaved_ok %d\n",
                byteCount, readMs, writeMs, openMs, openStall.constData(), saveMs, saveStall.constData(), endMedian, endWorst,
                startMedian, startWorst, int(savedOk));
    w->Saved = true;
    w->unload();
    return 0;
}
