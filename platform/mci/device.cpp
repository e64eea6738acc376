#include "mci/device.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include "mci/mediaengine.h"
#include "mpvcore/mpvcore.h"
#include <cmath>

namespace mci {

namespace {

using media::mpv;

// The core's events reach the device on the GUI thread (the observed end-of-file and
// idle flags, the end of the file) and keep its mode up to date, so the mode query,
// sent on every tick of the loop timer while Loop is on, answers from that without
// asking libmpv anything.

// Longest wait for libmpv to open a file before the open is given up.
constexpr int OpenTimeoutMs = 10000;

constexpr quint64 ObserveEof = 1;
constexpr quint64 ObserveIdle = 2;

Error openErrorFor(int mpvError)
{
    switch (mpvError) {
    case MPV_ERROR_NOMEM:
        return Err::OutOfMemory;
    case MPV_ERROR_AO_INIT_FAILED:
        return Err::Hardware;
    default:
        return Err::InvalidFile;
    }
}

} // namespace

Device::Device(const QByteArray &name, std::unique_ptr<media::MpvCore> core)
    : m_name(name), m_core(std::move(core)), m_handle(m_core->handle())
{
    QObject::connect(m_core.get(), &media::MpvCore::eventArrived, m_core.get(),
                     [this](const mpv_event &event) { handleEvent(event); });
}

Device::~Device() = default;

Error Device::open(const QByteArray &name, const QString &file, std::unique_ptr<Device> *device)
{
    // Sound only, no window, no other files looked for beside this one.
    QList<media::MpvCore::Option> options = {
        {"video", "no"},
        {"force-window", "no"},
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        {"cover-art-auto", "no"},
        {"hr-seek", "yes"},
        // The file stays loaded at its end (paused there) and the core stays up, so the
        // device can play it again from any point.
        {"keep-open", "yes"},
        // Without this the core calls the file ended as soon as its last sound is handed
        // to the output, and pauses there: the tail still in the output's buffer (up to
        // half a second) would never be heard, and the end would be reported that much
        // too soon.
        {"gapless-audio", "no"},
        {"pause", "yes"},
    };
    // By default the outputs libmpv would try itself, less SDL's: SDL reaches the same
    // sound servers and ALSA (Debian's builds it for PipeWire, PulseAudio and ALSA only),
    // so it can find no device the others missed, and on a machine without sound its
    // failed try costs up to 100 ms before the silent output is reached (closing it waits
    // for a device-watching thread that sleeps in 100 ms steps).
    const QString output = audioOutput();
    options.append(media::MpvCore::Option("ao", output.isEmpty() ? QByteArrayLiteral("pipewire,pulse,alsa,jack") : output.toUtf8()));
    // With no sound device the file still plays, silently, rather than not at all.
    options.append(media::MpvCore::Option("audio-fallback-to-null", "yes"));
    if (!QCoreApplication::applicationName().isEmpty())
        options.append(media::MpvCore::Option("audio-client-name", QCoreApplication::applicationName().toUtf8()));

    // An open right after start-up waits here for the engine the window began loading
    // after its first paint.
    std::unique_ptr<media::MpvCore> core = media::MpvCore::start(options);
    if (!core)
        return Err::CannotLoadDriver;
    mpv_handle *handle = core->handle();
    mpv().observe_property(handle, ObserveEof, "eof-reached", MPV_FORMAT_FLAG);
    mpv().observe_property(handle, ObserveIdle, "core-idle", MPV_FORMAT_FLAG);
    // Every file the core is about to open passes this hook: only the file asked for
    // is let through (a "file" that is really a playlist names no others to load).
    mpv().hook_add(handle, 0, "on_load", 0);

    const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    const char *load[] = {"loadfile", path.constData(), "replace", nullptr};
    if (mpv().command(handle, load) < 0)
        return Err::InvalidFile;

    Error result = Err::DeviceNotReady;   // what a file that never opens gives
    QDeadlineTimer deadline(OpenTimeoutMs);
    bool done = false;
    while (!done && !deadline.hasExpired()) {
        const mpv_event *event = &core->waitEvent(double(deadline.remainingTime()) / 1000.0);
        switch (event->event_id) {
        case MPV_EVENT_HOOK: {
            const auto *hook = static_cast<const mpv_event_hook *>(event->data);
            char *opening = mpv().get_property_string(handle, "stream-open-filename");
            if (!opening || path != opening) {
                // Not our file: refuse it, and end the load here.
                const char *stop[] = {"stop", nullptr};
                mpv().command(handle, stop);
                result = Err::InvalidFile;
                done = true;
            }
            mpv().free(opening);
            mpv().hook_continue(handle, hook->id);
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            result = Err::None;
            done = true;
            break;
        case MPV_EVENT_END_FILE: {
            const auto *end = static_cast<const mpv_event_end_file *>(event->data);
            result = end->reason == MPV_END_FILE_REASON_ERROR ? openErrorFor(end->error) : Err::InvalidFile;
            done = true;
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            result = Err::Hardware;
            done = true;
            break;
        default:
            break;
        }
    }
    if (result == Err::None) {
        // A file without sound (a picture, say) is no file for this device.
        char *audio = mpv().get_property_string(handle, "current-tracks/audio/id");
        if (!audio)
            result = Err::InvalidFile;
        mpv().free(audio);
    }
    if (result != Err::None)
        return result;

    device->reset(new Device(name, std::move(core)));
    (*device)->drainEvents();
    return Err::None;
}

void Device::drainEvents()
{
    m_core->drain();
}

void Device::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (property->format != MPV_FORMAT_FLAG)
            break;
        const bool on = *static_cast<const int *>(property->data) != 0;
        if (event.reply_userdata == ObserveEof && on) {
            // An end reported before a seek we asked for has taken effect is the old end,
            // not the end of what plays now.
            if (m_seekPending)
                break;
            m_atEnd = true;
            if (m_mode == Mode::Playing) {
                m_mode = Mode::Stopped;
                // A file shorter than the sound buffers ends before its start is seen.
                if (!m_startReported) {
                    m_startReported = true;
                    notify(m_name, DeviceEvent::AudioStarted);
                }
                notify(m_name, DeviceEvent::Ended);
            }
        } else if (event.reply_userdata == ObserveIdle && !on && m_mode == Mode::Playing
                   && !m_startReported) {
            m_startReported = true;
            notify(m_name, DeviceEvent::AudioStarted);
        }
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        m_seekPending = false;
        break;
    case MPV_EVENT_HOOK:
        mpv().hook_continue(m_handle, static_cast<const mpv_event_hook *>(event.data)->id);
        break;
    case MPV_EVENT_END_FILE: {
        // With the file kept open at its end, the file only goes away on a failure.
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            m_mode = Mode::NotReady;
        break;
    }
    case MPV_EVENT_SHUTDOWN:
        m_mode = Mode::NotReady;
        break;
    default:
        break;
    }
}

bool Device::setPaused(bool paused)
{
    int flag = paused ? 1 : 0;
    return mpv().set_property(m_handle, "pause", MPV_FORMAT_FLAG, &flag) >= 0;
}

bool Device::seekTo(qint64 ms)
{
    const QByteArray seconds = QByteArray::number(double(ms) / 1000.0, 'f', 3);
    const char *seek[] = {"seek", seconds.constData(), "absolute+exact", nullptr};
    m_seekPending = mpv().command(m_handle, seek) >= 0;
    return m_seekPending;
}

Error Device::play(std::optional<qint64> fromMs)
{
    drainEvents();
    if (m_mode == Mode::NotReady)
        return Err::DeviceNotReady;
    if (fromMs) {
        const qint64 length = lengthMs();
        if (length >= 0 && *fromMs > length)
            return Err::OutOfRange;
        if (!seekTo(*fromMs))
            return Err::Internal;
        m_atEnd = false;
    } else if (m_atEnd) {
        // Played again once it has ended: from the start.
        if (!seekTo(0))
            return Err::Internal;
        m_atEnd = false;
    }
    if (!setPaused(false))
        return Err::Internal;
    m_mode = Mode::Playing;
    m_startReported = false;
    return Err::None;
}

Error Device::pause()
{
    drainEvents();
    if (m_mode == Mode::NotReady)
        return Err::DeviceNotReady;
    if (m_mode == Mode::Playing) {
        if (!setPaused(true))
            return Err::Internal;
        m_mode = Mode::Paused;
    }
    return Err::None;
}

Error Device::stop()
{
    drainEvents();
    if (m_mode == Mode::NotReady)
        return Err::DeviceNotReady;
    if (!setPaused(true))
        return Err::Internal;
    m_mode = Mode::Stopped;
    return Err::None;
}

Device::Mode Device::mode() const
{
    // The end of the file reaches the GUI thread as a queued drain, which runs before
    // the loop timer's next tick at the latest.
    return m_mode;
}

qint64 Device::positionMs()
{
    double seconds = 0;
    if (mpv().get_property(m_handle, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return 0;
    return qMax<qint64>(0, qint64(std::llround(seconds * 1000.0)));
}

qint64 Device::lengthMs()
{
    double seconds = 0;
    if (mpv().get_property(m_handle, "duration", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return -1;
    return qint64(std::llround(seconds * 1000.0));
}

void loadEngineAfterFirstPaint(QObject *window) { media::loadAfterFirstPaint(window); }

} // namespace mci
