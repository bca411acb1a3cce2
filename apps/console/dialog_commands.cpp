// The console's commands on the topmost open dialog.

#include <ostream>

#include "command_table.h"
#include "console.h"
#include "ui/forms.h"
#include "ui/json_text.h"

namespace console {
namespace {

std::string Bool(bool b) { return b ? "TRUE" : "FALSE"; }

// Writes a JSON array without spaces, such as `["a","b"]`; no items give `[]`.
std::string List(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + ui::JsonQuote(items[i]);
    return out + "]";
}

// The switch writes what is particular to the kind, and the lines after it add what all controls
// share. Each static_cast relies on Kind() naming the control's real class, so a new kind needs
// its own case with the matching cast; without one its description would begin empty.
std::string Describe(const ui::Control& c) {
    using K = ui::ControlKind;
    std::string caption = " " + ui::JsonQuote(c.Caption());
    std::string s;
    switch (c.Kind()) {
        case K::Label: s = "label" + caption; break;
        case K::Frame: s = "frame" + caption; break;
        case K::TextBox: {
            const auto& t = static_cast<const ui::TextBox&>(c);
            // What a masked box holds is a password: it is never printed.
            if (t.PasswordChar().empty()) s = "textbox text=" + ui::JsonQuote(t.Text());
            else s = "textbox text=hidden masked";
            break;
        }
        case K::OptionButton: {
            const auto& o = static_cast<const ui::OptionButton&>(c);
            s = "option" + caption + " value=" + Bool(o.Value());
            if (!o.GroupName().empty()) s += " group=" + ui::JsonQuote(o.GroupName());
            break;
        }
        case K::CheckBox:
            s = "checkbox" + caption + " value=" + Bool(static_cast<const ui::CheckBox&>(c).Value());
            break;
        case K::CommandButton: s = "button" + caption; break;
        case K::ComboBox: {
            const auto& b = static_cast<const ui::ComboBox&>(c);
            s = "combobox text=" + ui::JsonQuote(b.Text()) + " index=" +
                std::to_string(b.ListIndex()) + " list=" + List(b.Items());
            break;
        }
        case K::ListBox: {
            const auto& b = static_cast<const ui::ListBox&>(c);
            // Collects the positions of the ticked entries, counted from 0: with the first and
            // third ticked it becomes `[0,2`. The closing bracket is added where the parts are
            // joined below.
            std::string ticks = "[";
            bool any = false;
            for (int i = 0; i < b.ListCount(); ++i)
                if (b.Selected(i)) {
                    ticks += (any ? "," : "") + std::to_string(i);
                    any = true;
                }
            // The std::string is needed because two character pointers cannot be added. `index` is
            // the list's current entry and `selected` its ticks; they are read separately and may
            // differ.
            s = std::string("listbox") + (b.MultiSelect() ? " multi" : "") +
                (b.ListStyle() == ui::fmListStyleOption ? " checkboxes" : "") +
                " index=" + std::to_string(b.ListIndex()) + " selected=" + ticks + "] list=" +
                List(b.Items());
            break;
        }
        case K::SpinButton: {
            const auto& b = static_cast<const ui::SpinButton&>(c);
            s = "spin value=" + std::to_string(b.Value()) + " min=" + std::to_string(b.Min()) +
                " max=" + std::to_string(b.Max());
            break;
        }
        case K::MultiPage: {
            const auto& m = static_cast<const ui::MultiPage&>(c);
            s = "multipage value=" + std::to_string(m.Value()) + " pages=" + List(m.Pages());
            break;
        }
        case K::Image:
            s = "image picture=" + ui::JsonQuote(static_cast<const ui::Image&>(c).Picture());
            break;
    }
    // These parts appear only when they say something, so a visible, enabled control without a tip
    // or container ends after its own values.
    if (!c.ControlTipText().empty()) s += " tip=" + ui::JsonQuote(c.ControlTipText());
    if (!c.Container().empty()) s += " in=" + c.Container();
    if (!c.Visible()) s += " hidden";
    if (!c.Enabled()) s += " disabled";
    return s;
}

// Takes just these two spellings of each value; `True` or `1` is an error.
bool BoolToken(const Token& t) {
    if (t.text == "TRUE" || t.text == "true") return true;
    if (t.text == "FALSE" || t.text == "false") return false;
    throw LineError("not TRUE or FALSE: " + t.text);
}


}  // namespace

// Callers get a form that is never null, and their shared pointer keeps it alive while its events
// run.
std::shared_ptr<ui::UserForm> Session::TopDialog() {
    auto form = ui_.TopForm();
    if (!form) throw LineError("no dialog is open");
    return form;
}

void Session::PrintDialog() {
    auto form = TopDialog();
    out_ << "dialog " << form->Name() << ' ' << ui::JsonQuote(form->Caption()) << '\n';
    for (const ui::Control* c : form->Controls())
        out_ << "  " << c->Name() << ' ' << Describe(*c) << '\n';
}

void Session::SetControl(const std::vector<Token>& a) {
    if (a.size() != 3) throw LineError("usage: " + UsageOf("set"));
    auto form = TopDialog();  // held while the events run, which may unload the form
    std::string name = a[1].text;
    std::optional<int> entry;
    // A `[` without a closing `]` at the end stays part of the name. The find test runs first and
    // fails for an empty name, so back() is not called on one.
    if (auto open = name.find('['); open != std::string::npos && name.back() == ']') {
        // For `Items[2]` the bracket is at 5 and the size is 8, so one character from position 6
        // is taken: `2`. The name is then cut to `Items`. `Items[]` fails in WholeNumber.
        entry = WholeNumber(Token{name.substr(open + 1, name.size() - open - 2), false});
        name = name.substr(0, open);
    }
    ui::Control* c = form->FindControl(name);
    if (!c) throw LineError("no control " + name + " on " + form->Name());
    using K = ui::ControlKind;
    if (entry) {
        // Has to precede the cast below, which does no check of its own.
        if (c->Kind() != K::ListBox) throw LineError(name + " is not a list box");
        auto* list = static_cast<ui::ListBox*>(c);
        // Entries count from 0: a list of 3 takes 0, 1 and 2.
        if (*entry < 0 || *entry >= list->ListCount()) throw LineError("no entry " + std::to_string(*entry) + " in " + name);
        // BoolToken runs before SetSelected is entered, so a bad tick changes nothing.
        list->SetSelected(*entry, BoolToken(a[2]));
        return;
    }
    // The kind decides how the value is read: as text, as TRUE or FALSE, or as a whole number.
    // Labels, frames, buttons and images fall to the default.
    switch (c->Kind()) {
        case K::TextBox: static_cast<ui::TextBox*>(c)->SetText(a[2].text); break;
        case K::ComboBox: static_cast<ui::ComboBox*>(c)->SetText(a[2].text); break;
        case K::CheckBox: static_cast<ui::CheckBox*>(c)->SetValue(BoolToken(a[2])); break;
        case K::OptionButton: static_cast<ui::OptionButton*>(c)->SetValue(BoolToken(a[2])); break;
        case K::SpinButton: static_cast<ui::SpinButton*>(c)->SetValue(WholeNumber(a[2])); break;
        case K::MultiPage: static_cast<ui::MultiPage*>(c)->SetValue(WholeNumber(a[2])); break;
        // Without an `[INDEX]` the value is the list's current entry, not a tick.
        case K::ListBox: static_cast<ui::ListBox*>(c)->SetListIndex(WholeNumber(a[2])); break;
        default: throw LineError(name + " has no value to set");
    }
}

// Serves both `press` and `hover`. The form's own name is accepted only for hover; with `press` it
// is looked up like any control name.
void Session::PressControl(const std::string& name, bool hover) {
    auto form = TopDialog();
    if (hover && name == form->Name()) {
        // The form's own name stands for its bare background, outside every control.
        form->Hover(0, 0);
        return;
    }
    ui::Control* c = form->FindControl(name);
    if (!c) throw LineError("no control " + name + " on " + form->Name());
    using K = ui::ControlKind;
    if (hover) {
        if (c->Kind() != K::Image) throw LineError(name + " takes no hover");
        auto* image = static_cast<ui::Image*>(c);
        // Points at the middle of the image: one 40 wide and 20 high gets 20, 10.
        image->Hover(image->Geometry().width / 2, image->Geometry().height / 2);
        return;
    }
    // Kinds outside these five, such as text boxes and lists, are changed with `set` or not at
    // all.
    switch (c->Kind()) {
        case K::CommandButton: static_cast<ui::CommandButton*>(c)->Press(); break;
        case K::CheckBox: static_cast<ui::CheckBox*>(c)->Press(); break;
        case K::OptionButton: static_cast<ui::OptionButton*>(c)->Press(); break;
        case K::Label: static_cast<ui::Label*>(c)->Press(); break;
        case K::Image: static_cast<ui::Image*>(c)->Press(); break;
        default: throw LineError(name + " cannot be pressed");
    }
}

// The temporary pointer lasts until CloseBox returns, so the form outlives the call even if
// closing unloads it. Once the form is no longer visible, the loop in RunModal ends and the
// command that opened it goes on.
void Session::CloseDialog() { TopDialog()->CloseBox(); }

}  // namespace console
