#pragma once
// ScriptedUi: the ui for the console and the tests. Every message box and prompt prints one
// transcript line and takes the next queued answer; with none queued it takes the default
// (OK, Yes, the default text; Cancel for the folder picker) and says so, or, when a live
// asker is installed (the console on a terminal), asks the person.

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace ui {

struct Answer {
    enum class Kind { Ok, Cancel, Yes, No, Text, Range, Folder };
    Kind kind = Kind::Ok;
    std::string text;  // the text, the reference or the folder

    // "ok", "cancel", "yes", "no", "range:A1:B2", "folder:/tmp"; any other word is a text.
    static Answer FromWord(const std::string& word);
    // The same, but only for the listed words: any other word is no answer.
    static std::optional<Answer> ParseWord(const std::string& word);
    static Answer Typed(std::string text) { return {Kind::Text, std::move(text)}; }
    std::string Describe() const;
};

class ScriptedUi : public Ui {
public:
    explicit ScriptedUi(std::ostream& out);

    void Queue(Answer a) { answers_.push_back(std::move(a)); }
    size_t Pending() const noexcept { return answers_.size(); }
    void ClearAnswers() { answers_.clear(); }
    // An answer that does not fit the box or prompt it was taken by: the message, once.
    std::optional<std::string> TakeFault();

    // Asks the person live when no answer is queued: gets the transcript line without its
    // answer, returns what the person typed (nothing at the end of input).
    using Asker = std::function<std::optional<std::string>(const std::string& question)>;
    void SetAsker(Asker asker) { asker_ = std::move(asker); }
    // Runs while a modal form is open (the console reads its next lines there).
    using ModalLoop = std::function<void(UserForm& form)>;
    void SetModalLoop(ModalLoop loop) { modalLoop_ = std::move(loop); }

    // The open forms, the topmost last.
    const std::vector<std::shared_ptr<UserForm>>& OpenForms() const noexcept { return open_; }
    std::shared_ptr<UserForm> TopForm() const { return open_.empty() ? nullptr : open_.back(); }

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    std::optional<std::string> HostInputBox(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText, int type) override;
    std::optional<std::string> PasswordBox(const std::string& prompt, const std::string& title,
                                           const std::string& defaultText) override;
    std::optional<std::string> PickFolder(const std::string& title) override;
    void ShowForm(const std::shared_ptr<UserForm>& form, int mode) override;
    void HideForm(UserForm& form) override;

private:
    // The next answer: queued, asked live, or nothing (take the default).
    // `choices` tells the person asked live what the box or prompt takes.
    std::optional<Answer> Next(const std::string& line, const std::string& choices);
    void Fault(std::string message);
    // Prints the prompt line with its answer; `masked` hides the default entry and the answer.
    std::optional<std::string> Prompt(const std::string& title, const std::string& prompt,
                                      const std::string& defaultText, bool rangeAllowed,
                                      bool masked);

    std::ostream& out_;
    std::deque<Answer> answers_;
    std::optional<std::string> fault_;
    Asker asker_;
    ModalLoop modalLoop_;
    std::vector<std::shared_ptr<UserForm>> open_;
};

}  // namespace ui
