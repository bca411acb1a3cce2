#pragma once
// The host's screen updating and alerts, switched off for a run and on again on every way out,
// failures included: the commands that touch many cells, merge or delete sheets.

#include "host/application.h"

namespace transforms {

class ScreenUpdatingOff {
public:
    explicit ScreenUpdatingOff(host::Application& app) : app_(app) { app_.SetScreenUpdating(false); }
    ~ScreenUpdatingOff() { app_.SetScreenUpdating(true); }
    ScreenUpdatingOff(const ScreenUpdatingOff&) = delete;
    ScreenUpdatingOff& operator=(const ScreenUpdatingOff&) = delete;

private:
    host::Application& app_;
};

// Declared after a ScreenUpdatingOff, alerts come back on before screen updating does.
class AlertsOff {
public:
    explicit AlertsOff(host::Application& app) : app_(app) { app_.SetDisplayAlerts(false); }
    ~AlertsOff() { app_.SetDisplayAlerts(true); }
    AlertsOff(const AlertsOff&) = delete;
    AlertsOff& operator=(const AlertsOff&) = delete;

private:
    host::Application& app_;
};

}  // namespace transforms
