#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>

namespace velmora {

// Real-time clock on QTimer; needs a running Qt event loop.
class QtClock : public Clock {
public:
    QtClock();
    ~QtClock() override;

    std::int64_t now() const override;
    TimerId start(std::chrono::milliseconds interval, bool repeat, Callback callback,
                  QObject* context = nullptr) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

private:
    struct Entry {
        std::unique_ptr<QTimer> timer;
        Callback callback;
        QPointer<QObject> context;
        bool hasContext = false;
        bool repeat = false;
    };
    void fire(TimerId id);

    QElapsedTimer _elapsed;
    std::map<TimerId, Entry> _timers;
    TimerId _nextId = 1;
};

} // namespace velmora
