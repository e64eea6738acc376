#pragma once
// One open device: a libmpv core that holds one file, sound only.
#include "mci/mci.h"
#include <memory>
#include <optional>

struct mpv_handle;
struct mpv_event;

namespace media {
class MpvCore;
}

namespace mci {

// Passes a device's news to the observer set with setEventObserver.
void notify(const QByteArray &deviceName, DeviceEvent event);

class Device {
public:
    enum class Mode { NotReady, Stopped, Playing, Paused };

    // Loads `file` (an existing path) paused at its start and returns once libmpv has
    // either opened it or refused it: the error code says which.
    static Error open(const QByteArray &name, const QString &file, std::unique_ptr<Device> *device);
    ~Device();
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;

    Error play(std::optional<qint64> fromMs);
    Error pause();
    Error stop();
    Mode mode() const;   // what libmpv last reported; asks it nothing
    qint64 positionMs();
    qint64 lengthMs();

    // Reads every event libmpv has queued for this device (the GUI thread's work
    // after a wake-up, and the first step of every command).
    void drainEvents();

private:
    Device(const QByteArray &name, std::unique_ptr<media::MpvCore> core);
    void handleEvent(const mpv_event &event);
    bool setPaused(bool paused);
    bool seekTo(qint64 ms);

    QByteArray m_name;
    std::unique_ptr<media::MpvCore> m_core;
    mpv_handle *m_handle = nullptr;
    Mode m_mode = Mode::Stopped;
    bool m_atEnd = false;
    bool m_seekPending = false;   // a seek was asked for and playback has not restarted yet
    bool m_startReported = true;
};

} // namespace mci
