#pragma once
// The desktop's door to the person: the host's message boxes and prompts as Qt dialogs, the
// folder picker, and every form of the forms toolkit rendered from its model.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/ui.h"

class QLineEdit;

namespace desktop {

class FormDialog;

class QtUi : public ui::Ui {
public:
    QtUi() = default;
    ~QtUi() override;
    // The window the boxes and dialogs stand over.
    void SetParentWindow(QWidget* parent) { parent_ = parent; }
    // Called after a dialog event ran tool code, so the window shows what changed.
    void SetAfterEvent(std::function<void()> f) { afterEvent_ = std::move(f); }
    // The grid's selection changed to `address`: a range prompt that is open takes it.
    void OfferSelection(const std::string& address);

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    std::optional<std::string> HostInputBox(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText, int type) override;
    std::optional<std::string> PasswordBox(const std::string& prompt, const std::string& title,
                                           const std::string& defaultText) override;
    std::optional<std::string> PickFolder(const std::string& title) override;
    void ShowForm(const std::shared_ptr<ui::UserForm>& form, int mode) override;
    void HideForm(ui::UserForm& form) override;

    // The dialog showing `form`, if it is on the screen (tests).
    FormDialog* DialogOf(const ui::UserForm& form) const;
    // The dialogs on the screen, the newest last (tests).
    std::vector<FormDialog*> OpenDialogs() const;

private:
    std::optional<std::string> Prompt(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText, bool masked, bool range);

    QWidget* parent_ = nullptr;
    std::function<void()> afterEvent_;
    std::map<const ui::UserForm*, QPointer<FormDialog>> dialogs_;
    QPointer<QLineEdit> rangeField_;
};

// The title of a box whose tool gives none.
inline constexpr const char* kAppTitle = "Zestra";

}  // namespace desktop
