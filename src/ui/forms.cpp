#include "ui/forms.h"

#include <algorithm>
#include <exception>

#include "runtime/error.h"
#include "ui/ui.h"

namespace ui {
namespace {

// Keeps a form alive while its own handler runs, since a handler may unload it. A form not owned
// by a shared_ptr (a test's local form) lives on the stack anyway.
std::shared_ptr<UserForm> Hold(UserForm& form) {
    try {
        return form.shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        return nullptr;
    }
}

}  // namespace

// --- Control

Control::Control(UserForm& form, std::string name, ControlKind kind, Layout layout,
                 std::string caption)
    : form_(form),
      name_(std::move(name)),
      kind_(kind),
      layout_(layout),
      caption_(std::move(caption)) {
    form_.Register(this);
}

void Control::Fire(const Handler& h) const {
    if (!h) return;
    auto keep = Hold(form_);
    h();
}

void TextBox::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Fire(Change);
}

void CommandButton::Press() const {
    if (Enabled()) Fire(Click);
}

void CheckBox::SetValue(bool value) {
    if (value == value_) return;
    value_ = value;
    Fire(Change);
    Fire(Click);
}

bool OptionButton::SameGroup(const OptionButton& other) const {
    if (!group_.empty() || !other.group_.empty()) return group_ == other.group_;
    return Container() == other.Container();
}

void OptionButton::SetValue(bool value) {
    if (value == value_) return;
    if (value) {
        for (OptionButton* o : Form().OptionButtons())
            if (o != this && o->value_ && SameGroup(*o)) {
                o->SetQuietly(false);
                Fire(o->Change);
            }
    }
    value_ = value;
    Fire(Change);
    if (value) Fire(Click);
}

// --- lists

void ListControl::AddItem(std::string item) { items_.push_back(std::move(item)); }

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        runtime::Raise(381, "Could not get the List property. Invalid property array index.");
    items_.erase(items_.begin() + index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
}

void ListControl::Clear() {
    items_.clear();
    listIndex_ = -1;
}

const std::string& ListControl::List(int index) const {
    if (index < 0 || index >= ListCount())
        runtime::Raise(381, "Could not get the List property. Invalid property array index.");
    return items_[size_t(index)];
}

void ComboBox::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    auto it = std::find(items_.begin(), items_.end(), text_);
    listIndex_ = it == items_.end() ? -1 : int(it - items_.begin());
    Fire(Change);
}

void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount())
        runtime::Raise(380, "Could not set the ListIndex property. Invalid property value.");
    listIndex_ = index;
    std::string text = index < 0 ? "" : items_[size_t(index)];
    if (text != text_) {
        text_ = std::move(text);
        Fire(Change);
    }
    Fire(Click);
}

void ListBox::SyncSelection() { selected_.resize(items_.size(), false); }

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= ListCount())
        runtime::Raise(381, "Could not get the Selected property. Invalid property array index.");
    return index < int(selected_.size()) && selected_[size_t(index)];
}

void ListBox::SetSelected(int index, bool selected) {
    if (index < 0 || index >= ListCount())
        runtime::Raise(381, "Could not set the Selected property. Invalid property array index.");
    SyncSelection();
    if (multiSelect_ == fmMultiSelectSingle) {
        if (selected) {
            SetListIndex(index);
        } else if (selected_[size_t(index)]) {
            selected_[size_t(index)] = false;
            Fire(Change);
        }
        return;
    }
    listIndex_ = index;
    if (selected_[size_t(index)] == selected) return;
    selected_[size_t(index)] = selected;
    Fire(Change);
}

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount())
        runtime::Raise(380, "Could not set the ListIndex property. Invalid property value.");
    SyncSelection();
    if (multiSelect_ != fmMultiSelectSingle) {
        listIndex_ = index;  // only the focus moves in a multi-select list
        return;
    }
    bool changed = listIndex_ != index;
    std::fill(selected_.begin(), selected_.end(), false);
    if (index >= 0) selected_[size_t(index)] = true;
    listIndex_ = index;
    if (changed) {
        Fire(Change);
        Fire(Click);
    }
}

