// The console's menu commands: the menu tree and clicks on its entries.

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>

#include "addin/registry.h"
#include "command_table.h"
#include "console.h"
#include "runtime/text.h"
#include "ui/json_text.h"

namespace console {
namespace {

void PrintTree(std::ostream& out, const host::CommandBarControls& controls, int depth) {
    std::string indent(size_t(depth) * 2, ' ');
    for (const auto& c : controls.All()) {
        if (c.BeginGroup()) out << indent << "----\n";
        out << indent << ui::JsonQuote(c.Caption());
        if (c.Type() == host::msoControlPopup) out << " popup";
        if (!c.Tag().empty()) out << " tag=" << ui::JsonQuote(c.Tag());
        if (!c.OnAction().empty()) out << " key=" << ui::JsonQuote(c.OnAction());
        if (c.Type() == host::msoControlButton && c.FaceId() != 0) out << " face=" << c.FaceId();
        if (!c.Visible()) out << " hidden";
        out << '\n';
        if (c.Type() == host::msoControlPopup) PrintTree(out, c.Controls(), depth + 1);
    }
}

std::optional<host::CommandBarControl> Find(
    const host::CommandBars& bars,
    const std::function<bool(const host::CommandBarControl&)>& match) {
    std::function<std::optional<host::CommandBarControl>(const host::CommandBarControls&)> walk =
        [&](const host::CommandBarControls& controls) -> std::optional<host::CommandBarControl> {
        for (const auto& c : controls.All()) {
            if (match(c)) return c;
            if (c.Type() == host::msoControlPopup)
                if (auto inner = walk(c.Controls())) return inner;
        }
        return std::nullopt;
    };
    for (const auto& bar : bars.All())
        if (auto found = walk(bar.Controls())) return found;
    return std::nullopt;
}

}  // namespace

void Session::PrintMenu() {
    for (const auto& bar : app_.CommandBars().All()) {
        out_ << bar.Name() << '\n';
        PrintTree(out_, bar.Controls(), 1);
    }
}

namespace {

// Edit distance over code points, for suggesting what a mistyped click meant.
size_t Distance(const std::u32string& a, const std::u32string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Up to three captions or keys of the menus nearest to `text`.
std::vector<std::string> Nearest(const host::CommandBars& bars, const std::string& text) {
    std::vector<std::pair<size_t, std::string>> scored;
    const std::u32string typed = runtime::Decode(text);
    auto consider = [&](const std::string& candidate) {
        if (candidate.empty()) return;
        for (const auto& s : scored)
            if (s.second == candidate) return;
        scored.emplace_back(Distance(typed, runtime::Decode(candidate)), candidate);
    };
    Find(bars, [&](const host::CommandBarControl& c) {
        if (c.Type() == host::msoControlButton && !c.OnAction().empty()) {
            consider(addin::PlainCaption(c.Caption()));
            consider(c.OnAction());
        }
        return false;
    });
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (size_t i = 0; i < scored.size() && i < 3; ++i) out.push_back(scored[i].second);
    return out;
}

}  // namespace

void Session::Click(const std::string& text) {
    auto bars = app_.CommandBars();
    auto found = Find(bars, [&](const auto& c) { return c.Caption() == text; });
    if (!found) found = Find(bars, [&](const auto& c) { return c.OnAction() == text; });
    // The caption as a person reads it, without its accelerator part: 小写转大写.
    if (!found)
        found = Find(bars, [&](const auto& c) {
            return c.Type() == host::msoControlButton && addin::PlainCaption(c.Caption()) == text;
        });
    if (!found) {
        std::string message = "no menu entry with the caption or key " + ui::JsonQuote(text);
        auto near = Nearest(bars, text);
        for (size_t i = 0; i < near.size(); ++i)
            message += (i ? ", " : "; nearest: ") + ui::JsonQuote(near[i]);
        throw LineError(message);
    }
    found->Execute();
}

void Session::PrintControls(const std::string& popup) {
    auto bars = app_.CommandBars();
    std::optional<host::CommandBarControls> controls;
    for (const auto& bar : bars.All())
        if (bar.Name() == popup) controls = bar.Controls();
    if (!controls) {
        auto found = Find(bars, [&](const auto& c) {
            return c.Type() == host::msoControlPopup &&
                   (c.Caption() == popup || addin::PlainCaption(c.Caption()) == popup);
        });
        if (!found) throw LineError("no popup or command bar named " + ui::JsonQuote(popup));
        controls = found->Controls();
    }
    auto flag = [](bool b) { return b ? "true" : "false"; };
    for (const auto& c : controls->All()) {
        const bool button = c.Type() == host::msoControlButton;
        out_ << "{\"caption\":" << ui::JsonQuote(c.Caption()) << ",\"key\":" << ui::JsonQuote(c.OnAction())
             << ",\"tooltip\":" << ui::JsonQuote(c.TooltipText())
             << ",\"style\":" << (button ? c.Style() : 0) << ",\"faceId\":" << (button ? c.FaceId() : 0)
             << ",\"beginGroup\":" << flag(c.BeginGroup()) << ",\"enabled\":" << flag(c.Enabled())
             << ",\"visible\":" << flag(c.Visible()) << "}\n";
    }
}

std::vector<std::string> Session::Completions(const std::string& line) {
    std::vector<std::string> out;
    const size_t space = line.find(' ');
    if (space == std::string::npos) {
        for (const auto& word : CommandWords())
            if (word.starts_with(line)) out.push_back(word);
        return out;
    }
    if (line.substr(0, space) != "click") return out;
    const std::string typed = line.substr(line.find_first_not_of(' ', space) == std::string::npos
                                              ? line.size()
                                              : line.find_first_not_of(' ', space));
    auto add = [&](const std::string& candidate) {
        if (!candidate.empty() && candidate.starts_with(typed) &&
            std::find(out.begin(), out.end(), candidate) == out.end())
            out.push_back(candidate);
    };
    Find(app_.CommandBars(), [&](const host::CommandBarControl& c) {
        if (c.Type() == host::msoControlButton && !c.OnAction().empty()) {
            add(addin::PlainCaption(c.Caption()));
            add(c.OnAction());
        }
        return false;
    });
    return out;
}

}  // namespace console
