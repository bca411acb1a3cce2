// The file directory over small trees that each test builds: the walk's order and what it
// leaves out, the column it writes, its messages, its links, and the refusals that must leave
// the sheet as it was.

#include "navigation/file_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../tool/tool_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/application.h"
#include "host/geometry.h"
#include "host/hyperlinks.h"
#include "runtime/clock.h"
#include "ui/json_text.h"

namespace {

namespace fs = std::filesystem;
using navigation::CollectFiles;
using navigation::FileList;
using tool::testing::Snapshot;

// The question's drawing, as the question shows it before its counts.
const std::string kDrawing =
    "\r╭⌒╮⌒╮          ︸ ︷  ﹀ ︿     \n"
    "╱◥██◣ Home      ﹀ ︷    ︸       \n"
    "|田|田 田|﹏﹏﹏﹏﹏﹏﹏﹏﹏﹏﹏﹏   \n"
    "╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬ \r"
    "______________________________________\r\r";

// Each test builds a small tree under its own root, then either walks it directly with
// CollectFiles or runs the whole tool on it with queued answers. Expected paths write the root as
// "~", since its real name changes with the process and the test.
class FileDirectoryTest : public tool::testing::ToolTest {
  protected:
    FileDirectoryTest()
        : root_(fs::temp_directory_path() /
                ("zestra-files-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Leftovers of an earlier run with the same name would show up as extra files in the exact
        // lists below.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~FileDirectoryTest() override { fs::remove_all(root_); }

    std::string Root() const { return root_.string(); }
    // Missing parent folders are made on the way, so "s/t/d.txt" alone creates s and s/t.
    void File(const std::string& relative) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }
    void Folder(const std::string& relative) { fs::create_directories(root_ / relative); }

    // The walk's paths, with the root written as "~".
    std::vector<std::string> Walk(const std::string& folder) {
        FileList files;
        CollectFiles(files, "*", folder);
        std::vector<std::string> out;
        for (std::string p : files.Paths()) {
            if (p.starts_with(Root())) p = "~" + p.substr(Root().size());
            out.push_back(p);
        }
        return out;
    }
    // Runs the tool on the root with the picker's and the question's answers queued.
    void Run(const std::string& folder, const char* question = nullptr) {
        // Answers are used in the order they are queued: the folder picker comes first, then the
        // question about links. Without a question argument the run is expected to end before
        // asking.
        ui.Queue(ui::Answer{ui::Answer::Kind::Folder, folder});
        if (question) ui.Queue(ui::Answer::FromWord(question));
        navigation::BuildFileDirectory(ctx);
    }
    // Gives one line per row, blank cells included. Asking for one row more than expected
    // therefore proves that nothing was written below the list.
    std::string Column(int column, int rows) {
        std::string out;
        for (int r = 1; r <= rows; ++r) {
            std::string v = runtime::CStr(app.ActiveSheet().Cells(r, column).Value());
            if (v.starts_with(Root())) v = "~" + v.substr(Root().size());
            out += v + "\n";
        }
        return out;
    }

    fs::path root_;
    runtime::ScopedFixedClock fixed_{app.Clock(), 46000.5};  // the elapsed time reads 0.00
};

TEST_F(FileDirectoryTest, TheWalkListsFilesFirstThenEachSubfolderInNameOrder) {
    // Names with a leading dot are left out at each level, files and folders alike, so .git/config
    // and s/.cache/e.txt disappear with their folders.
    for (const char* f : {"b.txt", "a.txt", "s/c.txt", "s/t/d.txt", "报表/月报 1.xlsx", "z.txt",
                          ".hidden", ".git/config", "s/.cache/e.txt"})
        File(f);
    Folder("empty");
    fs::permissions(root_ / "a.txt", fs::perms::owner_read | fs::perms::group_read);
    // The link is listed like a file and not entered; following it would lead through s/up/s/up
    // without end.
    fs::create_directory_symlink("..", root_ / "s" / "up");  // a loop back to the root
    // A link whose target does not exist is still listed.
    fs::create_symlink("nowhere", root_ / "s" / "broken");
    ::mkfifo((root_ / "pipe").c_str(), 0600);  // neither a file nor a folder
    // In each folder the files come first, by name, then the subfolders. So z.txt stands before
    // the contents of s, and s/up before s/t/d.txt.
    const std::vector<std::string> expected = {"~/a.txt",     "~/b.txt",           "~/z.txt",
                                               "~/s/broken",  "~/s/c.txt",         "~/s/up",
                                               "~/s/t/d.txt", "~/报表/月报 1.xlsx"};
    EXPECT_EQ(Walk(Root()), expected);
    // A folder ending in the separator gets no second one.
    EXPECT_EQ(Walk(Root() + "/").front(), "~/a.txt");
    // A missing folder gives an empty list, not an exception.
    EXPECT_EQ(Walk(Root() + "/missing"), std::vector<std::string>{});
}

TEST_F(FileDirectoryTest, AFolderThatCannotBeReadIsLeftOutAndTheWalkGoesOn) {
    // A folder whose path is longer than the platform takes cannot be opened, even by root.
    File("a/f.txt");
    File("b/g.txt");
    // 22 levels of 200 characters and a separator make 4422 characters, above Linux's path limit
    // of 4096, while each single name stays below the limit of 255.
    const std::string level(200, 'n');
    // Working relative to an open folder keeps each call's path short, so the chain can grow
    // beyond what a full path could reach.
    int fd = ::open((root_ / "a").c_str(), O_RDONLY | O_DIRECTORY);
    std::string relative = "a";
    for (int depth = 0; depth < 22; ++depth) {
        ASSERT_EQ(::mkdirat(fd, level.c_str(), 0700), 0);
        int next = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        // The new level becomes the base for the next one; its parent is already closed, so one
        // descriptor is held at a time.
        fd = next;
        // The third level is still within reach by full path, which shows that the walk goes down
        // as far as it can.
        if (depth == 2) ::close(::openat(fd, "shallow.txt", O_CREAT | O_WRONLY, 0600));
    }
    ::close(::openat(fd, "deep.txt", O_CREAT | O_WRONLY, 0600));
    ::close(fd);

    auto paths = Walk(Root());
    // deep.txt is missing, and b/g.txt shows that the failure inside a does not stop its sibling.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "~/a/f.txt");
    EXPECT_TRUE(paths[1].ends_with("/shallow.txt"));
    EXPECT_EQ(paths[2], "~/b/g.txt");

    // Shorten the levels again, from the top, so that the tree can be removed.
    std::string path = (root_ / "a").string();
    // Each step renames one long name below parents already shortened to "d", so the path stays
    // short. Starting at the bottom would need the very path that is too long.
    for (int depth = 0; depth < 22; ++depth) {
        ASSERT_EQ(::rename((path + "/" + level).c_str(), (path + "/d").c_str()), 0);
        path += "/d";
    }
}

TEST_F(FileDirectoryTest, AListBeyondItsRoomIsCountedNotKept) {
    // The room is 2: the third Add raises Count to 3 but leaves Kept and the paths at two, and
    // Complete turns false.
    FileList files(2);
    for (const char* name : {"a", "b", "c"}) files.Add("/r", "/", name);
    EXPECT_EQ(files.Count(), 3u);
    EXPECT_EQ(files.Kept(), 2u);
    EXPECT_FALSE(files.Complete());
    EXPECT_EQ(files.Paths(), (std::vector<std::string>{"/r/a", "/r/b"}));
}

TEST_F(FileDirectoryTest, ListsTheTreeAsLinksAndAskedSoWritesTheNextColumn) {
    for (const char* f : {"a.txt", "s/b.txt", "编号 #1.txt", "50%.txt"}) File(f);
    app.ActiveSheet().Cells(1, 1).SetValue("项目");
    // The last filled cell of row 1 decides, not the first empty one: B1 is free, yet the list
    // goes to D.
    app.ActiveSheet().Cells(1, 3).SetValue("已有");  // a gap in row 1: the list goes after C1
    const double width = app.ActiveSheet().Columns(4).ColumnWidth();
    Run(Root(), "yes");

    // Row 1 holds the folder itself, the files start in row 2, and the blank sixth line marks the
    // end.
    EXPECT_EQ(Column(4, 6), "~\n~/50%.txt\n~/a.txt\n~/编号 #1.txt\n~/s/b.txt\n\n");
    EXPECT_EQ(TakeTranscript(),
              "inputbox title=\"\" prompt=\"\" default=\"\" -> folder:" + Root() + "\n" +
                  "msgbox flags=36 title=\"链接\" text=" +
                  ui::JsonQuote(kDrawing +
                                "总共有　4　个符合要求的文件！\n耗时0.00秒。\n是否需要生成链接？") +
                  " -> yes\n");
    auto links = app.ActiveSheet().Hyperlinks();
    ASSERT_EQ(links.Count(), 4);
    // Only the percent sign and the number sign change here: in a link address the first starts an
    // escape and the second a fragment. The space and the Chinese characters stay as they are.
    const std::string encoded[] = {Root() + "/50%25.txt", Root() + "/a.txt",
                                   Root() + "/编号 %231.txt", Root() + "/s/b.txt"};
    // Link i sits in row i + 1, because the header takes row 1.
    for (int i = 1; i <= 4; ++i) {
        host::Hyperlink link = links.Item(i);
        const std::string shown = runtime::CStr(app.ActiveSheet().Cells(i + 1, 4).Value());
        EXPECT_EQ(link.Range().Address(), "$D$" + std::to_string(i + 1));
        EXPECT_EQ(link.Address(), encoded[i - 1]);
        EXPECT_EQ(link.TextToDisplay(), shown);
        EXPECT_EQ(link.ScreenTip(), "单击可打开：“" + shown + "”");
    }
    EXPECT_GT(app.ActiveSheet().Columns(4).ColumnWidth(), width);  // fitted to the paths
    EXPECT_TRUE(app.ScreenUpdating());

    // A second run, answered No, takes the next column and leaves plain paths, fitted too.
    Run(Root() + "/s", "no");
    // D1 now ends row 1, so this list goes to column E.
    EXPECT_EQ(Column(5, 3), "~/s\n~/s/b.txt\n\n");
    EXPECT_EQ(app.ActiveSheet().Hyperlinks().Count(), 4);
    EXPECT_GT(app.ActiveSheet().Columns(5).ColumnWidth(), width);
}

TEST_F(FileDirectoryTest, APathTooLongForALinkIsLeftPlainAndCountedInTheQuestion) {
    // The name alone fills the limit, so with the root and a separator in front the address is
    // certainly over it.
    const std::string name(host::kMaxLinkAddress, 'L');
    File("a.txt");
    File(name);
    Run(Root(), "yes");
    const std::string closing = "是否需要生成链接？\n（其中1个文件的路径超过" +
                                std::to_string(host::kMaxLinkAddress) + "个字符，不能生成链接。）";
    // The closing text is the tail of a longer quoted message, so its opening quote is dropped.
    // The quote at its end stays and pins the match to the end of the message.
    EXPECT_NE(TakeTranscript().find(ui::JsonQuote(closing).substr(1) + " -> yes"),
              std::string::npos);
    auto links = app.ActiveSheet().Hyperlinks();
    ASSERT_EQ(links.Count(), 1);
    // Capital L sorts before a, which puts the long path in A2 without a link and a.txt in A3.
    EXPECT_EQ(links.Item(1).Range().Address(), "$A$3");
    EXPECT_EQ(links.Item(1).Address(), Root() + "/a.txt");
    EXPECT_EQ(Column(1, 3), "~\n~/" + name + "\n~/a.txt\n");
}

TEST_F(FileDirectoryTest, AFolderWithoutFilesKeepsItsHeaderAndSaysSo) {
    // Subfolders and hidden files do not count, so this tree is empty for the tool. The header is
    // written all the same, and no question follows.
    Folder("only/folders");
    File(".hidden");
    Run(Root());
    EXPECT_EQ(Column(1, 2), "~\n\n");
    EXPECT_EQ(TakeTranscript(), "inputbox title=\"\" prompt=\"\" default=\"\" -> folder:" + Root() +
                                    "\nmsgbox flags=64 title=\"Zestra2.0\" text=\"文件夹：　“" +
                                    Root() + "”下没有任何文件！\"\n");
}

TEST_F(FileDirectoryTest, RefusalsAndCancelLeaveTheSheetAsItWas) {
    File("a.txt");
    host::Worksheet sheet = app.ActiveSheet();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* message;  // nothing: a Cancel in the folder picker
    };
    // The cases share one sheet and their changes add up, so the order matters. A1 makes B the
    // next column, where B9 blocks it; then the last cell of row 1 leaves no column at all.
    // Protection comes last, as it would stop the earlier cells from being set, and its message
    // wins although row 1 is still full.
    const Case cases[] = {
        {"cancel", [] {}, nullptr},
        {"column below the header",
         [&] {
             sheet.Cells(1, 1).SetValue("A");
             sheet.Cells(9, 2).SetValue("under B");
         },
         "B列第1行以下已有内容，为免覆盖，未建立文件目录。"},
        {"row 1 full", [&] { sheet.Cells(1, host::kMaxColumns).SetValue("IV"); },
         "第1行已写到最后一列，没有空列可以建立文件目录。"},
        {"protected", [&] { sheet.Protect("pw"); }, "当前工作表不能写入，未建立文件目录。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Taken after the case's own changes, so the comparison covers just what the tool does.
        const auto before = Snapshot(app);
        TakeTranscript();
        if (c.message) {
            navigation::BuildFileDirectory(ctx);  // refused before the picker
            EXPECT_EQ(TakeTranscript(), std::string("msgbox flags=64 title=\"Zestra2.0\" text=\"") +
                                            c.message + "\"\n");
        } else {
            ui.Queue(ui::Answer::FromWord("cancel"));
            navigation::BuildFileDirectory(ctx);
            EXPECT_EQ(TakeTranscript(), "inputbox title=\"\" prompt=\"\" default=\"\" -> cancel\n");
        }
        EXPECT_EQ(Snapshot(app), before);
    }
}

TEST_F(FileDirectoryTest, MoreFilesThanRowsWriteNothing) {
    // One more file than the rows below the header; in memory where the platform offers it,
    // since tens of thousands of files are slow to make on a disk.
    fs::path many =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") / root_.filename() : root_ / "many";
    fs::create_directories(many);
    // The header uses one of the 65536 rows, which leaves 65535; this loop makes exactly one file
    // too many.
    for (int i = 0; i < host::kMaxRows; ++i) {
        int fd = ::open((many / std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const auto before = Snapshot(app);
    // No answer for the question is queued, since the refusal comes before it.
    Run(many.string());
    // The folder may lie outside the root that the destructor removes, so it is deleted here,
    // before the checks.
    fs::remove_all(many);
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_NE(TakeTranscript().find("text=\"文件夹：　“" + many.string() +
                                    "”下共有65536个文件，超过一列可以容纳的" +
                                    "65535行，未建立文件目录。\""),
              std::string::npos);
}

}  // namespace
