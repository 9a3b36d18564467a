// The form typed slot names are kept in: trimmed and in NFC, so look-alike names are one name.
#include "player/SlotNameForm.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace hs {
namespace {

struct NfcCase {
    const char* name;
    std::string in, nfc;
};
void PrintTo(const NfcCase& c, std::ostream* os) { *os << c.name; }
class Nfc : public ::testing::TestWithParam<NfcCase> {};

// Guards against each step of the normalisation going wrong: composition of Latin and
// kana marks, Hangul by arithmetic, mark reordering, blocking, exclusions, singletons.
TEST_P(Nfc, GivesTheComposedForm) {
    const NfcCase& c = GetParam();
    EXPECT_EQ(ToNfc(c.in), c.nfc);
    EXPECT_EQ(ToNfc(c.nfc), c.nfc) << "NFC text stays as it is";
}

INSTANTIATE_TEST_SUITE_P(Cases, Nfc,
    ::testing::Values(
        NfcCase{"LatinAcute", "e\xCC\x81" "cole", "\xC3\xA9" "cole"},                       // école
        NfcCase{"CapitalAcute", "E\xCC\x81", "\xC3\x89"},                                   // É
        NfcCase{"KanaVoicedMark", "\xE3\x81\x8B\xE3\x82\x99", "\xE3\x81\x8C"},              // か + ゙ → が
        NfcCase{"HangulLVT", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "\xEA\xB0\x81"},       // ᄀ ᅡ ᆨ → 각
        NfcCase{"HangulLV", "\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},                    // 가
        // a + circumflex (230) + dot below (220): reordered, then both compose: ậ
        NfcCase{"MarksReordered", "a\xCC\x82\xCC\xA3", "\xE1\xBA\xAD"},
        NfcCase{"MarksInOrder", "a\xCC\xA3\xCC\x82", "\xE1\xBA\xAD"},
        // A second acute is blocked by the first (same class) and stays a mark.
        NfcCase{"SameClassBlocked", "a\xCC\x81\xCC\x81", "\xC3\xA1\xCC\x81"},
        // Devanagari qa is excluded from composition: it stays decomposed.
        NfcCase{"Exclusion", "\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"},
        NfcCase{"SingletonAngstrom", "\xE2\x84\xAB", "\xC3\x85"},                           // Å sign → Å
        NfcCase{"PrecomposedDecomposedMix", "\xC3\xA9" "e\xCC\x81", "\xC3\xA9\xC3\xA9"},
        NfcCase{"ChineseUntouched", "星月的冒险", "星月的冒险"},
        NfcCase{"LeadingMarkKept", "\xCC\x81" "a", "\xCC\x81" "a"},
        NfcCase{"Ascii", "my save", "my save"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against look-alike names staying apart (outer spaces of every kind an IME or a
// paste leaves, decomposed letters) or inner spaces and marks being lost.
TEST(SlotNameForm, TrimsOuterSpaceAndComposes) {
    const struct {
        std::string typed, kept;
    } cases[] = {
        {"星月   ", "星月"},
        {"  星月", "星月"},
        {"\xE3\x80\x80星月\xE3\x80\x80", "星月"},            // ideographic spaces
        {"\t星月\n", "星月"},
        {"\xC2\xA0星月\xE2\x80\x8B", "星月"},                // no-break space, zero-width space
        {"\xEF\xBB\xBF" "e\xCC\x81" "cole ", "\xC3\xA9" "cole"},
        {"my  save", "my  save"},                            // inner spaces stay
        {"   ", ""},
        {"", ""},
        {"名\xFF", "名\xEF\xBF\xBD"},                        // mended, as the slot list mends it
    };
    for (const auto& c : cases) EXPECT_EQ(SlotNameForm(c.typed), c.kept) << testing::PrintToString(c.typed);
}

} // namespace
} // namespace hs
