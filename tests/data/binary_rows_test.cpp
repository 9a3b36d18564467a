#include "data/DRScene.h"
#include "data/DRSound.h"
#include "data/DRStoryDialog.h"
#include "data/DataTables.h"
#include "platform/services/resource_loader.h"
#include "support/tables.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

using namespace hs;
using hs::test::ParseTable;
using hs::test::Records;

namespace {

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

std::string Int7(std::int32_t v) {
    std::string s;
    Write7BitEncodedInt(s, v);
    return s;
}

std::string Text7(std::string_view t) { return Int7(static_cast<std::int32_t>(t.size())) + std::string(t); }

struct Int7Case {
    const char* name;
    std::int32_t value;
    std::string bytes;
};
void PrintTo(const Int7Case& c, std::ostream* os) { *os << c.name; }


} // namespace

// Guards against a wrong 7-bit layout (group order, continuation bit, negatives in 5 bytes).
class SevenBitInts : public ::testing::TestWithParam<Int7Case> {};
TEST_P(SevenBitInts, EncodeAndDecode) {
    const Int7Case& c = GetParam();
    EXPECT_EQ(Int7(c.value), c.bytes);
    std::size_t pos = 0;
    std::int32_t v = 0;
    ASSERT_TRUE(Read7BitEncodedInt(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), pos, v));
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(pos, c.bytes.size());
}
INSTANTIATE_TEST_SUITE_P(Values, SevenBitInts, ::testing::Values(
    Int7Case{"Zero", 0, Bytes({0x00})},
    Int7Case{"OneByteTop", 127, Bytes({0x7F})},
    Int7Case{"TwoBytes", 128, Bytes({0x80, 0x01})},
    Int7Case{"ThreeHundred", 300, Bytes({0xAC, 0x02})},
    Int7Case{"MinusOne", -1, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
    Int7Case{"Max", INT_MAX, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
    Int7Case{"Min", INT_MIN, Bytes({0x80, 0x80, 0x80, 0x80, 0x08})}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against reading past the data or accepting more than 32 bits.
TEST(SevenBitInts, MalformedValuesAreRefusedInPlace) {
    for (const std::string& bad : {Bytes({}), Bytes({0x80}), Bytes({0xFF, 0xFF}), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x1F}),
                                   Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})}) {
        std::size_t pos = 0;
        std::int32_t v = 42;
        EXPECT_FALSE(Read7BitEncodedInt(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size(), pos, v));
        EXPECT_EQ(pos, 0u);
        EXPECT_EQ(v, 42);
    }
}

// Guards against fields read in another order or form than the text columns.
TEST(BinaryRows, FieldsFollowTheColumnOrder) {
    const std::string body = Int7(300) + Text7("ui_click") + Int7(-1) + Bytes({1}) + Bytes({0x00, 0x00, 0x80, 0x3F}) /*1.0f*/ +
                             Bytes({0x00, 0x00, 0x00, 0x3F}) /*0.5f*/ + Bytes({0x00, 0x00, 0xC8, 0x42}) /*100.0f*/;
    auto p = ParseTable<DRSound>(Records({body}), DataForm::Binary);
    ASSERT_TRUE(p.ok) << p.error;
    const DRSound* s = p.Row(300);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->AssetName(), "ui_click");
    EXPECT_EQ(s->Priority(), -1);
    EXPECT_TRUE(s->Loop());
    EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(s->SpatialBlend(), 0.5f);
    EXPECT_FLOAT_EQ(s->MaxDistance(), 100.0f);
    EXPECT_EQ(s->ToBytes(), body);
}

// Guards against lines read from the binary form losing their choices.
TEST(BinaryRows, DialogueLineBuildsItsChoices) {
    const std::string body = Int7(7) + Text7("蓝汐") + Text7("选吧") + Text7("A|12,B|13") + Int7(0) + Text7("") + Text7("bg") +
                             Text7("") + Text7("null") + Text7("") + Text7("");
    auto p = ParseTable<DRStoryDialog>(Records({body}), DataForm::Binary);
    ASSERT_TRUE(p.ok) << p.error;
    const DRStoryDialog* d = p.Row(7);
    ASSERT_TRUE(d->HasNextDic());
    EXPECT_EQ(d->NextDic().Entries(), (std::vector<ChoiceDictionary::Entry>{{"A", 12}, {"B", 13}}));
    EXPECT_EQ(d->MidRoleSpriteName(), "null");
}

