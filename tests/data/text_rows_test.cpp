#include "data/DRMusic.h"
#include "data/DRScene.h"
#include "data/DRSound.h"
#include "data/DRUIForm.h"
#include "support/tables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace hs;
using hs::test::ParseTable;

namespace {

std::vector<int> Ids(const DataTable<DRMusic>& t) {
    std::vector<int> ids;
    for (const DRMusic* m : t.GetAllDataRows()) ids.push_back(m->Id());
    return ids;
}

// A Sound row with the given values in its typed columns.
std::string SoundRow(std::string_view priority, std::string_view loop, std::string_view volume) {
    return "\t1\t\tclick\t" + std::string(priority) + "\t" + std::string(loop) + "\t" + std::string(volume) + "\t0\t100";
}

} // namespace

// Guards against comment lines becoming rows, or an empty column 0 being taken as the id.
TEST(TextRows, CommentLinesAndEmptyFirstColumnLoad) {
    auto p = ParseTable<DRMusic>("# Music\n#\tId\tnote\tAssetName\n\t1\ttitle\tbgm_title\n\t2\t\tbgm_main\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(Ids(*p.table), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.Row(1)->AssetName(), "bgm_title");
}

// Guards against a line break style splitting rows wrongly or miscounting lines in errors.
class LineEndings : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};
TEST_P(LineEndings, BlankLinesAndTrailingBreakAddNoRowsAndErrorsNameTheLine) {
    const std::string nl = GetParam().second;
    auto good = ParseTable<DRMusic>("#c" + nl + nl + "\t3\t\ta" + nl + nl + nl + "\t1\t\tb" + nl);
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(Ids(*good.table), (std::vector<int>{3, 1}));
    EXPECT_EQ(good.Row(1)->AssetName(), "b");  // no stray CR or LF kept in the last column

    auto bad = ParseTable<DRMusic>("#c" + nl + nl + "\t3\t\ta" + nl + "\tx\t\tb" + nl, DataForm::Text, "Music.txt");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.error.rfind("Music.txt:4: ", 0), 0u) << bad.error;
}
INSTANTIATE_TEST_SUITE_P(Breaks, LineEndings,
    ::testing::Values(std::pair<const char*, std::string>{"LF", "\n"}, std::pair<const char*, std::string>{"CRLF", "\r\n"},
                      std::pair<const char*, std::string>{"CR", "\r"}),
    [](const auto& info) { return std::string(info.param.first); });

// Guards against a line of spaces or tabs being skipped like an empty one.
TEST(TextRows, WhitespaceOnlyLineFailsTheTable) {
    EXPECT_FALSE(ParseTable<DRMusic>("\t1\t\ta\n   \n").ok);
    EXPECT_FALSE(ParseTable<DRMusic>("\t1\t\ta\n\t\t\n").ok);
}

