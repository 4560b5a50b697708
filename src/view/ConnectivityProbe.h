#pragma once

#include "platform/Clock.h"
#include "platform/display/DisplayObject.h"

namespace velmora {

// Invisible: when it joins the stage it asks the system host over the secure scheme whether
// that works, sets AppSettings::protocol to the secure or the plain prefix and dispatches
// PROTOCOL once. It gives up after a time limit and uses the plain prefix.
class ConnectivityProbe : public DisplayObject {
    Q_OBJECT

public:
    ConnectivityProbe();
    ~ConnectivityProbe() override;

    // The https and http schemes, each followed by the host-name label of every host.
    static QString securePrefix();
    static QString plainPrefix();

protected:
    void onAddedToStage() override;

private:
    void finish(const QString& protocol);

    bool _started = false;
    bool _done = false;
    TimerId _timeout = 0;
};

} // namespace velmora
