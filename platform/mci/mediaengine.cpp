#include "mci/mediaengine.h"
#include "shell/modules.h"
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <future>
#include <mutex>
#include <utility>

namespace media {

namespace {

struct LoadResult {
    const MpvApi *api = nullptr;
    QString error;
};

LoadResult load()
{
    // libmpv's libraries are loaded one by one first, which loads them all in a third
    // less time.
    LoadResult result;
    auto get = reinterpret_cast<GetMpvApi>(shell::moduleEntryPoint(MediaEngineModule, GetMpvApiSymbol, &result.error));
    if (get && !(result.api = get()))
        result.error = QStringLiteral("%1 has no media engine.").arg(shell::moduleFileName(MediaEngineModule));
    return result;
}

struct Waiter {
    QPointer<QObject> context;
    std::function<void()> work;
};

std::once_flag g_started;
std::shared_future<LoadResult> g_result;
const MpvApi *g_api = nullptr;
// Both touched on the GUI thread only.
QList<Waiter> g_waiters;
bool g_waitersRun = false;

void runWaiters()
{
    engine();   // the worker is done with it, or about to return it
    g_waitersRun = true;
    const QList<Waiter> waiters = std::exchange(g_waiters, {});
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.work();
    }
}

// Runs the waiters on the GUI thread once the worker is done. The receiver is made on
// the GUI thread, before the worker starts.
QObject *guiThreadReceiver()
{
    static QObject *receiver = new QObject;   // lives as long as the program
    return receiver;
}

class FirstPaintWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Once this paint has been handed to the window system.
            QTimer::singleShot(0, guiThreadReceiver(), [] { startLoading(); });
            deleteLater();
            if (auto *watched = parent())
                watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

void startLoading()
{
    std::call_once(g_started, [] {
        QObject *receiver = guiThreadReceiver();
        g_result = std::async(std::launch::async, [receiver] {
            LoadResult result = load();
            QMetaObject::invokeMethod(receiver, &runWaiters, Qt::QueuedConnection);
            return result;
        }).share();
    });
}

void loadAfterFirstPaint(QObject *window)
{
    if (isLoaded() || !window)
        return;
    window->installEventFilter(new FirstPaintWatch(window));
}

bool isLoaded()
{
    return g_result.valid() && g_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const MpvApi *engine(QString *error)
{
    startLoading();
    const LoadResult &result = g_result.get();
    if (!result.api && error)
        *error = result.error;
    g_api = result.api;
    return result.api;
}

const MpvApi &mpv()
{
    Q_ASSERT(g_api);
    return *g_api;
}

void whenLoaded(QObject *context, std::function<void()> work)
{
    if (g_waitersRun) {
        work();
        return;
    }
    g_waiters.append({context, std::move(work)});
}

} // namespace media
