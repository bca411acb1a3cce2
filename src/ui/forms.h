#pragma once
// The forms toolkit model: a form declares its controls the way a form designer does (name,
// caption, position and size in points, initial state) and binds its handlers, named after
// control and event, to the controls' events. Setting a property fires its events as the
// real toolkit does, so the console, the tests and a desktop shell drive the same objects.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/ui.h"

namespace ui {

class Ui;
class UserForm;

enum class ControlKind { Label, Frame, TextBox, OptionButton, CheckBox, CommandButton, ComboBox,
                         ListBox, SpinButton, MultiPage, Image };

// Position and size in points, relative to the container.
struct Layout {
    double left = 0, top = 0, width = 72, height = 18;
};

// The light blue of Zestra's dialogs (&H00FFC0C0&: blue FF, green C0, red C0).
constexpr long kDialogBlue = 0xFFC0C0;

using Handler = std::function<void()>;
// MouseMove(Button, Shift, X, Y)
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

class Control {
public:
    Control(UserForm& form, std::string name, ControlKind kind, Layout layout,
            std::string caption = "");
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const noexcept { return name_; }
    ControlKind Kind() const noexcept { return kind_; }
    const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    const Layout& Geometry() const noexcept { return layout_; }
    void SetGeometry(const Layout& layout) { layout_ = layout; }
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    long BackColor() const noexcept { return backColor_; }
    void SetBackColor(long c) { backColor_ = c; }
    // The tip shown while the mouse rests on the control.
    const std::string& ControlTipText() const noexcept { return tipText_; }
    void SetControlTipText(std::string tip) { tipText_ = std::move(tip); }
    // The frame or page that holds the control; empty for the form itself.
    const std::string& Container() const noexcept { return container_; }
    void SetContainer(std::string container) { container_ = std::move(container); }
    UserForm& Form() const noexcept { return form_; }

protected:
    // Runs a handler while keeping the form alive, since a handler may unload its own form.
    void Fire(const Handler& h) const;

private:
    UserForm& form_;
    std::string name_;
    ControlKind kind_;
    Layout layout_;
    std::string caption_;
    std::string container_;
    std::string tipText_;
    bool visible_ = true;
    bool enabled_ = true;
    long backColor_ = kDialogBlue;
};

class Label : public Control {
public:
    Label(UserForm& f, std::string name, Layout l, std::string caption = "")
        : Control(f, std::move(name), ControlKind::Label, l, std::move(caption)) {}
    void Press() const { Fire(Click); }
    Handler Click;
};

class Frame : public Control {
public:
    Frame(UserForm& f, std::string name, Layout l, std::string caption = "")
        : Control(f, std::move(name), ControlKind::Frame, l, std::move(caption)) {}
};

class TextBox : public Control {
public:
    TextBox(UserForm& f, std::string name, Layout l, std::string text = "")
        : Control(f, std::move(name), ControlKind::TextBox, l), text_(std::move(text)) {}
    const std::string& Text() const noexcept { return text_; }
    const std::string& Value() const noexcept { return text_; }
    // Fires Change when the text differs.
    void SetText(std::string text);
    void SetValue(std::string text) { SetText(std::move(text)); }
    // A non-empty PasswordChar masks what the person types.
    const std::string& PasswordChar() const noexcept { return passwordChar_; }
    void SetPasswordChar(std::string c) { passwordChar_ = std::move(c); }
    Handler Change;

private:
    std::string text_;
    std::string passwordChar_;
};

class CommandButton : public Control {
public:
    CommandButton(UserForm& f, std::string name, Layout l, std::string caption)
        : Control(f, std::move(name), ControlKind::CommandButton, l, std::move(caption)) {}
    // The person clicking the button (nothing happens while it is disabled).
    void Press() const;
    Handler Click;
};

class CheckBox : public Control {
public:
    CheckBox(UserForm& f, std::string name, Layout l, std::string caption, bool value = false)
        : Control(f, std::move(name), ControlKind::CheckBox, l, std::move(caption)), value_(value) {}
    bool Value() const noexcept { return value_; }
    // A changed value fires Change, then Click.
    void SetValue(bool value);
    void Press() { SetValue(!value_); }
    Handler Change, Click;

private:
    bool value_;
};

// Option buttons exclude each other within their group: the GroupName when one is set, else
// the container (form, frame or page).
class OptionButton : public Control {
public:
    OptionButton(UserForm& f, std::string name, Layout l, std::string caption, bool value = false,
                 std::string groupName = "")
        : Control(f, std::move(name), ControlKind::OptionButton, l, std::move(caption)),
          value_(value), group_(std::move(groupName)) {}
    bool Value() const noexcept { return value_; }
    // True clears the rest of the group (each cleared one fires Change), then this one fires
    // Change and Click. False only clears this one (Change).
    void SetValue(bool value);
    void Press() { SetValue(true); }
    const std::string& GroupName() const noexcept { return group_; }
    bool SameGroup(const OptionButton& other) const;
    Handler Change, Click;

private:
    void SetQuietly(bool v) { value_ = v; }
    bool value_;
    std::string group_;
};

// The list of a combo box or list box.
class ListControl : public Control {
public:
    using Control::Control;
    void AddItem(std::string item);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const noexcept { return int(items_.size()); }
    const std::string& List(int index) const;  // from 0; error 381 out of range
    const std::vector<std::string>& Items() const noexcept { return items_; }
    int ListIndex() const noexcept { return listIndex_; }  // -1: none

protected:
    std::vector<std::string> items_;
    int listIndex_ = -1;
};

class ComboBox : public ListControl {
public:
    ComboBox(UserForm& f, std::string name, Layout l)
        : ListControl(f, std::move(name), ControlKind::ComboBox, l) {}
    const std::string& Text() const noexcept { return text_; }
    const std::string& Value() const noexcept { return text_; }
    // Typing: fires Change; the list index follows an item equal to the text.
    void SetText(std::string text);
    void SetValue(std::string text) { SetText(std::move(text)); }
    // Choosing an entry (-1 clears): the text follows, then Change and Click.
    void SetListIndex(int index);
    // fmStyleDropDownList (2): the person can only choose from the list.
    int Style() const noexcept { return style_; }
    void SetStyle(int style) { style_ = style; }
    Handler Change, Click;

private:
    std::string text_;
    int style_ = 0;
};

enum fmMultiSelect { fmMultiSelectSingle = 0, fmMultiSelectMulti = 1, fmMultiSelectExtended = 2 };
enum fmListStyle { fmListStylePlain = 0, fmListStyleOption = 1 };

class ListBox : public ListControl {
public:
    ListBox(UserForm& f, std::string name, Layout l)
        : ListControl(f, std::move(name), ControlKind::ListBox, l) {}
    int MultiSelect() const noexcept { return multiSelect_; }
    void SetMultiSelect(int m) { multiSelect_ = m; }
    // fmListStyleOption draws a check box (multi-select) or option button before each entry.
    int ListStyle() const noexcept { return listStyle_; }
    void SetListStyle(int s) { listStyle_ = s; }
    bool Selected(int index) const;
    // Ticks or unticks an entry. Single-select: ticking one moves the selection there (Change,
    // Click); multi-select: toggles that entry alone (Change).
    void SetSelected(int index, bool selected);
    void SetListIndex(int index);
    const std::string& Text() const;  // the entry at ListIndex, or ""
    Handler Change, Click;

private:
    void SyncSelection();
    int multiSelect_ = fmMultiSelectSingle;
    int listStyle_ = fmListStylePlain;
    std::vector<bool> selected_;
};

class SpinButton : public Control {
public:
    SpinButton(UserForm& f, std::string name, Layout l, int min = 0, int max = 100, int value = 0)
        : Control(f, std::move(name), ControlKind::SpinButton, l), min_(min), max_(max),
          value_(value) {}
    int Value() const noexcept { return value_; }
    // Clamped to Min..Max; fires Change when the value moves.
    void SetValue(int value);
    int Min() const noexcept { return min_; }
    int Max() const noexcept { return max_; }
    void SetMin(int v) { min_ = v; }
    void SetMax(int v) { max_ = v; }
    int SmallChange() const noexcept { return smallChange_; }
    void SetSmallChange(int v) { smallChange_ = v; }
    // The arrows: SpinUp / SpinDown, then the value moves by SmallChange (Change).
    void PressUp();
    void PressDown();
    Handler Change, SpinUp, SpinDown;

private:
    int min_, max_, value_;
    int smallChange_ = 1;
};

// A control on a page names the page (Page1, Page2, ... unless named otherwise) as its
// container.
class MultiPage : public Control {
public:
    MultiPage(UserForm& f, std::string name, Layout l, std::vector<std::string> pages,
              std::vector<std::string> pageNames = {})
        : Control(f, std::move(name), ControlKind::MultiPage, l), pages_(std::move(pages)),
          pageNames_(std::move(pageNames)) {}
    const std::vector<std::string>& Pages() const noexcept { return pages_; }  // the tabs
    std::string PageName(int page) const;
    int Value() const noexcept { return value_; }  // the shown page, from 0
    // Fires Change when another page is shown; error 380 for a page that is not there.
    void SetValue(int page);
    Handler Change;

private:
    std::vector<std::string> pages_;
    std::vector<std::string> pageNames_;
    int value_ = 0;
};

class Image : public Control {
public:
    Image(UserForm& f, std::string name, Layout l, std::string picture = "")
        : Control(f, std::move(name), ControlKind::Image, l), picture_(std::move(picture)) {}
    const std::string& Picture() const noexcept { return picture_; }
    void SetPicture(std::string p) { picture_ = std::move(p); }
    void Hover(double x, double y) const;
    void Press() const { Fire(Click); }
    Handler Click;
    MouseHandler MouseMove;

private:
    std::string picture_;
};

enum VbQueryClose { vbFormControlMenu = 0, vbFormCode = 1 };
// Where a form first appears; Left and Top count only for manual placement.
enum StartUpPosition { kStartUpManual = 0, kStartUpCenterOwner = 1, kStartUpCenterScreen = 2,
                       kStartUpWindowsDefault = 3 };

class UserForm : public std::enable_shared_from_this<UserForm> {
public:
    UserForm(std::string name, std::string caption, double width, double height);
    virtual ~UserForm() = default;
    UserForm(const UserForm&) = delete;
    UserForm& operator=(const UserForm&) = delete;

