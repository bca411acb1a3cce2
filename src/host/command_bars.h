#pragma once
// Command bars: the host's menus as the add-in sees them. "Worksheet Menu Bar" holds the
// host's built-in menus, "cell" is the cell shortcut menu. Controls are small handles to
// shared data; a handle to a deleted control raises error 424 when used.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/events.h"

namespace host {

enum MsoControlType { msoControlButton = 1, msoControlPopup = 10 };
enum MsoButtonStyle { msoButtonAutomatic = 0, msoButtonIcon = 1, msoButtonCaption = 2,
                      msoButtonIconAndCaption = 3 };
// CommandBar.Protection: with msoBarNoCustomize no control may be added or deleted.
enum MsoBarProtection { msoBarNoProtection = 0, msoBarNoCustomize = 1 };

struct ControlData;
struct CommandBarData;
class CommandBarControls;

class CommandBarControl {
public:
    explicit CommandBarControl(std::shared_ptr<ControlData> data);

    int Type() const;
    int Id() const;
    bool BuiltIn() const;
    int Index() const;  // position among its menu's controls, from 1
    std::string Caption() const;
    void SetCaption(const std::string& caption) const;
    std::string Tag() const;
    void SetTag(const std::string& tag) const;
    std::string OnAction() const;
    void SetOnAction(const std::string& action) const;
    std::string TooltipText() const;
    void SetTooltipText(const std::string& text) const;
    std::string Parameter() const;
    void SetParameter(const std::string& parameter) const;
    bool BeginGroup() const;
    void SetBeginGroup(bool begin) const;
    bool Visible() const;
    void SetVisible(bool visible) const;
    // A disabled control shows greyed and its click does nothing.
    bool Enabled() const;
    void SetEnabled(bool enabled) const;
    bool Temporary() const;
    // Buttons only (error 438 on a popup).
    int Style() const;
    void SetStyle(int style) const;
    int FaceId() const;
    void SetFaceId(int faceId) const;
    // Popups only (error 438 on a button).
    CommandBarControls Controls() const;
    // Error 1004 when the menu holding it is protected against customisation.
    void Delete() const;
    // Clicks the control as the person does: every attached Click handler hears it with an
    // in/out CancelDefault, then the host's default action runs unless one cancelled it.
    void Execute() const;

    bool IsDeleted() const;
    const std::shared_ptr<ControlData>& Data() const;  // raises when deleted
    friend bool operator==(const CommandBarControl& a, const CommandBarControl& b) {
        return a.data_ == b.data_;
    }

private:
    std::shared_ptr<ControlData> data_;
};

// The Click event of a button, as sinks attach to it.
using ClickEvent = Event<CommandBarControl, bool&>;
// Attaches a Click handler to a button (the event sink's WithEvents reference).
ClickEvent::Connection AttachClick(const CommandBarControl& button,
                                   std::function<void(CommandBarControl, bool&)> handler);

class CommandBarControls {
public:
    // `owner` is the menu holding the list: a command bar's or a popup's.
    CommandBarControls(std::shared_ptr<void> owner, std::vector<std::shared_ptr<ControlData>>* list,
                       std::weak_ptr<CommandBarData> bar);

    int Count() const;
    CommandBarControl Item(int index) const;                // from 1; error 5 out of range
    CommandBarControl Item(std::string_view caption) const;  // exact caption; error 5 when none
    CommandBarControl operator()(int index) const { return Item(index); }
    CommandBarControl operator()(std::string_view caption) const { return Item(caption); }
    // Type 1 (button) or 10 (popup); Before is the position to insert at (omitted: at the
    // end). Id 1 is a blank custom control. Error 5 for another type or a bad position.
    CommandBarControl Add(int type = msoControlButton, int id = 1,
                          std::optional<std::string> parameter = std::nullopt,
                          std::optional<int> before = std::nullopt, bool temporary = false) const;
    std::vector<CommandBarControl> All() const;

private:
    std::shared_ptr<void> owner_;  // keeps the list alive
    std::vector<std::shared_ptr<ControlData>>* list_;
    std::weak_ptr<CommandBarData> bar_;
};

class CommandBar {
public:
    explicit CommandBar(std::shared_ptr<CommandBarData> data);

    std::string Name() const;
    CommandBarControls Controls() const;
    // The first control of this bar (not of its popups) whose tag is `tag`, hidden ones
    // included; nothing when there is none.
    std::optional<CommandBarControl> FindControl(std::optional<int> type = std::nullopt,
                                                 std::optional<int> id = std::nullopt,
                                                 std::optional<std::string> tag = std::nullopt) const;
    int Protection() const;
    void SetProtection(int protection) const;

private:
    std::shared_ptr<CommandBarData> data_;
};

class CommandBars {
public:
    CommandBars();

    int Count() const;
    CommandBar Item(std::string_view name) const;  // letter case ignored; error 5 when none
    CommandBar Item(int index) const;
    CommandBar operator()(std::string_view name) const { return Item(name); }
    std::vector<CommandBar> All() const;

    // The host closing: temporary controls are dropped, everywhere.
    void DiscardTemporary() const;
    // What the host's default action ran: the macros named by clicked buttons' OnAction.
    const std::vector<std::string>& MacrosRun() const;

private:
    struct Data;
    std::shared_ptr<Data> data_;
};

}  // namespace host
