#pragma once
// A form of the forms toolkit on the screen: one Qt widget per control, placed as the form
// designer placed it (points become pixels), with every widget event handed to the model's
// control the way the toolkit fires it; after each event the widgets show the model again, so
// a tool's form code runs unchanged here and under the console.

#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ui {
class UserForm;
class Control;
}

namespace desktop {

class FormDialog : public QDialog {
    Q_OBJECT
public:
    FormDialog(std::shared_ptr<ui::UserForm> form, std::function<void()> afterEvent,
               QWidget* parent);

    // Shows the model's state in the widgets.
    void Sync();
    // The model is gone from the screen: the dialog no longer acts on it.
    void Detach();
    // The widget of a control by its name (tests).
    QWidget* Widget(const std::string& controlName) const;
    ui::UserForm* Form() const { return form_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;  // Escape asks the form as the close box does
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    QWidget* ContainerFor(const ui::Control& c);
    // Runs a model event from a widget, then shows the result.
    void Fire(const std::function<void()>& event);

    std::shared_ptr<ui::UserForm> form_;
    std::function<void()> afterEvent_;
    std::map<std::string, QWidget*> widgets_;     // by control name
    std::map<std::string, QWidget*> containers_;  // frames and pages by name
    bool syncing_ = false;
    bool detached_ = false;
};

}  // namespace desktop
