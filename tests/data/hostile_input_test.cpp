// Tables are outside input: whatever the bytes, parsing answers, never crashes, and a
// failed read leaves nothing behind. Run under AddressSanitizer to see stray reads.
#include "data/DRMusic.h"
#include "data/DRStoryDialog.h"
#include "data/DataTables.h"
#include "platform/services/resource_loader.h"
#include "support/tables.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

using namespace hs;
using hs::test::ParseTable;

namespace {

// A table of the named type, parsed from exactly these bytes.
struct AnyTable {
    ResourceLoader loader{"."};
    EventBus bus;
    DataTableStore store{loader, bus};
    DataTableBase* table = nullptr;
    bool ok = false;
    std::string error;

    AnyTable(std::string_view typeName, const std::string& bytes, DataForm form) {
        RegisterDataRowTypes(store);
        table = store.CreateDataTable(typeName, {});
        ok = table->ParseData(bytes, form, "fuzz", error);
    }
};

std::string RandomBytes(std::mt19937& rng, std::size_t n, bool textLike) {
    // Text-like garbage is mostly tabs, breaks, digits and quotes, so rows get deep into parsing.
    static const char kText[] = "\t\t\t\n\r\"#0123456789-+. aTrueFalse|,\xE4\xBD\xA0\xFF";
    std::string s(n, '\0');
    for (char& c : s) c = textLike ? kText[rng() % (sizeof kText - 1)] : static_cast<char>(rng() & 0xFF);
    return s;
}

} // namespace

// Guards against any row type crashing, or keeping rows after a failure, on garbage.
class Garbage : public ::testing::TestWithParam<std::string_view> {};
TEST_P(Garbage, NeverCrashesAndFailsClean) {
    const std::string typeName = "DR" + std::string(GetParam());
    std::mt19937 rng(20261223u);
    for (int round = 0; round < 300; ++round) {
        const std::size_t n = rng() % 400;
        for (DataForm form : {DataForm::Text, DataForm::Binary}) {
            AnyTable t(typeName, RandomBytes(rng, n, form == DataForm::Text && round % 2 == 0), form);
            if (!t.ok) {
                EXPECT_EQ(t.table->Count(), 0);
                EXPECT_FALSE(t.error.empty());
                EXPECT_TRUE(IsValidUtf8(t.error));
            }
            // Whatever loaded must dump as valid UTF-8.
            for (const DataRowBase* row : t.table->GetAllDataRowBases())
                EXPECT_NO_THROW(FindDataRowType(typeName)->ToJson(*row).dump(-1, ' ', false));
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Types, Garbage, ::testing::ValuesIn(DataTableNames),
    [](const auto& info) { return std::string(info.param); });

// Guards against a huge line costing a huge error message or tripping a fixed buffer.
TEST(HostileText, OneMegabyteLines) {
    const std::string big(1 << 20, 'x');
    auto ok = ParseTable<DRMusic>("\t1\t\t" + big + "\n");
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(ok.Row(1)->AssetName().size(), big.size());

    auto noTabs = ParseTable<DRMusic>(big);
    EXPECT_FALSE(noTabs.ok);
    auto badId = ParseTable<DRMusic>("\t" + big + "\t\ta\n");
    EXPECT_FALSE(badId.ok);
    EXPECT_LT(badId.error.size(), 200u);  // the value is cut short in the message

    // A line of a million tabs: the columns past the last field are never split up.
    auto tabs = ParseTable<DRMusic>("\t2\t\ta" + std::string(1 << 20, '\t') + "\n");
    ASSERT_TRUE(tabs.ok);
    EXPECT_EQ(tabs.Row(2)->AssetName(), "a");
}

// Guards against broken UTF-8 reaching labels and saves as it came.
TEST(HostileText, InvalidUtf8BecomesReplacementCharacters) {
    // A lone continuation byte, a cut-off 3-byte sequence, an overlong '/' and a surrogate.
    auto p = ParseTable<DRStoryDialog>("\t1\t\t\x80\xE4\xBD\t\xC0\xAF ok \xED\xA0\x80\t\t0\t\t\t\t\t\t\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(IsValidUtf8(p.Row(1)->RoleName()));
    EXPECT_TRUE(IsValidUtf8(p.Row(1)->Content()));
    EXPECT_EQ(p.Row(1)->RoleName(), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_NE(p.Row(1)->Content().find(" ok "), std::string::npos);
    // Valid text is left exactly as it was.
    auto good = ParseTable<DRStoryDialog>("\t2\t\t蓝汐\t你好😀\t\t0\t\t\t\t\t\t\n");
    ASSERT_TRUE(good.ok);
    EXPECT_EQ(good.Row(2)->Content(), "你好😀");
}

// Guards against binary text fields carrying broken UTF-8 through.
TEST(HostileBinary, InvalidUtf8InTextBecomesValid) {
    std::string body;
    Write7BitEncodedInt(body, 1);
    Write7BitEncodedInt(body, 3);
    body += "\xFF\xFE\x80";
    auto p = ParseTable<DRMusic>(hs::test::Records({body}), DataForm::Binary);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(IsValidUtf8(p.Row(1)->AssetName()));
}

// Guards against the fast UTF-8 check and the mending disagreeing (text passed as valid
// that the mending would change, or mended text that still fails), on every sequence of
// up to three bytes and on long random texts where the check works in two halves.
TEST(Utf8, CheckAgreesWithMending) {
    auto agree = [](const std::string& s) { return IsValidUtf8(s) == (ToValidUtf8(s) == s) && IsValidUtf8(ToValidUtf8(s)); };
    std::string s;
    for (int a = 0; a < 256; ++a) {
        s.assign(1, static_cast<char>(a));
        ASSERT_TRUE(agree(s)) << a;
        for (int b = 0x80; b < 0xC0; ++b) {
            s.assign({static_cast<char>(a), static_cast<char>(b)});
            ASSERT_TRUE(agree(s)) << a << " " << b;
            for (int c : {0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xE4}) {
                s.assign({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
                ASSERT_TRUE(agree(s)) << a << " " << b << " " << c;
            }
        }
    }
    std::mt19937 rng(7u);
    static const unsigned char kBytes[] = {'a', '\t', 0x80, 0x8F, 0x9F, 0xA0, 0xBF, 0xC2, 0xE0, 0xE4, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int round = 0; round < 2000; ++round) {
        s = "蓝汐说：星辉魔法学院";  // mostly valid, so faults sit anywhere in a long text
        const int faults = round % 3;
        for (int k = 0; k < faults; ++k) s.insert(rng() % (s.size() + 1), 1, static_cast<char>(kBytes[rng() % sizeof kBytes]));
        for (int k = 0; k < 5; ++k) s += s.substr(0, rng() % s.size());
        ASSERT_TRUE(agree(s)) << "round " << round;
    }
}
