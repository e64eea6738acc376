#include "mpvcore/mpvcore.h"
#include "mci/mediaengine.h"
#include <QPointer>

namespace media {

namespace {

// Set on every core before the caller's own options. A core reads no mpv configuration,
// scripts, profiles, key bindings or watch-later records of the user's, shows none of
// mpv's own on-screen tools, fetches nothing through youtube-dl, and opens only the one
// file or disc it is asked to: no other files named by a playlist or a reference inside
// the file. Without a file it stays up (idle), so it can be given the next one.
const QList<MpvCore::Option> &sharedOptions()
{
    static const QList<MpvCore::Option> options = {
        {"config", "no"},
        {"terminal", "no"},
        {"load-scripts", "no"},
        {"load-auto-profiles", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"osc", "no"},
        {"ytdl", "no"},
        {"input-default-bindings", "no"},
        {"resume-playback", "no"},
        {"access-references", "no"},
        {"load-unsafe-playlists", "no"},
        {"audio-display", "no"},
        {"idle", "yes"},
    };
    return options;
}

} // namespace

std::unique_ptr<MpvCore> MpvCore::start(const QList<Option> &options)
{
    if (!engine())
        return nullptr;
    mpv_handle *handle = mpv().create();
    if (!handle)
        return nullptr;
    for (const QList<Option> *list : {&sharedOptions(), &options}) {
        for (const auto &[name, value] : *list)
            mpv().set_option_string(handle, name, value.constData());
    }
    if (mpv().initialize(handle) < 0) {
        mpv().terminate_destroy(handle);
        return nullptr;
    }
    return std::unique_ptr<MpvCore>(new MpvCore(handle));
}

MpvCore::MpvCore(mpv_handle *handle) : m_handle(handle)
{
    mpv().set_wakeup_callback(m_handle, &MpvCore::wakeUp, this);
}

MpvCore::~MpvCore()
{
    // libmpv calls the wake-up under its own lock: once it is unset no call is running
    // or to come, and a drain it queued goes with this object.
    mpv().set_wakeup_callback(m_handle, nullptr, nullptr);
    mpv().terminate_destroy(m_handle);
}

void MpvCore::wakeUp(void *context)
{
    // On one of libmpv's threads: queue one drain for the core's thread, and nothing else.
    auto *core = static_cast<MpvCore *>(context);
    if (core->m_pending.exchange(true))
        return;   // a drain is queued already
    QMetaObject::invokeMethod(core, &MpvCore::drain, Qt::QueuedConnection);
}

void MpvCore::drain()
{
    // A handler that asks for a drain while one runs gets its events from the running one.
    if (m_draining || !m_pending.exchange(false))
        return;
    m_draining = true;
    // A handler may end the core's owner, and with it the core.
    const QPointer<MpvCore> alive(this);
    while (alive) {
        const mpv_event *event = mpv().wait_event(m_handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        emit eventArrived(*event);
    }
    if (alive)
        m_draining = false;
}

const mpv_event &MpvCore::waitEvent(double seconds)
{
    return *mpv().wait_event(m_handle, seconds);
}

} // namespace media
