/*
 * Turns the host's calls for messages, text, folders and forms into Qt widgets over the parent
 * window, and hands the person's answer back as the return value. Boxes and prompts live for one
 * call and hold the caller until they are closed, while form dialogs outlast the call in a map
 * keyed by the form's address. A prompt for a range leaves its field registered while it waits, so
 * that selections made in the grid can be written into it. Dialogs are held by guarded pointers,
 * which read as null once Qt has deleted the widget.
 */
#include "qt_ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "form_dialog.h"
#include "ui/forms.h"

namespace desktop {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString TitleOr(const std::string& title) { return title.empty() ? QString(kAppTitle) : Q(title); }

}  // namespace

// A dialog that its parent window has already deleted reads as null here and is skipped.
QtUi::~QtUi() {
    for (auto& [form, dialog] : dialogs_)
        if (dialog) dialog->deleteLater();
}

// Three fields packed into `buttons` are read apart: the icon from mask 0x70, the button set from
// the low three bits, the default button from bits 8 and 9. So 292 (256 + 32 + 4) gives icon 0x20,
// set 4 and default index 1, the second button.
int QtUi::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    QMessageBox box(parent_);
    box.setWindowTitle(TitleOr(title));
    box.setText(Q(prompt));
    switch (buttons & 0x70) {
        case ui::vbCritical: box.setIcon(QMessageBox::Critical); break;
        case ui::vbQuestion: box.setIcon(QMessageBox::Question); break;
        case ui::vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case ui::vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon);
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    // Qt places the buttons by the platform's own order; the order here decides which one a
    // default index means.
    std::vector<Choice> choices;
    switch (buttons & 7) {
        case ui::vbOKCancel: choices = {{QMessageBox::Ok, ui::vbOK}, {QMessageBox::Cancel, ui::vbCancel}}; break;
        case ui::vbAbortRetryIgnore:
            choices = {{QMessageBox::Abort, ui::vbAbort}, {QMessageBox::Retry, ui::vbRetry},
                       {QMessageBox::Ignore, ui::vbIgnore}};
            break;
        case ui::vbYesNoCancel:
            choices = {{QMessageBox::Yes, ui::vbYes}, {QMessageBox::No, ui::vbNo}, {QMessageBox::Cancel, ui::vbCancel}};
            break;
        case ui::vbYesNo: choices = {{QMessageBox::Yes, ui::vbYes}, {QMessageBox::No, ui::vbNo}}; break;
        case ui::vbRetryCancel: choices = {{QMessageBox::Retry, ui::vbRetry}, {QMessageBox::Cancel, ui::vbCancel}}; break;
        default: choices = {{QMessageBox::Ok, ui::vbOK}};
    }
    QMessageBox::StandardButtons all;
    for (const auto& c : choices) all |= c.button;
    box.setStandardButtons(all);
    // The index can be 0 to 3, so it is held to the last button: 2 in a box of two buttons picks
    // the second.
    const size_t def = std::min(choices.size() - 1, size_t((buttons >> 8) & 3));
    box.setDefaultButton(choices[def].button);
    const int pressed = box.exec();
    for (const auto& c : choices)
        if (pressed == c.button) return c.result;
    // The close box answers Cancel where there is one, else the only button.
    for (const auto& c : choices)
        if (c.result == ui::vbCancel) return c.result;
    return choices.size() == 1 ? choices[0].result : ui::vbCancel;
}

// Gives no value when the person cancels or closes the dialog, which keeps that apart from an
// empty text accepted with OK.
std::optional<std::string> QtUi::Prompt(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText, bool masked, bool range) {
    QDialog dialog(parent_);
    dialog.setObjectName(range ? "RangePrompt" : "Prompt");
    dialog.setWindowTitle(TitleOr(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(Q(prompt), &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* field = new QLineEdit(Q(defaultText), &dialog);
    field->setObjectName("PromptText");
    if (masked) field->setEchoMode(QLineEdit::Password);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    int result = QDialog::Rejected;
    if (range) {
        // A range prompt leaves the grid usable: a selection made there fills the field.
        dialog.setModal(false);
        rangeField_ = field;
        QEventLoop loop;
        // QDialog::exec would make the dialog modal, so a local loop waits instead. The close box
        // rejects the dialog, so it ends the loop here just as the two buttons do.
        QObject::connect(&dialog, &QDialog::finished, &loop, [&](int r) {
            result = r;
            loop.quit();
        });
        dialog.show();
        loop.exec();
        rangeField_ = nullptr;
    } else {
        result = dialog.exec();
    }
    if (result != QDialog::Accepted) return std::nullopt;
    return field->text().toStdString();
}

// Replaces the whole text of the field, and does nothing while no range prompt is waiting.
void QtUi::OfferSelection(const std::string& address) {
    if (rangeField_) rangeField_->setText(Q(address));
}

std::string QtUi::InputBox(const std::string& prompt, const std::string& title,
                           const std::string& defaultText) {
    // Cancel and an empty answer both come back as an empty string.
    return Prompt(prompt, title, defaultText, false, false).value_or("");
}

std::optional<std::string> QtUi::HostInputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText, int type) {
    return Prompt(prompt, title, defaultText, false, type == ui::kInputRange);
}

std::optional<std::string> QtUi::PasswordBox(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText) {
    return Prompt(prompt, title, defaultText, true, false);
}

std::optional<std::string> QtUi::PickFolder(const std::string& title) {
    const QString folder = QFileDialog::getExistingDirectory(parent_, TitleOr(title));
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
}

// Showing a form again reuses its dialog while that still exists; otherwise a new one fills the
// same map slot.
void QtUi::ShowForm(const std::shared_ptr<ui::UserForm>& form, int mode) {
    QPointer<FormDialog>& dialog = dialogs_[form.get()];
    if (!dialog) dialog = new FormDialog(form, afterEvent_, parent_);
    dialog->Sync();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The loop needs both signals: closing the dialog emits finished, but HideForm only hides and
    // deletes it, and hiding emits no finished. HideForm also erases the map slot, so `dialog`, a
    // reference into it, must not be used after the loop.
    if (mode == ui::vbModal) {
        QEventLoop loop;
        QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void QtUi::HideForm(ui::UserForm& form) {
    auto it = dialogs_.find(&form);
    if (it == dialogs_.end()) return;
    if (it->second) {
        it->second->Detach();
        it->second->hide();
        // Deletion waits for the event loop, since this call may come from one of the dialog's own
        // event handlers.
        it->second->deleteLater();
    }
    // The key is a bare address, so an entry left behind could match a later form created at the
    // same place.
    dialogs_.erase(it);
}

FormDialog* QtUi::DialogOf(const ui::UserForm& form) const {
    auto it = dialogs_.find(&form);
    return it == dialogs_.end() ? nullptr : it->second.data();
}

std::vector<FormDialog*> QtUi::OpenDialogs() const {
    std::vector<FormDialog*> out;
    for (const auto& [form, dialog] : dialogs_)
        if (dialog && dialog->isVisible()) out.push_back(dialog);
    return out;
}

}  // namespace desktop
