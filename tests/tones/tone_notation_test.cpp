/*
 * Checks ParseToneList, which reads a tone list into elements, and NoteFrequencyHz, which turns a
 * MIDI note into hertz. Accepted lists are compared element by element with values built by
 * Element, Once and Notes; refused lists must give a reason and no elements. The parser reports
 * what was written, without judging whether a device could play it.
 */
#include "tones/tone_notation.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "case_name.hpp"

namespace vardek {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The elements are expected in the order of the text, with nothing joined or left out: pauses
// count as elements of frequency 0.
struct AcceptedCase {
  const char* name;
  const char* text;
  std::vector<ToneElement> elements;
};

// The duration comes before the join because most elements have a single frequency, for which join
// and second stay 0. A duration of 0 stands for a tone without end, so "350+440" is Element(350,
// 0, '+', 440).
ToneElement Element(int first, int duration, char join = 0, int second = 0) {
  ToneElement element;
  element.first = first;
  element.join = join;
  element.second = second;
  element.duration_ms = duration;
  return element;
}

// Works on its own copy, so it can wrap Element or Notes inside a table row.
ToneElement Once(ToneElement element) {
  element.once = true;
  return element;
}

// Marks first and second as MIDI note numbers instead of hertz; the numbers themselves are kept,
// so M69 stays 69 and is not turned into 440.
ToneElement Notes(ToneElement element) {
  element.notes = true;
  return element;
}

void PrintTo(const AcceptedCase& c, std::ostream* out) {
  *out << c.name;
}

class AcceptedToneListTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedToneListTest, ReadsEveryElement) {
  const ToneListParse parse = ParseToneList(GetParam().text);
  // An accepted list leaves the error empty, which is how a caller tells the two outcomes apart.
  EXPECT_EQ(parse.error, "");
  EXPECT_THAT(parse.elements, ElementsAreArray(GetParam().elements));
}

// ZeroDuration and DualContinuous show that "/0" and a missing duration both read as 0. In Blanks
// the spaces around elements are dropped, while the refused row BlankInside has one within an
// element.
INSTANTIATE_TEST_SUITE_P(
    Lists, AcceptedToneListTest,
    ::testing::Values(
        AcceptedCase{"ItalianDial",
                     "425/200,0/200,425/600,0/1000",
                     {Element(425, 200), Element(0, 200), Element(425, 600), Element(0, 1000)}},
        AcceptedCase{"DualContinuous", "350+440", {Element(350, 0, '+', 440)}},
        AcceptedCase{
            "Modulated", "400*25/375,0/375", {Element(400, 375, '*', 25), Element(0, 375)}},
        // "|" joins the elements only of a list without ",".
        AcceptedCase{"BarJoined", "425/500|0/500", {Element(425, 500), Element(0, 500)}},
        AcceptedCase{"Blanks", " 425/1000 , 0/4000 ", {Element(425, 1000), Element(0, 4000)}},
        AcceptedCase{
            "OnceElements",
            "!350+440/100,!0/100,350+440",
            {Once(Element(350, 100, '+', 440)), Once(Element(0, 100)), Element(350, 0, '+', 440)}},
        AcceptedCase{
            "Notes", "M69/100,M70+M74", {Notes(Element(69, 100)), Notes(Element(70, 0, '+', 74))}},
        AcceptedCase{"ZeroDuration", "425/0", {Element(425, 0)}},
        AcceptedCase{"Largest", "99999/99999", {Element(99999, 99999)}}),
    test_names::CaseName<AcceptedCase>);

struct RefusedCase {
  const char* name;
  const char* text;
  const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusedToneListTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedToneListTest, SaysWhy) {
  const ToneListParse parse = ParseToneList(GetParam().text);
  EXPECT_THAT(parse.error, HasSubstr(GetParam().reason));
  // Elements read before the faulty one are not handed out: "425/200," gives none, although its
  // first element is valid.
  EXPECT_TRUE(parse.elements.empty());
}

// 100000 is one more than the largest number accepted above. The twenty nines do not fit in 64
// bits, so the size must be caught while the digits are read, not after. BarInsideCommaList quotes
// the whole piece between commas, since a comma anywhere makes "|" an ordinary, invalid character.
INSTANTIATE_TEST_SUITE_P(
    Lists, RefusedToneListTest,
    ::testing::Values(RefusedCase{"Empty", "", "tono vuoto"},
                      RefusedCase{"Blank", "  ", "tono vuoto"},
                      RefusedCase{"TrailingComma", "425/200,", "elemento vuoto"},
                      RefusedCase{"EmptyMiddle", "425/200,,0/200", "elemento vuoto"},
                      RefusedCase{"BarInsideCommaList", "425/200,0/200|425",
                                  "elemento non valido: \"0/200|425\""},
                      RefusedCase{"Unit", "425Hz", "elemento non valido: \"425Hz\""},
                      RefusedCase{"NoDuration", "425/", "elemento non valido"},
                      RefusedCase{"NoFrequency", "/200", "elemento non valido"},
                      RefusedCase{"NoSecond", "425+", "elemento non valido"},
                      RefusedCase{"ThreeFrequencies", "425+440+480", "elemento non valido"},
                      RefusedCase{"BlankInside", "425 /200", "elemento non valido"},
                      RefusedCase{"Negative", "-425/200", "elemento non valido"},
                      RefusedCase{"TwoBangs", "!!425", "elemento non valido"},
                      RefusedCase{"NoteAndHertz", "M69+440", "elemento non valido"},
                      RefusedCase{"HertzAndNote", "440+M69", "elemento non valido"},
                      RefusedCase{"NoteTooHigh", "M128", "nota fuori da 0-127"},
                      RefusedCase{"FrequencyTooBig", "100000/200", "numero troppo grande"},
                      RefusedCase{"DurationTooBig", "425/99999999999999999999",
                                  "numero troppo grande"}),
    test_names::CaseName<RefusedCase>);

// Each step of 12 notes doubles the frequency, and the result is rounded to whole hertz: note 68
// is 415.30, giving 415, and note 127 is 12543.85, giving 12544.
TEST(NoteFrequencyTest, EqualTemperamentFromA440) {
  EXPECT_EQ(NoteFrequencyHz(69), 440);
  EXPECT_EQ(NoteFrequencyHz(81), 880);
  EXPECT_EQ(NoteFrequencyHz(68), 415);
  EXPECT_EQ(NoteFrequencyHz(0), 8);
  EXPECT_EQ(NoteFrequencyHz(127), 12544);
}

}  // namespace
}  // namespace vardek
