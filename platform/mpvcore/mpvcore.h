#pragma once
// One libmpv core, as both the MP3 player's device and the DVD control use it: the handle,
// the options that keep a core to the one file or disc it is given, and the delivery of
// what the core reports. libmpv wakes its owner from threads of its own; here the wake-up
// only queues a call to the core's thread, and one drain there reads every waiting event
// and hands each out through eventArrived, so all of a core's news is handled on the GUI
// thread, in order, by whoever connected to it.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <atomic>
#include <memory>
#include <mpv/client.h>
#include <utility>

namespace media {

class MpvCore : public QObject {
    Q_OBJECT
public:
    using Option = std::pair<const char *, QByteArray>;

    // Waits for the media engine if it is still loading, makes a core with the shared
    // options and then `options` (which may add to them or override them), and starts
    // it. Null when the engine cannot be loaded or the core does not start.
    static std::unique_ptr<MpvCore> start(const QList<Option> &options);
    ~MpvCore() override;
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    mpv_handle *handle() const { return m_handle; }

    // Reads every event the core has queued since the last wake-up, emitting
    // eventArrived for each; returns at once when it was not woken since. A wake-up
    // queues a call of this; a caller may also call it before asking the core anything,
    // so the answer reflects what the core has said so far.
    void drain();

    // Waits up to `seconds` for the core's next event and returns it without emitting
    // it. Only for a caller that must wait on the core before it goes on (an open that
    // returns only once the file is loaded); the pointer is valid until the next read.
    const mpv_event &waitEvent(double seconds);

signals:
    // Valid only during the call; handlers must not read events of their own.
    void eventArrived(const mpv_event &event);

private:
    explicit MpvCore(mpv_handle *handle);
    static void wakeUp(void *context);

    mpv_handle *m_handle;
    // Events may be waiting: set by the wake-up, cleared by the drain that reads them.
    std::atomic<bool> m_pending{false};
    bool m_draining = false;
};

} // namespace media
