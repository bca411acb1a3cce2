// The console as a new user meets it: inputs it must refuse with a line that says why, and
// the commands that show what the tools set.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"

namespace console {
namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome RunScript(const std::string& script) {
    std::ostringstream out, err;
    Session session(out, err);
    std::istringstream in(script);
    const int status = session.Run(
        [&](const std::string&) -> std::optional<std::string> {
            std::string line;
            if (!std::getline(in, line)) return std::nullopt;
            return line;
        },
        false);
    return {status, out.str(), err.str()};
}

TEST(Console, RefusesWhatItCannotRunAndSaysWhy) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"hide columns 3", "error: line 1: not a span of columns: 3 (columns: B or B:C)\n"},
        {"hide rows B", "error: line 1: not a span of rows: B (rows: 3 or 2:4)\n"},
        {"hide rows 2:B", "error: line 1: not a span of rows: 2:B (rows: 3 or 2:4)\n"},
        {"hide cells A1", "error: line 1: usage: hide rows SPAN | hide columns SPAN\n"},
        {"clock 2024-02-30", "error: line 1: bad date: 2024-02-30\n"},
        {"clock 2023-02-29", "error: line 1: bad date: 2023-02-29\n"},
        {"clock 2024-13-01", "error: line 1: bad date: 2024-13-01\n"},
        {"clock 99999999999-1-1", "error: line 1: bad date or time: 99999999999-1-1\n"},
        {"clock 2024-01-01 24:00", "error: line 1: bad time: 24:00\n"},
        {"answer maybe",
         "error: line 1: not an answer: maybe (answers: ok cancel yes no \"text\" range:REF "
         "folder:PATH)\n"},
        {"answer range:", "error: line 1: not an answer: range: (answers: ok cancel yes no "
                          "\"text\" range:REF folder:PATH)\n"},
        {"activate Nope", "error: line 1: no sheet named \"Nope\" in Book1\n"},
        {"rename Nope X", "error: line 1: no sheet named \"Nope\" in Book1\n"},
        {"columns 3", "error: line 1: not a span of columns: 3 (B or B:C)\n"},
        {"follow A0", "error: line 1: not a reference: A0\n"},
        {"help nothing", "error: line 1: unknown command: nothing (try help)\n"},
        {"print", "error: line 1: usage: print REF\n"},
        {"window 3", "error: line 1: usage: window | window ROWS COLUMNS\n"},
        {"controls Nope", "error: line 1: no popup or command bar named \"Nope\"\n"},
        {"click 小写转大", "error: line 1: no menu entry with the caption or key \"小写转大\"; "
                          "nearest: \"小写转大写\", \"大写转小写\", \"mulu\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome run = RunScript(c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.error);
    }
}

TEST(Console, RefusesALineBeyondItsLimit) {
    const Outcome run = RunScript("put A1 \"" + std::string(1 << 20, 'x') + "\"\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "error: line 1: line longer than 1048576 bytes\n");
}

TEST(Console, WarnsOfAnswersThatNoBoxTook) {
    Outcome run = RunScript("answer yes \"x\"\nselection\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "warning: 2 queued answers were not used\n");
    run = RunScript("answer yes\nrename Sheet1 A\n");
    EXPECT_EQ(run.err, "warning: 1 queued answer was not used\n");
    // A box that offers only OK takes no answer, so the answer stays queued.
    run = RunScript("put A1 1\nselect A1\nanswer ok\nclick Da\n");
    EXPECT_EQ(run.err, "warning: 1 queued answer was not used\n");
}

TEST(Console, ShowsColumnsTheWindowAndTheMenuControls) {
    const Outcome run = RunScript(
        "hide columns C\n"
        "columns B:C\n"
        "window\n"
        "select C3\n"
        "click mulu\n"
        "window\n"
        "controls cell\n");
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("B width=8.38 hidden=false\nC width=8.38 hidden=true\n"
                           "visible=A1:P30 scroll=A1 freeze=none\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("visible=A1:O30 scroll=A1 freeze=D2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("{\"caption\":\"返回首页(&Return)\",\"key\":\"返回首页\",\"tooltip\":\"\","
                           "\"style\":3,\"faceId\":444,\"beginGroup\":false,\"enabled\":true,"
                           "\"visible\":true}\n"),
              std::string::npos)
        << run.out;
}

TEST(Console, FollowsALinkAsAClickWould) {
    const Outcome run = RunScript(
        "add worksheet 数据\n"
        "activate Sheet1\n"
        "click 工作表目录\n"
        "follow E3\n"
        "activate 工作表目录\n"
        "follow A1\n");
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("数据 $A$1\nno link at A1\n"), std::string::npos) << run.out;
}

TEST(Console, ClicksACaptionWithoutItsAcceleratorPart) {
    const Outcome run = RunScript("put A1 \"壹元\"\nselect A1\nclick 大写转小写\nvalues A1\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "1\n");
}

}  // namespace
}  // namespace console

namespace console {
namespace {

// `save` alone writes back to the file opened, unless someone changed that file meanwhile.
TEST(Console, SavesBackUnlessTheFileChangedOnDisk) {
    char dir[] = "/tmp/zestra-console-XXXXXX";
    ASSERT_TRUE(::mkdtemp(dir));
    const std::string path = std::string(dir) + "/book.xlsx";
    std::ostringstream out, err;
    Session session(out, err);
    std::vector<std::string> lines = {"put A1 1", "save " + path, "put A1 2", "save", "book"};
    size_t next = 0;
    auto source = [&](const std::string&) -> std::optional<std::string> {
        if (next == lines.size()) return std::nullopt;
        return lines[next++];
    };
    EXPECT_EQ(session.Run(source, false), 0);
    EXPECT_EQ(out.str(), "saved " + path + "\nsaved " + path + "\nbook Book1 dirty=false changes=2\n");
    std::ofstream(path, std::ios::app) << "changed elsewhere";
    out.str("");
    lines = {"put A1 3", "save", "book"};
    next = 0;
    EXPECT_EQ(session.Run(source, false), 0);
    EXPECT_EQ(out.str(), "not saved: " + path +
                             " has changed on disk since it was opened. The workbook was not saved.\n"
                             "book Book1 dirty=true changes=3\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace console
