#include "ui/scripted_ui.h"

#include <algorithm>
#include <ostream>

#include "ui/forms.h"
#include "ui/json_text.h"

namespace ui {

Answer Answer::FromWord(const std::string& word) {
    if (word == "ok") return {Kind::Ok, ""};
    if (word == "cancel") return {Kind::Cancel, ""};
    if (word == "yes") return {Kind::Yes, ""};
    if (word == "no") return {Kind::No, ""};
    if (word.starts_with("range:")) return {Kind::Range, word.substr(6)};
    if (word.starts_with("folder:")) return {Kind::Folder, word.substr(7)};
    return {Kind::Text, word};
}

std::optional<Answer> Answer::ParseWord(const std::string& word) {
    Answer a = FromWord(word);
    if (a.kind == Kind::Text) return std::nullopt;
    if ((a.kind == Kind::Range || a.kind == Kind::Folder) && a.text.empty()) return std::nullopt;
    return a;
}

std::string Answer::Describe() const {
    switch (kind) {
        case Kind::Ok: return "ok";
        case Kind::Cancel: return "cancel";
        case Kind::Yes: return "yes";
        case Kind::No: return "no";
        case Kind::Range: return "range:" + text;
        case Kind::Folder: return "folder:" + text;
        case Kind::Text: break;
    }
    return JsonQuote(text);
}

ScriptedUi::ScriptedUi(std::ostream& out) : out_(out) {}

std::optional<std::string> ScriptedUi::TakeFault() {
    auto f = std::move(fault_);
    fault_.reset();
    return f;
}

void ScriptedUi::Fault(std::string message) {
    if (!fault_) fault_ = std::move(message);
}

std::optional<Answer> ScriptedUi::Next(const std::string& line, const std::string& choices) {
    if (!answers_.empty()) {
        Answer a = std::move(answers_.front());
        answers_.pop_front();
        return a;
    }
    if (asker_) {
        if (auto typed = asker_(line + " [" + choices + "]"); typed && !typed->empty()) {
            // A live answer is written the way a script writes one.
            size_t pos = 0;
            if ((*typed)[0] == '"')
                if (auto s = ParseJsonString(*typed, pos)) return Answer::Typed(*s);
            return Answer::FromWord(*typed);
        }
    }
    return std::nullopt;
}

namespace {

std::string BoxLine(const std::string& prompt, int buttons, const std::string& title) {
    return "msgbox flags=" + std::to_string(buttons) + " title=" + JsonQuote(title) +
           " text=" + JsonQuote(prompt);
}

// A password never reaches the transcript: a masked prompt shows neither its default entry nor
// its answer, not even their lengths.
constexpr const char* kHidden = "hidden";

std::string PromptLine(const std::string& title, const std::string& prompt,
                       const std::string& defaultText, bool masked = false) {
    return std::string("inputbox ") + (masked ? "masked " : "") + "title=" + JsonQuote(title) +
           " prompt=" + JsonQuote(prompt) +
           " default=" + (masked ? std::string(kHidden) : JsonQuote(defaultText));
}

// The buttons of a box, in order, as answer kinds.
std::vector<Answer::Kind> Buttons(int buttons) {
    using K = Answer::Kind;
    switch (buttons & 7) {
        case vbOKCancel: return {K::Ok, K::Cancel};
        case vbYesNoCancel: return {K::Yes, K::No, K::Cancel};
        case vbYesNo: return {K::Yes, K::No};
        case vbRetryCancel: return {K::Ok, K::Cancel};  // Retry answered as ok
        default: return {K::Ok};
    }
}

int Result(int buttons, Answer::Kind k) {
    using K = Answer::Kind;
    bool retry = (buttons & 7) == vbRetryCancel;
    switch (k) {
        case K::Ok: return retry ? vbRetry : vbOK;
        case K::Cancel: return vbCancel;
        case K::Yes: return vbYes;
        case K::No: return vbNo;
        default: return vbOK;
    }
}

std::string Word(Answer::Kind k) { return Answer{k, ""}.Describe(); }

}  // namespace

int ScriptedUi::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    std::string line = BoxLine(prompt, buttons, title);
    auto choices = Buttons(buttons);
    if (choices.size() == 1) {
        // A box with one button asks nothing: it takes no answer.
        out_ << line << '\n';
        return vbOK;
    }
    size_t def = std::min(choices.size() - 1, size_t((buttons >> 8) & 3));
    std::string offered;
    for (auto c : choices) offered += (offered.empty() ? "" : "/") + Word(c);
    auto a = Next(line, offered);
    Answer::Kind k = choices[def];
    if (a) {
        if (std::find(choices.begin(), choices.end(), a->kind) == choices.end()) {
            Fault("answer " + a->Describe() + " does not fit a message box with flags=" +
                  std::to_string(buttons));
        } else {
            k = a->kind;
        }
    }
    out_ << line << " -> " << Word(k) << (a ? "" : " (default)") << '\n';
    return Result(buttons, k);
}