    const std::string& Name() const noexcept { return name_; }
    const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(std::string c) { caption_ = std::move(c); }
    double Width() const noexcept { return width_; }
    double Height() const noexcept { return height_; }
    long BackColor() const noexcept { return backColor_; }
    void SetBackColor(long c) { backColor_ = c; }
    // Position on the screen in points.
    double Left() const noexcept { return left_; }
    double Top() const noexcept { return top_; }
    void SetLeft(double v) noexcept { left_ = v; }
    void SetTop(double v) noexcept { top_ = v; }
    int StartUpPosition() const noexcept { return startUp_; }
    void SetStartUpPosition(int p) noexcept { startUp_ = p; }

    // Activate runs each time, before the form goes on the screen.
    void Show(int mode = vbModal);
    void Hide();
    // Unload Me: Terminate, off the screen, and the shared instance is released.
    void Unload();
    // The close box: QueryClose may cancel, else the form unloads.
    void CloseBox();
    bool IsVisible() const noexcept { return visible_; }
    bool IsUnloaded() const noexcept { return unloaded_; }

    const std::vector<Control*>& Controls() const noexcept { return controls_; }
    Control* FindControl(std::string_view name) const;
    std::vector<OptionButton*> OptionButtons() const;

    // The ui that shows this form; set by whoever creates it.
    void AttachUi(Ui* ui) noexcept { ui_ = ui; }
    const Ui* AttachedUi() const noexcept { return ui_; }
    Ui& UserInterface() const;
    // Called once the form has unloaded itself (FormInstances drops it then).
    void OnUnloaded(std::function<void()> f) { onUnloaded_ = std::move(f); }

