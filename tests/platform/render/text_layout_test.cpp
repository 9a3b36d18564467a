// Line breaking and UTF-8 handling of the text layout.
#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hs;

namespace {

// Lines of `text` broken at `width` with every character one unit wide.
std::vector<std::string> Break(const std::string& text, float width) {
    const std::u32string cps = DecodeUtf8(text);
    const std::vector<float> adv(cps.size(), 1.0f);
    std::vector<std::string> out;
    for (const LineSpan& l : BreakLines(cps, adv, width))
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
        BreakCase{"BetweenAnyChineseCharacters", "一二三四五六七", 3, {"一二三", "四五六", "七"}},
        BreakCase{"CommaPullsThePreviousCharacterDown", "一二，三四", 2, {"一", "二，", "三四"}},
        BreakCase{"FullStopAtTheEdgeTakesItsCharacter", "我们走吧。好", 4, {"我们走", "吧。好"}},
        BreakCase{"TwoClosingMarksTakeTheCharacterBeforeBoth", "一二三」。", 3, {"一二", "三」。"}},
        BreakCase{"OpeningBracketNeverEndsALine", "一二「三四」", 3, {"一二", "「三", "四」"}},
        BreakCase{"LatinWordsBreakAtSpaces", "hello world foo", 11, {"hello world ", "foo"}},
        BreakCase{"SpacesHangAtTheLineEnd", "ab cd", 2, {"ab ", "cd"}},
        BreakCase{"LongWordIsCutWhereItMust", "abcdefgh", 3, {"abc", "def", "gh"}},
        BreakCase{"AsciiPunctuationStaysWithItsWord", "abc def.", 7, {"abc ", "def."}},
        BreakCase{"MixedLatinAndChinese", "我爱SDL游戏", 4, {"我爱", "SDL游", "戏"}},
        BreakCase{"NewlineAlwaysBreaks", "一\n二", 10, {"一", "二"}},
        BreakCase{"NoWidthOnlyNewlines", "一二三四", 0, {"一二三四"}},
        BreakCase{"PunctuationAloneOverhangs", "。。。", 1, {"。。。"}},
        BreakCase{"EmptyTextIsOneEmptyLine", "", 5, {""}}),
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
                                           "!", "?", ";", ":", ")"));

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