// Guards against a record or text length that points past its end being followed.
TEST(BinaryRows, LengthsPastTheEndFail) {
    const std::string scene = Int7(1) + Text7("MainScene") + Int7(2);
    ASSERT_TRUE(ParseTable<DRScene>(Records({scene}), DataForm::Binary).ok);
    // Record length larger than what is left.
    EXPECT_FALSE(ParseTable<DRScene>(Int7(200) + scene, DataForm::Binary).ok);
    // Text length larger than its record.
    EXPECT_FALSE(ParseTable<DRScene>(Records({Int7(1) + Int7(50) + "Main"}), DataForm::Binary).ok);
    // Negative lengths.
    EXPECT_FALSE(ParseTable<DRScene>(Int7(-1) + scene, DataForm::Binary).ok);
    EXPECT_FALSE(ParseTable<DRScene>(Records({Int7(1) + Int7(-3) + Int7(2)}), DataForm::Binary).ok);
    // A record that ends before its last field.
    EXPECT_FALSE(ParseTable<DRScene>(Records({Int7(1) + Text7("MainScene")}), DataForm::Binary).ok);
    // An empty record has not even an id.
    EXPECT_FALSE(ParseTable<DRScene>(Records({""}), DataForm::Binary).ok);
}

// Guards against a cut-off file leaving half a table, or reading beyond the cut.
TEST(BinaryRows, EveryTruncationEitherLoadsWholeRecordsOrFails) {
    const std::string a = Int7(1) + Text7("MainScene") + Int7(2);
    const std::string b = Int7(5) + Text7("LoginScene") + Int7(1);
    const std::string file = Records({a, b});
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        // A copy of exactly `cut` bytes, so the sanitizer sees any read past it.
        const std::string prefix = file.substr(0, cut);
        auto p = ParseTable<DRScene>(prefix, DataForm::Binary);
        const bool boundary = cut == 0 || cut == a.size() + 1 || cut == file.size();
        EXPECT_EQ(p.ok, boundary) << "cut at " << cut << ": " << p.error;
        if (!p.ok) {
            EXPECT_EQ(p.table->Count(), 0);
        }
    }
}

// Guards against any row type whose binary reader and writer disagree: every shipped
// table goes text -> binary -> rows, and the rows must match field for field.
class ShippedTablesRoundTrip : public ::testing::TestWithParam<std::string_view> {};
TEST_P(ShippedTablesRoundTrip, BinaryFormGivesTheSameRows) {
    const DataRowTypeInfo* info = FindDataRowType("DR" + std::string(GetParam()));
    ASSERT_NE(info, nullptr);
    ResourceLoader loader(ResourceLoader::FindContentRoot());
    EventBus bus;
    DataTableStore store(loader, bus);
    RegisterDataRowTypes(store);
    DataTableBase* text = store.CreateDataTable(info->TypeName, "text");
    DataTableBase* binary = store.CreateDataTable(info->TypeName, "binary");
    std::string error;
    ASSERT_TRUE(store.ReadDataNow(*text, DataTableAssetName(GetParam()), error)) << error;
    std::string bytes;
    for (const DataRowBase* row : text->GetAllDataRowBases()) {
        const std::string body = info->ToBytes(*row);
        Write7BitEncodedInt(bytes, static_cast<std::int32_t>(body.size()));
        bytes += body;
    }
    ASSERT_TRUE(binary->ParseData(bytes, DataForm::Binary, "binary", error)) << error;
    const auto a = text->GetAllDataRowBases();
    const auto b = binary->GetAllDataRowBases();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 0u);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(info->ToJson(*a[i]), info->ToJson(*b[i])) << "row " << i;
}
INSTANTIATE_TEST_SUITE_P(Tables, ShippedTablesRoundTrip, ::testing::ValuesIn(DataTableNames),
    [](const auto& info) { return std::string(info.param); });
