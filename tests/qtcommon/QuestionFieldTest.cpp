// What a question field keeps of typed and pasted text, and the bytes the file gets.
#include <gtest/gtest.h>

#include <QString>

#include "Cp1250Text.h"
#include "QuestionField.h"

namespace tarnel {
namespace {

// The name becomes the last part of the test's name, so it must be unique among the rows and hold
// only letters, digits or underscores.
struct TFieldCase {
    const char* name;
    QString entered;
    QString kept;
};

// googletest finds this by argument lookup and prints the row's name in place of the struct's raw
// bytes.
void PrintTo(const TFieldCase& row, std::ostream* out) {
    *out << row.name;
}

class StorableFieldTextTest : public ::testing::TestWithParam<TFieldCase> {};

TEST_P(StorableFieldTextTest, KeepsWhatAFileLineCanHold) {
    EXPECT_EQ(StorableFieldText(GetParam().entered), GetParam().kept);
}

// The row with controls passes a length because U+0000 would otherwise end the text early, and its
// literal is split after \x1A so that the c is not read as another hex digit. In the row of
// missing characters only the letters go: the three blanks around them remain before the
// exclamation mark.
INSTANTIATE_TEST_SUITE_P(
    Texts, StorableFieldTextTest,
    ::testing::Values(TFieldCase{"CzechText", "Příliš žluťoučký kůň", "Příliš žluťoučký kůň"},
                      TFieldCase{"CodePagePunctuation", "„uvozovky“ – 5 € ‰", "„uvozovky“ – 5 € ‰"},
                      TFieldCase{"CrLfIsOneSpace", "a\r\nb", "a b"},
                      TFieldCase{"LoneLineBreaksAreSpaces", "a\nb\rc\u2028d", "a b c d"},
                      TFieldCase{"OtherControlsAreLeftOut",
                                 QString::fromUtf16(u"a\tb\x1A"
                                                    u"c\u0000d\u0081e",
                                                    10),
                                 "abcde"},
                      TFieldCase{"CharactersTheCodePageLacks", "Smørrebrød ø 日本 😀!",
                                 "Smrrebrd   !"},
                      TFieldCase{"BlanksStay", "  two  blanks  ", "  two  blanks  "}),
    [](const auto& info) { return std::string(info.param.name); });

// Position 7 counts UTF-16 units and falls between the emoji's two surrogates. Of the seven units
// before it, CR and LF become one space and the half emoji goes, which leaves "ab cd" and position
// 5.
TEST(QuestionFieldValidatorTest, MovesTheCursorWithTheText) {
    TQuestionFieldValidator validator;
    QString text = "ab\r\ncd😀ef";
    int position = 7;  // after "ab\r\ncd" and the emoji's first half
    EXPECT_EQ(validator.validate(text, position), QValidator::Acceptable);
    EXPECT_EQ(text, "ab cdef");
    EXPECT_EQ(position, 5);
}

TEST(QuestionFieldValidatorTest, LeavesStorableTextAlone) {
    TQuestionFieldValidator validator;
    QString text = "Jiří";
    int position = 2;
    EXPECT_EQ(validator.validate(text, position), QValidator::Acceptable);
    EXPECT_EQ(text, "Jiří");
    EXPECT_EQ(position, 2);
}

TEST(FieldToCp1250Test, GivesTheBytesOfTheQuestionFile) {
    // Each character becomes one byte: ř is F8, í is ED, á is E1 and € is 80. The k after \xE1 is
    // no hex digit, so this literal needs no split.
    EXPECT_EQ(ToCp1250("Jiří Novák, 5 €"), "Ji\xF8\xED Nov\xE1k, 5 \x80");
    EXPECT_EQ(ToCp1250(""), "");
}

}  // namespace
}  // namespace tarnel
