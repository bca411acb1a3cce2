// Files exchanged with LibreOffice: what Zestra saves, LibreOffice reads with the same values
// and formats, and what LibreOffice writes, Zestra opens. These run only where soffice is
// installed; elsewhere they are skipped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "host/application.h"
#include "host/cell_format.h"
#include "io/xlsx.h"

namespace io::testing {
namespace {

std::string Soffice() {
    for (const char* p : {"/usr/bin/soffice", "/usr/lib/libreoffice/program/soffice"})
        if (::access(p, X_OK) == 0) return p;
    return "";
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LibreOfficeTest : ::testing::Test {
    TempDir dir;
    host::Application app;
    std::string soffice = Soffice();

    void SetUp() override {
        if (soffice.empty())
            GTEST_SKIP() << "soffice not installed (apt-get install libreoffice-calc-nogui): "
                            "the exchange with LibreOffice is not checked";
    }

    // Converts `file` into `filter` (an output extension, with filter options after a colon)
    // in a folder of its own; a private profile keeps runs apart from any user's settings, and
    // the timeout keeps a hung conversion from hanging the tests. Returns the converted file.
    std::string Convert(const std::string& file, const std::string& filter,
                        const std::string& input_filter = "") {
        const std::string out = dir / "converted";
        std::filesystem::create_directories(out);
        const std::string command =
            "timeout 120 " + soffice + " -env:UserInstallation=file://" + (dir / "profile") +
            " --headless " + (input_filter.empty() ? "" : "'--infilter=" + input_filter + "' ") +
            "--convert-to '" + filter + "' --outdir '" + out + "' '" + file + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::string ext = filter.substr(0, filter.find(':'));
        return out + "/" + std::filesystem::path(file).stem().string() + "." + ext;
    }
};

// A workbook with each kind of content: numbers, texts in Chinese, a formula, a date shown by
// its number format, a merge, a bold font and a fill colour.
host::Workbook Sample(host::Application& app) {
    host::Workbook book = app.Workbooks().Add();
    host::Worksheet s = book.Sheets().Item(1);
    s.Range("A1").SetValue("名称");
    s.Range("B1").SetValue("数量");
    s.Range("A2").SetValue("苹果");
    s.Range("B2").SetValue(12.5);
    s.Range("A3").SetValue("香蕉");
    s.Range("B3").SetValue(-3.0);
    s.Range("B4").SetFormula("=SUM(B2:B3)*2");
    s.Range("C2").SetValue(45000.0);
    s.Range("C2").SetNumberFormat("yyyy-mm-dd");
    s.Range("B2").SetNumberFormat("0.00");
    s.Range("D1:E2").Merge();
    s.Range("A1").Font().SetBold(true);
    s.Range("B1").Interior().SetColor(0x00FFFF);
    return book;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

TEST_F(LibreOfficeTest, ReadsWhatZestraSavesAsText) {
    host::Workbook book = Sample(app);
    Save(book, dir / "ours.xlsx");
    // 44,34,76: comma-separated, double quotes, UTF-8; cells are written as they are shown.
    const std::string csv =
        Slurp(Convert(dir / "ours.xlsx", "csv:Text - txt - csv (StarCalc):44,34,76"));
    EXPECT_EQ(Lines(csv),
              (std::vector<std::string>{"名称,数量,", "苹果,12.50,2023-03-15", "香蕉,-3,", ",19,"}))
        << csv;
}

TEST_F(LibreOfficeTest, ResavedByLibreOfficeKeepsValuesAndFormats) {
    host::Workbook book = Sample(app);
    Save(book, dir / "ours.xlsx");
    const std::string theirs = Convert(dir / "ours.xlsx", "xlsx");

    host::Worksheet s = Open(app, theirs).Sheets().Item(1);
    EXPECT_EQ(s.Range("A1").Value(), runtime::Variant("名称"));
    EXPECT_EQ(s.Range("A3").Value(), runtime::Variant("香蕉"));
    EXPECT_EQ(s.Range("B3").Value(), runtime::Variant(-3.0));
    EXPECT_EQ(s.Range("B2").Text(), "12.50");
    EXPECT_EQ(s.Range("B4").Formula(), runtime::Variant("=SUM(B2:B3)*2"));
    EXPECT_EQ(s.Range("B4").Value(), runtime::Variant(19.0));
    // The date reads back as the same value Zestra reads from its own file.
    const host::Worksheet ours = Open(app, dir / "ours.xlsx").Sheets().Item(1);
    EXPECT_EQ(s.Range("C2").Value(), ours.Range("C2").Value());
    EXPECT_EQ(s.Range("C2").Text(), "2023-03-15");
    EXPECT_EQ(s.Range("E2").MergeArea().Address(), "$D$1:$E$2");
    EXPECT_TRUE(s.Range("A1").Font().Bold());
    EXPECT_FALSE(s.Range("A2").Font().Bold());
    EXPECT_EQ(s.Range("B1").Interior().Color(), 0x00FFFF);
}

TEST_F(LibreOfficeTest, OpensWhatLibreOfficeWrites) {
    {
        std::ofstream csv(dir / "theirs.csv", std::ios::binary);
        csv << "名称,数量\n苹果,12.5\n\"香蕉, 黄\",-3\n";
    }
    // The same options read the text in: comma-separated, double quotes, UTF-8, from row 1.
    const std::string theirs =
        Convert(dir / "theirs.csv", "xlsx:Calc MS Excel 2007 XML", "CSV:44,34,76,1");
    host::Workbook book = Open(app, theirs);
    host::Worksheet s = book.Sheets().Item(1);
    EXPECT_EQ(s.Range("A1").Value(), runtime::Variant("名称"));
    EXPECT_EQ(s.Range("B1").Value(), runtime::Variant("数量"));
    EXPECT_EQ(s.Range("A2").Value(), runtime::Variant("苹果"));
    EXPECT_EQ(s.Range("B2").Value(), runtime::Variant(12.5));
    EXPECT_EQ(s.Range("A3").Value(), runtime::Variant("香蕉, 黄"));
    EXPECT_EQ(s.Range("B3").Value(), runtime::Variant(-3.0));
    EXPECT_EQ(s.UsedRange().Address(), "$A$1:$B$3");
}

}  // namespace
}  // namespace io::testing
