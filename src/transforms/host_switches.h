#pragma once
// The host's screen updating and alerts, switched off for a run and on again on every way out,
// failures included: the commands that touch many cells, merge or delete sheets.

#include "host/application.h"

namespace transforms {

class ScreenUpdatingOff {
  public:
    explicit ScreenUpdatingOff(host::Application& app) : app_(app) {
        app_.SetScreenUpdating(false);
    }
    ~ScreenUpdatingOff() { app_.SetScreenUpdating(true); }
    ScreenUpdatingOff(const ScreenUpdatingOff&) = delete;
    ScreenUpdatingOff& operator=(const ScreenUpdatingOff&) = delete;

  private:
    host::Application& app_;
};

// Alerts come back on when the run ends, whoever switched them off on the way. Declared after
// a ScreenUpdatingOff, they come back before screen updating does.
class AlertsOnAtExit {
  public:
    explicit AlertsOnAtExit(host::Application& app) : app_(app) {}
    ~AlertsOnAtExit() { app_.SetDisplayAlerts(true); }
    AlertsOnAtExit(const AlertsOnAtExit&) = delete;
    AlertsOnAtExit& operator=(const AlertsOnAtExit&) = delete;

  private:
    host::Application& app_;
};

class AlertsOff : public AlertsOnAtExit {
  public:
    explicit AlertsOff(host::Application& app) : AlertsOnAtExit(app) {
        app.SetDisplayAlerts(false);
    }
};

}  // namespace transforms