const std::string& ListBox::Text() const {
    static const std::string empty;
    return listIndex_ < 0 ? empty : items_[size_t(listIndex_)];
}

// --- spin button, multi-page, image

void SpinButton::SetValue(int value) {
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (value == value_) return;
    value_ = value;
    Fire(Change);
}

void SpinButton::PressUp() {
    Fire(SpinUp);
    SetValue(value_ + smallChange_);
}

void SpinButton::PressDown() {
    Fire(SpinDown);
    SetValue(value_ - smallChange_);
}

void MultiPage::SetValue(int page) {
    if (page < 0 || page >= int(pages_.size()))
        runtime::Raise(380, "Could not set the Value property. Invalid property value.");
    if (page == value_) return;
    value_ = page;
    Fire(Change);
}

std::string MultiPage::PageName(int page) const {
    if (page < 0 || page >= int(pages_.size()))
        runtime::Raise(380, "Could not get the Page property. Invalid property value.");
    if (page < int(pageNames_.size())) return pageNames_[size_t(page)];
    return "Page" + std::to_string(page + 1);
}

void Image::Hover(double x, double y) const {
    if (!MouseMove) return;
    Fire([&] { MouseMove(0, 0, x, y); });
}

// --- UserForm

UserForm::UserForm(std::string name, std::string caption, double width, double height)
    : name_(std::move(name)), caption_(std::move(caption)), width_(width), height_(height) {}

Ui& UserForm::UserInterface() const {
    if (!ui_) runtime::Raise(runtime::err::ObjectVariableNotSet);
    return *ui_;
}

void UserForm::Show(int mode) {
    if (unloaded_) runtime::Raise(runtime::err::ObjectRequired);
    auto keep = Hold(*this);
    // Every Show activates the form, also of one already on the screen (a second click on its
    // menu entry brings it to the front); a form that unloads itself there never shows.
    visible_ = true;
    UserForm_Activate();
    if (unloaded_) return;
    UserInterface().ShowForm(shared_from_this(), mode);
}

void UserForm::Hover(double x, double y) {
    if (!MouseMove) return;
    auto keep = Hold(*this);
    MouseMove(0, 0, x, y);
}

void UserForm::Hide() {
    if (!visible_) return;
    visible_ = false;
    if (ui_) ui_->HideForm(*this);
}

void UserForm::Unload() {
    if (unloaded_) return;
    auto keep = Hold(*this);
    // The form goes whatever its Terminate does: a failure there is raised once it has gone.
    std::exception_ptr failed;
    try {
        UserForm_Terminate();
    } catch (...) {
        failed = std::current_exception();
    }
    Hide();
    unloaded_ = true;
    if (onUnloaded_) onUnloaded_();
    if (failed) std::rethrow_exception(failed);
}

void UserForm::CloseBox() {
    bool cancel = false;
    UserForm_QueryClose(cancel, vbFormControlMenu);
    if (!cancel) Unload();
}

Control* UserForm::FindControl(std::string_view name) const {
    for (Control* c : controls_)
        if (c->Name() == name) return c;
    return nullptr;
}

std::vector<OptionButton*> UserForm::OptionButtons() const {
    std::vector<OptionButton*> out;
    for (Control* c : controls_)
        if (c->Kind() == ControlKind::OptionButton) out.push_back(static_cast<OptionButton*>(c));
    return out;
}

void FormInstances::UnloadAll() {
    auto forms = forms_;  // Unload erases from the map
    std::exception_ptr failed;
    for (auto& [key, form] : forms) {
        try {
            form->Unload();
        } catch (...) {
            if (!failed) failed = std::current_exception();
        }
    }
    forms_.clear();
    if (failed) std::rethrow_exception(failed);
}

}  // namespace ui