// Guards against quotes kept in values, or spaces trimmed from text.
TEST(TextRows, QuotesAreStrippedSpacesKept) {
    auto p = ParseTable<DRScene>("\t\"7\"\t\t\"abc\"\t\"\"3\"\"\n\t8\t\t abc \t 4 \n\t9\t\t\"\"\t0\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.Row(7)->AssetName(), "abc");
    EXPECT_EQ(p.Row(7)->BackgroundMusicId(), 3);
    EXPECT_EQ(p.Row(8)->AssetName(), " abc ");
    EXPECT_EQ(p.Row(8)->BackgroundMusicId(), 4);
    EXPECT_EQ(p.Row(9)->AssetName(), "");
}

// Guards against a short row loading with default values, or extra columns failing.
TEST(TextRows, FewerColumnsFailMoreColumnsLoad) {
    auto more = ParseTable<DRScene>("\t1\t\tMainScene\t2\textra\tmore\n");
    ASSERT_TRUE(more.ok) << more.error;
    EXPECT_EQ(more.Row(1)->BackgroundMusicId(), 2);

    auto fewer = ParseTable<DRScene>("\t1\t\tMainScene\n");
    EXPECT_FALSE(fewer.ok);
    EXPECT_NE(fewer.error.find("BackgroundMusicId"), std::string::npos) << fewer.error;
    EXPECT_FALSE(ParseTable<DRScene>("\t1\n").ok);
}

// Guards against rows coming back sorted by id instead of in file order.
TEST(TextRows, RowsComeBackInFileOrder) {
    auto p = ParseTable<DRMusic>("\t30\t\tc\n\t10\t\ta\n\t20\t\tb\n");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(Ids(*p.table), (std::vector<int>{30, 10, 20}));
}

// Guards against a UTF-8 byte order mark turning the first comment into a broken row.
TEST(TextRows, ByteOrderMarkIsDropped) {
    auto p = ParseTable<DRMusic>("\xEF\xBB\xBF# 音乐\n\t1\t\tbgm_title\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.table->Count(), 1);
}

// Guards against a second row with a used id replacing the first, or a failed read
// leaving the rows before the fault in the table.
TEST(TextRows, DuplicateIdFailsAndAddsNothing) {
    auto p = ParseTable<DRMusic>("\t5\t\ta\n\t6\t\tb\n\t5\t\tc\n", DataForm::Text, "Music.txt");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, "Music.txt:3: Already exist '5' in data table 'DRMusic'.");
    EXPECT_EQ(p.table->Count(), 0);
    EXPECT_FALSE(p.table->HasDataRow(5));
    EXPECT_TRUE(p.table->GetAllDataRows().empty());
}

// Guards against a second read into the same table losing the first read's rows when it fails.
TEST(TextRows, FailedSecondReadKeepsFirstRows) {
    DataTable<DRMusic> t("DRMusic", "");
    std::string error;
    ASSERT_TRUE(t.ParseData("\t1\t\ta\n", DataForm::Text, "a.txt", error));
    EXPECT_FALSE(t.ParseData("\t2\t\tb\n\t1\t\tdup\n", DataForm::Text, "b.txt", error));
    EXPECT_EQ(t.Count(), 1);
    ASSERT_NE(t.GetDataRow(1), nullptr);
    EXPECT_EQ(t.GetDataRow(1)->AssetName(), "a");
    EXPECT_EQ(t.GetAllDataRows().size(), 1u);
}

struct ValueCase {
    const char* name;
    const char* priority;
    const char* loop;
    const char* volume;
    bool ok;
    int wantPriority;
    bool wantLoop;
    float wantVolume;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }


// Guards against values of the wrong type loading, or valid spellings being refused.
class ColumnValues : public ::testing::TestWithParam<ValueCase> {};
TEST_P(ColumnValues, ParseAsTheirType) {
    const ValueCase& c = GetParam();
    auto p = ParseTable<DRSound>(SoundRow(c.priority, c.loop, c.volume));
    ASSERT_EQ(p.ok, c.ok) << p.error;
    if (!c.ok) return;
    EXPECT_EQ(p.Row(1)->Priority(), c.wantPriority);
    EXPECT_EQ(p.Row(1)->Loop(), c.wantLoop);
    EXPECT_FLOAT_EQ(p.Row(1)->Volume(), c.wantVolume);
}
INSTANTIATE_TEST_SUITE_P(Cases, ColumnValues, ::testing::Values(
    ValueCase{"BoolLower", "0", "true", "1", true, 0, true, 1.0f},
    ValueCase{"BoolUpper", "0", "TRUE", "1", true, 0, true, 1.0f},
    ValueCase{"BoolTitle", "0", "True", "1", true, 0, true, 1.0f},
    ValueCase{"BoolMixed", "0", "fAlSe", "1", true, 0, false, 1.0f},
    ValueCase{"BoolDigitOneFails", "0", "1", "1", false, 0, false, 0},
    ValueCase{"BoolDigitZeroFails", "0", "0", "1", false, 0, false, 0},
    ValueCase{"BoolYesFails", "0", "yes", "1", false, 0, false, 0},
    ValueCase{"BoolEmptyFails", "0", "", "1", false, 0, false, 0},
    ValueCase{"IntSurroundingSpaces", " 12 ", "False", "1", true, 12, false, 1.0f},
    ValueCase{"IntPlusSign", "+5", "False", "1", true, 5, false, 1.0f},
    ValueCase{"IntNegative", "-7", "False", "1", true, -7, false, 1.0f},
    ValueCase{"IntMax", "2147483647", "False", "1", true, 2147483647, false, 1.0f},
    ValueCase{"IntMin", "-2147483648", "False", "1", true, -2147483647 - 1, false, 1.0f},
    ValueCase{"IntOverflowFails", "2147483648", "False", "1", false, 0, false, 0},
    ValueCase{"IntHugeFails", "99999999999999999999", "False", "1", false, 0, false, 0},
    ValueCase{"IntTrailingLetterFails", "12a", "False", "1", false, 0, false, 0},
    ValueCase{"IntDecimalFails", "1.5", "False", "1", false, 0, false, 0},
    ValueCase{"IntEmptyFails", "", "False", "1", false, 0, false, 0},
    ValueCase{"IntSignOnlyFails", "-", "False", "1", false, 0, false, 0},
    ValueCase{"IntInnerSpaceFails", "1 2", "False", "1", false, 0, false, 0},
    ValueCase{"FloatFraction", "0", "False", "0.25", true, 0, false, 0.25f},
    ValueCase{"FloatNegativeSpaced", "0", "False", " -2.5 ", true, 0, false, -2.5f},
    ValueCase{"FloatExponent", "0", "False", "1e2", true, 0, false, 100.0f},
    ValueCase{"FloatLeadingDot", "0", "False", ".5", true, 0, false, 0.5f},
    ValueCase{"FloatCommaFails", "0", "False", "0,5", false, 0, false, 0},
    ValueCase{"FloatInfFails", "0", "False", "inf", false, 0, false, 0},
    ValueCase{"FloatNanFails", "0", "False", "nan", false, 0, false, 0},
    ValueCase{"FloatEmptyFails", "0", "False", "", false, 0, false, 0},
    ValueCase{"FloatDotOnlyFails", "0", "False", ".", false, 0, false, 0},
    ValueCase{"FloatHexFails", "0", "False", "0x1p3", false, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against an error that does not say which column and value broke the row.
TEST(TextRows, ErrorNamesColumnAndValue) {
    auto p = ParseTable<DRUIForm>("# forms\n\t100\t\tMainUI\tDefault\tFalse\tmaybe\n", DataForm::Text, "UIForm.txt");
    ASSERT_FALSE(p.ok);
    EXPECT_EQ(p.error, "UIForm.txt:2: Column 6 (PauseCoveredUIForm): 'maybe' is not True or False.");
}
