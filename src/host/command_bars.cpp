#include "host/command_bars.h"

#include <algorithm>

#include "host/names_compare.h"
#include "runtime/error.h"

namespace host {

struct CommandBarData {
    std::string name;
    int protection = msoBarNoProtection;
    std::vector<std::shared_ptr<ControlData>> controls;
    std::shared_ptr<std::vector<std::string>> macroLog;
};

struct ControlData {
    int type = msoControlButton;
    int id = 1;
    bool builtIn = false;
    bool temporary = false;
    bool deleted = false;
    std::string caption, tag, onAction, tooltip, parameter;
    bool beginGroup = false;
    bool visible = true;
    bool enabled = true;
    int style = msoButtonAutomatic;
    int faceId = 0;
    std::vector<std::shared_ptr<ControlData>> children;  // a popup's controls
    std::vector<std::shared_ptr<ControlData>>* container = nullptr;  // the list holding it
    std::weak_ptr<CommandBarData> bar;
    ClickEvent click;
};

namespace {

using runtime::Raise;

void MarkDeleted(ControlData& c) {
    c.deleted = true;
    c.container = nullptr;
    for (auto& child : c.children) MarkDeleted(*child);
}

void CheckCustomizable(const std::weak_ptr<CommandBarData>& bar) {
    if (auto b = bar.lock(); b && b->protection == msoBarNoCustomize)
        Raise(runtime::err::Application, "The command bar is protected against customisation.");
}

std::shared_ptr<ControlData> BuiltIn(int type, int id, std::string caption, bool group = false) {
    auto c = std::make_shared<ControlData>();
    c->type = type;
    c->id = id;
    c->builtIn = true;
    c->caption = std::move(caption);
    c->beginGroup = group;
    return c;
}

std::shared_ptr<CommandBarData> MakeBar(std::string name,
                                        std::vector<std::shared_ptr<ControlData>> controls,
                                        const std::shared_ptr<std::vector<std::string>>& log) {
    auto bar = std::make_shared<CommandBarData>();
    bar->name = std::move(name);
    bar->macroLog = log;
    bar->controls = std::move(controls);
    for (auto& c : bar->controls) {
        c->container = &bar->controls;
        c->bar = bar;
    }
    return bar;
}

void DropTemporary(std::vector<std::shared_ptr<ControlData>>& list) {
    for (auto& c : list)
        if (c->temporary) MarkDeleted(*c);
    std::erase_if(list, [](const auto& c) { return c->deleted; });
    for (auto& c : list) DropTemporary(c->children);
}

}  // namespace

// --- CommandBarControl

CommandBarControl::CommandBarControl(std::shared_ptr<ControlData> data) : data_(std::move(data)) {}

const std::shared_ptr<ControlData>& CommandBarControl::Data() const {
    if (!data_ || data_->deleted) Raise(runtime::err::ObjectRequired);
    return data_;
}
bool CommandBarControl::IsDeleted() const { return !data_ || data_->deleted; }

int CommandBarControl::Type() const { return Data()->type; }
int CommandBarControl::Id() const { return Data()->id; }
bool CommandBarControl::BuiltIn() const { return Data()->builtIn; }
int CommandBarControl::Index() const {
    const auto& d = Data();
    auto& list = *d->container;
    return int(std::find(list.begin(), list.end(), d) - list.begin()) + 1;
}
std::string CommandBarControl::Caption() const { return Data()->caption; }
void CommandBarControl::SetCaption(const std::string& v) const { Data()->caption = v; }
std::string CommandBarControl::Tag() const { return Data()->tag; }
void CommandBarControl::SetTag(const std::string& v) const { Data()->tag = v; }
std::string CommandBarControl::OnAction() const { return Data()->onAction; }
void CommandBarControl::SetOnAction(const std::string& v) const { Data()->onAction = v; }
std::string CommandBarControl::TooltipText() const { return Data()->tooltip; }
void CommandBarControl::SetTooltipText(const std::string& v) const { Data()->tooltip = v; }
std::string CommandBarControl::Parameter() const { return Data()->parameter; }
void CommandBarControl::SetParameter(const std::string& v) const { Data()->parameter = v; }
bool CommandBarControl::BeginGroup() const { return Data()->beginGroup; }
void CommandBarControl::SetBeginGroup(bool v) const { Data()->beginGroup = v; }
bool CommandBarControl::Visible() const { return Data()->visible; }
void CommandBarControl::SetVisible(bool v) const { Data()->visible = v; }
bool CommandBarControl::Enabled() const { return Data()->enabled; }
void CommandBarControl::SetEnabled(bool e) const { Data()->enabled = e; }
bool CommandBarControl::Temporary() const { return Data()->temporary; }

int CommandBarControl::Style() const {
    if (Data()->type != msoControlButton) Raise(runtime::err::NotSupported);
    return data_->style;
}
void CommandBarControl::SetStyle(int style) const {
    if (Data()->type != msoControlButton) Raise(runtime::err::NotSupported);
    data_->style = style;
}
int CommandBarControl::FaceId() const {
    if (Data()->type != msoControlButton) Raise(runtime::err::NotSupported);
    return data_->faceId;
}
void CommandBarControl::SetFaceId(int faceId) const {
    if (Data()->type != msoControlButton) Raise(runtime::err::NotSupported);
    data_->faceId = faceId;
}

CommandBarControls CommandBarControl::Controls() const {
    if (Data()->type != msoControlPopup) Raise(runtime::err::NotSupported);
    return CommandBarControls(data_, &data_->children, data_->bar);
}

void CommandBarControl::Delete() const {
    const auto& d = Data();
    CheckCustomizable(d->bar);
    auto keep = d;  // the list may hold the last reference
    auto* list = d->container;
    MarkDeleted(*keep);
    std::erase(*list, keep);
}

void CommandBarControl::Execute() const {
    auto d = Data();
    if (d->type != msoControlButton || !d->enabled) return;  // a popup only opens
    bool cancelDefault = false;
    d->click.Raise(CommandBarControl(d), cancelDefault);
    if (cancelDefault || d->onAction.empty()) return;
    if (auto bar = d->bar.lock()) bar->macroLog->push_back(d->onAction);
}

ClickEvent::Connection AttachClick(const CommandBarControl& button,
                                   std::function<void(CommandBarControl, bool&)> handler) {
    return button.Data()->click.Attach(std::move(handler));
}

// --- CommandBarControls

CommandBarControls::CommandBarControls(std::shared_ptr<void> owner,
                                       std::vector<std::shared_ptr<ControlData>>* list,
                                       std::weak_ptr<CommandBarData> bar)
    : owner_(std::move(owner)), list_(list), bar_(std::move(bar)) {}

int CommandBarControls::Count() const { return int(list_->size()); }

CommandBarControl CommandBarControls::Item(int index) const {
    if (index < 1 || index > Count()) Raise(runtime::err::InvalidProcedureCall);
    return CommandBarControl((*list_)[size_t(index) - 1]);
}

CommandBarControl CommandBarControls::Item(std::string_view caption) const {
    for (const auto& c : *list_)
        if (c->caption == caption) return CommandBarControl(c);
    Raise(runtime::err::InvalidProcedureCall);
}

CommandBarControl CommandBarControls::Add(int type, int id, std::optional<std::string> parameter,
                                          std::optional<int> before, bool temporary) const {
    if (type != msoControlButton && type != msoControlPopup)
        Raise(runtime::err::InvalidProcedureCall);
    CheckCustomizable(bar_);
    if (before && (*before < 1 || *before > Count() + 1)) Raise(runtime::err::InvalidProcedureCall);
    auto c = std::make_shared<ControlData>();
    c->type = type;
    c->id = id;
    c->temporary = temporary;
    c->parameter = parameter.value_or("");
    c->container = list_;
    c->bar = bar_;
    auto at = before ? list_->begin() + (*before - 1) : list_->end();
    list_->insert(at, c);
    return CommandBarControl(c);
}

std::vector<CommandBarControl> CommandBarControls::All() const {
    std::vector<CommandBarControl> out;
    for (const auto& c : *list_) out.emplace_back(c);
    return out;
}

// --- CommandBar

CommandBar::CommandBar(std::shared_ptr<CommandBarData> data) : data_(std::move(data)) {}

std::string CommandBar::Name() const { return data_->name; }

CommandBarControls CommandBar::Controls() const {
    return CommandBarControls(data_, &data_->controls, data_);
}

std::optional<CommandBarControl> CommandBar::FindControl(std::optional<int> type,
                                                         std::optional<int> id,
                                                         std::optional<std::string> tag) const {
    for (const auto& c : data_->controls) {
        if (type && c->type != *type) continue;
        if (id && c->id != *id) continue;
        if (tag && c->tag != *tag) continue;
        return CommandBarControl(c);
    }
    return std::nullopt;
}

int CommandBar::Protection() const { return data_->protection; }
void CommandBar::SetProtection(int protection) const { data_->protection = protection; }

// --- CommandBars

struct CommandBars::Data {
    std::shared_ptr<std::vector<std::string>> macroLog = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<CommandBarData>> bars;
};

CommandBars::CommandBars() : data_(std::make_shared<Data>()) {
    const auto& log = data_->macroLog;
    // The host's own menus, with the control ids the host gives them.
    data_->bars.push_back(MakeBar("Worksheet Menu Bar",
                                  {BuiltIn(msoControlPopup, 30002, "&File"),
                                   BuiltIn(msoControlPopup, 30003, "&Edit"),
                                   BuiltIn(msoControlPopup, 30004, "&View"),
                                   BuiltIn(msoControlPopup, 30005, "&Insert"),
                                   BuiltIn(msoControlPopup, 30006, "F&ormat"),
                                   BuiltIn(msoControlPopup, 30007, "&Tools"),
                                   BuiltIn(msoControlPopup, 30011, "&Data"),
                                   BuiltIn(msoControlPopup, 30009, "&Window"),
                                   BuiltIn(msoControlPopup, 30010, "&Help")},
                                  log));
    data_->bars.push_back(MakeBar("cell",
                                  {BuiltIn(msoControlButton, 21, "Cu&t"),
                                   BuiltIn(msoControlButton, 19, "&Copy"),
                                   BuiltIn(msoControlButton, 22, "&Paste"),
                                   BuiltIn(msoControlButton, 755, "Paste &Special..."),
                                   BuiltIn(msoControlButton, 3181, "&Insert...", true),
                                   BuiltIn(msoControlButton, 292, "&Delete..."),
                                   BuiltIn(msoControlButton, 3125, "Clear Co&ntents"),
                                   BuiltIn(msoControlButton, 2031, "Insert Co&mment", true),
                                   BuiltIn(msoControlButton, 855, "&Format Cells...", true),
                                   BuiltIn(msoControlButton, 1592, "Hyperl&ink...", true)},
                                  log));
    for (auto& bar : data_->bars)
        for (auto& c : bar->controls) c->builtIn = true;
}

int CommandBars::Count() const { return int(data_->bars.size()); }

CommandBar CommandBars::Item(std::string_view name) const {
    for (const auto& b : data_->bars)
        if (SameName(b->name, name)) return CommandBar(b);
    Raise(runtime::err::InvalidProcedureCall);
}

CommandBar CommandBars::Item(int index) const {
    if (index < 1 || index > Count()) Raise(runtime::err::InvalidProcedureCall);
    return CommandBar(data_->bars[size_t(index) - 1]);
}

std::vector<CommandBar> CommandBars::All() const {
    std::vector<CommandBar> out;
    for (const auto& b : data_->bars) out.emplace_back(b);
    return out;
}

void CommandBars::DiscardTemporary() const {
    for (auto& b : data_->bars) DropTemporary(b->controls);
}

const std::vector<std::string>& CommandBars::MacrosRun() const { return *data_->macroLog; }

}  // namespace host
