// Line breaking and UTF-8 handling of the text layout.
#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

using namespace hs;

namespace {

// Lines of `text` broken at `width` with every character one unit wide, keeping `names` whole.
std::vector<std::string> Break(const std::string& text, float width, const std::vector<std::string>& names = {}) {
    const std::u32string cps = DecodeUtf8(text);
    const std::vector<float> adv(cps.size(), 1.0f);
    std::vector<std::u32string> keep;
    for (const std::string& n : names) keep.push_back(DecodeUtf8(n));
    std::vector<std::string> out;
    for (const LineSpan& l : BreakLines(cps, adv, width, &keep))
        out.push_back(EncodeUtf8(std::u32string_view(cps).substr(static_cast<std::size_t>(l.begin),
                                                                 static_cast<std::size_t>(l.end - l.begin))));
    return out;
}

struct BreakCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

// Guards against lines broken in the wrong place: inside Latin words, before closing
// punctuation, after opening brackets, or not at all between Chinese characters.
TEST_P(LineBreakTest, BreaksWhereTheRulesAllow) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(Break(c.text, c.width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTest,
    ::testing::Values(
        BreakCase{"BetweenAnyChineseCharacters", "一二三四五六七八", 3, {"一二三", "四五六", "七八"}},
        BreakCase{"CommaPullsThePreviousCharacterDown", "一二，三四", 2, {"一", "二，", "三四"}},
        BreakCase{"FullStopAtTheEdgeTakesItsCharacter", "我们走吧。好", 4, {"我们走", "吧。好"}},
        BreakCase{"TwoClosingMarksTakeTheCharacterBeforeBoth", "一二三」。", 3, {"一二", "三」。"}},
        BreakCase{"OpeningBracketNeverEndsALine", "一二「三四」", 3, {"一二", "「三", "四」"}},
        BreakCase{"LatinWordsBreakAtSpaces", "hello world foo", 11, {"hello world ", "foo"}},
        BreakCase{"SpacesHangAtTheLineEnd", "ab cd", 2, {"ab ", "cd"}},
        BreakCase{"LongWordIsCutWhereItMust", "abcdefgh", 3, {"abc", "def", "gh"}},
        BreakCase{"AsciiPunctuationStaysWithItsWord", "abc def.", 7, {"abc ", "def."}},
        BreakCase{"MixedLatinAndChinese", "我爱SDL游戏吧", 4, {"我爱", "SDL游", "戏吧"}},
        BreakCase{"NewlineAlwaysBreaks", "一\n二", 10, {"一", "二"}},
        BreakCase{"NoWidthOnlyNewlines", "一二三四", 0, {"一二三四"}},
        BreakCase{"PunctuationAloneOverhangs", "。。。", 1, {"。。。"}},
        BreakCase{"EmptyTextIsOneEmptyLine", "", 5, {""}},
        // A paragraph's last line keeps company: the line before gives up a character.
        BreakCase{"LoneLastCharacterGetsCompany", "一二三四五六七", 3, {"一二三", "四五", "六七"}},
        BreakCase{"LoneCharacterWithItsFullStop", "一二三四五六七。", 3, {"一二三", "四五", "六七。"}},
        BreakCase{"TwoLinesBalanceTheirEnd", "一二三四五", 4, {"一二三", "四五"}},
        BreakCase{"LoneCharacterStaysWhenTheRulesForbid", "一二「三四」", 3, {"一二", "「三", "四」"}},
        BreakCase{"LoneCharacterStaysWhenTheLastLineWouldNotFit", "一二三」。", 3, {"一二", "三」。"}},
        BreakCase{"NewlineEndsAParagraphThatMayEndShort", "一二三\n四", 3, {"一二三", "四"}},
        BreakCase{"FullWidthIndentStaysOnTheFirstLine", "\u3000\u3000一二三四", 4, {"\u3000\u3000一二", "三四"}},
        // The middle dot of names and titles never starts a line.
        BreakCase{"MiddleDotNeverStartsALine", "序章一二·星辉", 4, {"序章一", "二·星辉"}},
        BreakCase{"NewOpeningBracketsNeverEndALine", "一二［三〖四", 3, {"一二", "［三", "〖四"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class KeepNamesTest : public ::testing::TestWithParam<NameCase> {};

// Guards against a name the tables know split over two lines when the line could break
// before it, while a name longer than the line still breaks where it must.
TEST_P(KeepNamesTest, NamesStayWhole) {
    const NameCase& c = GetParam();
    EXPECT_EQ(Break(c.text, c.width, {"白诗音", "星辉魔法学院"}), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepNamesTest,
    ::testing::Values(NameCase{"NameMovesToTheNextLine", "我看见白诗音了吗", 4, {"我看见", "白诗音", "了吗"}},
                      NameCase{"AcademyNameKeptWhole", "来到星辉魔法学院吧", 6, {"来到", "星辉魔法学院", "吧"}},
                      NameCase{"NameLongerThanTheLineBreaksWhereItMust", "星辉魔法学院", 4, {"星辉魔法", "学院"}},
                      NameCase{"LoneCharacterFixKeepsTheNameWhole", "一二白诗音五", 5, {"一二", "白诗音五"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ClosingMarkTest : public ::testing::TestWithParam<const char*> {};

// Guards against any of the closing marks the game's texts use landing at a line start.
TEST_P(ClosingMarkTest, NeverStartsALine) {
    const std::string mark = GetParam();
    for (float width : {1.0f, 2.0f, 3.0f, 4.0f}) {
        const auto lines = Break("一二" + mark + "三四" + mark + "五", width);
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_NE(lines[i].rfind(mark, 0), 0u) << "width " << width << " line " << i << ": " << lines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, ClosingMarkTest,
                         ::testing::Values("，", "。", "！", "？", "；", "：", "、", "）", "」", "』", "》", "…", "”", ",", ".",
                                           "!", "?", ";", ":", ")", "·", "］", "〗", "‼", "⁉", "〜", "・"),
                         [](const auto& info) {  // the mark's code point: "U002C", "UFF0C"
                             const auto* b = reinterpret_cast<const unsigned char*>(info.param);
                             unsigned cp = b[0];
                             if (cp >= 0xE0) cp = ((cp & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
                             else if (cp >= 0xC0) cp = ((cp & 0x1Fu) << 6) | (b[1] & 0x3Fu);
                             char name[8];
                             std::snprintf(name, sizeof name, "U%04X", cp);
                             return std::string(name);
                         });

// Guards against broken UTF-8 (names typed through an IME, table texts) crashing or
// leaking invalid bytes into the UI.
TEST(Utf8Test, BrokenInputIsReplacedOrDropped) {
    const std::string broken = std::string("心") + "\xE5\xBF" + "a" + "\xFF" + "\xF0\x9F\x98\x80" + "\xC0\xAF";
    const std::u32string cps = DecodeUtf8(broken);
    // Every broken byte becomes U+FFFD; the good characters survive in order.
    std::u32string good;
    int replaced = 0;
    for (char32_t c : cps) {
        if (c == 0xFFFD) ++replaced;
        else good.push_back(c);
    }
    EXPECT_EQ(good, U"心a\U0001F600");
    EXPECT_GE(replaced, 3);
    EXPECT_EQ(SanitizeUtf8(broken), "心a\xF0\x9F\x98\x80");
    EXPECT_EQ(CountCodePoints("心之魔法"), 4);
    EXPECT_EQ(Utf8Prefix("心之魔法", 2), "心之");
    EXPECT_EQ(Utf8Prefix("心之", 10), "心之");
}

} // namespace