std::optional<std::string> ScriptedUi::Prompt(const std::string& title, const std::string& prompt,
                                              const std::string& defaultText, bool rangeAllowed,
                                              bool masked) {
    std::string line = PromptLine(title, prompt, defaultText, masked);
    auto a = Next(line, std::string("\"text\"/ok/cancel") + (rangeAllowed ? "/range:REF" : ""));
    std::optional<std::string> result = defaultText;
    if (a) {
        switch (a->kind) {
            case Answer::Kind::Ok: result = defaultText; break;
            case Answer::Kind::Cancel: result.reset(); break;
            case Answer::Kind::Text: result = a->text; break;
            case Answer::Kind::Range:
                if (rangeAllowed) result = a->text;
                else Fault("answer " + a->Describe() + " does not fit this prompt");
                break;
            default: Fault("answer " + a->Describe() + " does not fit a prompt");
        }
    }
    std::string shown;
    if (!result) shown = "cancel";
    else if (masked) shown = kHidden;
    else if (a && a->kind == Answer::Kind::Range) shown = a->Describe();
    else shown = JsonQuote(*result);
    out_ << line << " -> " << shown << (a ? "" : " (default)") << '\n';
    return result;
}

std::string ScriptedUi::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
    return Prompt(title, prompt, defaultText, false, false).value_or("");
}

std::optional<std::string> ScriptedUi::HostInputBox(const std::string& prompt,
                                                    const std::string& title,
                                                    const std::string& defaultText, int type) {
    return Prompt(title, prompt, defaultText, type == kInputRange, false);
}

std::optional<std::string> ScriptedUi::PasswordBox(const std::string& prompt,
                                                   const std::string& title,
                                                   const std::string& defaultText) {
    return Prompt(title, prompt, defaultText, false, true);
}

std::optional<std::string> ScriptedUi::PickFolder(const std::string& title) {
    std::string line = PromptLine(title, "", "");
    auto a = Next(line, "folder:PATH/cancel");
    std::optional<std::string> result;
    if (a) {
        if (a->kind == Answer::Kind::Folder) result = a->text;
        else if (a->kind != Answer::Kind::Cancel)
            Fault("answer " + a->Describe() + " does not fit the folder picker");
    }
    out_ << line << " -> " << (result ? "folder:" + *result : "cancel") << (a ? "" : " (default)")
         << '\n';
    return result;
}

void ScriptedUi::ShowForm(const std::shared_ptr<UserForm>& form, int mode) {
    // A second Show of an open form brings it to the top; it is never a second copy.
    bool wasOpen = std::erase(open_, form) > 0;
    open_.push_back(form);
    if (!wasOpen)
        out_ << "dialog " << form->Name() << ' ' << JsonQuote(form->Caption()) << " opened"
             << (mode == vbModal ? " modal" : "") << '\n';
    if (mode == vbModal && modalLoop_) modalLoop_(*form);
}

void ScriptedUi::HideForm(UserForm& form) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const auto& f) { return f.get() == &form; });
    if (it == open_.end()) return;
    auto keep = *it;  // the form may be running its own handler
    open_.erase(it);
    out_ << "dialog " << form.Name() << " closed\n";
}

}  // namespace ui