    // The mouse moving over the bare form, outside its controls.
    void Hover(double x, double y);
    MouseHandler MouseMove;

    // Runs after the controls exist, before the first Show.
    virtual void UserForm_Initialize() {}
    // Runs on every Show, before the form is drawn.
    virtual void UserForm_Activate() {}
    virtual void UserForm_QueryClose(bool& /*cancel*/, int /*closeMode*/) {}
    virtual void UserForm_Terminate() {}

private:
    friend class Control;
    void Register(Control* c) { controls_.push_back(c); }

    std::string name_, caption_;
    double width_, height_;
    long backColor_ = kDialogBlue;
    double left_ = 0, top_ = 0;
    int startUp_ = kStartUpCenterOwner;
    std::vector<Control*> controls_;
    Ui* ui_ = nullptr;
    bool visible_ = false;
    bool unloaded_ = false;
    std::function<void()> onUnloaded_;
};

// One shared instance per form class: created on first use (Initialize runs then), released
// when the form unloads itself, so that the next use starts from the designed state.
class FormInstances {
public:
    explicit FormInstances(Ui* ui = nullptr) : ui_(ui) {}
    void SetUi(Ui* ui) noexcept { ui_ = ui; }

    // The live instance, or a new one made from `args` (used only when one is made). An
    // instance made for another ui is not this one's: it is let go, never shown here.
    template <class F, class... Args>
    std::shared_ptr<F> Get(Args&&... args) {
        auto key = std::type_index(typeid(F));
        if (auto it = forms_.find(key); it != forms_.end() && !it->second->IsUnloaded() &&
                                        it->second->AttachedUi() == ui_)
            return std::static_pointer_cast<F>(it->second);
        auto form = std::make_shared<F>(std::forward<Args>(args)...);
        form->AttachUi(ui_);
        form->OnUnloaded([this, key, raw = form.get()] {
            if (auto it = forms_.find(key); it != forms_.end() && it->second.get() == raw)
                forms_.erase(it);
        });
        forms_[key] = form;
        form->UserForm_Initialize();
        return form;
    }
    // The live instance, if any, without creating one.
    template <class F>
    std::shared_ptr<F> Existing() const {
        auto it = forms_.find(std::type_index(typeid(F)));
        return it == forms_.end() ? nullptr : std::static_pointer_cast<F>(it->second);
    }
    size_t Count() const noexcept { return forms_.size(); }
    // Unloads every form (the add-in disconnecting), each one even when an earlier one fails;
    // the first failure is raised once all are unloaded.
    void UnloadAll();

private:
    Ui* ui_;
    std::unordered_map<std::type_index, std::shared_ptr<UserForm>> forms_;
};

}  // namespace ui
