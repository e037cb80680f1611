#include "cli/parameter_edit.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>

#include "cli/field_names.hpp"

namespace vardek {
namespace {

// 1000 ms in field 1, "5551234" as DTMF 1 and "*#0" as DTMF 2; the other bytes in the
// numeric area distinct, so a change to the wrong byte shows.
ParameterImage SampleImage() {
  ParameterImage image{};
  for (std::size_t i = 0; i < 26; ++i)
    image[i] = static_cast<std::int16_t>(i % 2 == 0 ? 100 + i : 0);
  image[0] = 1000 & 0xFF;
  image[1] = 1000 >> 8;
  const std::int16_t dtmf1[] = {5, 5, 5, 1, 2, 3, 4};
  for (std::size_t i = 26; i < 64; ++i) image[i] = 255;
  for (std::size_t i = 0; i < 7; ++i) image[26 + i] = dtmf1[i];
  image[46] = 10;
  image[47] = 11;
  image[48] = 0;
  return image;
}

TEST(FieldNames, NameEveryIndexByTheFieldThatHoldsIt) {
  EXPECT_EQ(FieldNameOfIndex(0), "centrale.toff1");
  EXPECT_EQ(FieldNameOfIndex(1), "centrale.toff1");
  EXPECT_EQ(FieldNameOfIndex(7), "centrale.ton2");
  EXPECT_EQ(FieldNameOfIndex(25), "anomalia.freq");
  EXPECT_EQ(FieldNameOfIndex(26), "dtmf1");
  EXPECT_EQ(FieldNameOfIndex(45), "dtmf1");  // its end mark
  EXPECT_EQ(FieldNameOfIndex(46), "dtmf2");
  EXPECT_EQ(FieldNameOfIndex(63), "dtmf2");
  EXPECT_EQ(FieldNameOfIndex(64), "-");
}

TEST(FieldNames, HelpRowsGiveLabelUnitAndRange) {
  const FieldHelp first = HelpOfField(1);
  EXPECT_EQ(first.label, "Pausa1  Tono di centrale");
  EXPECT_EQ(first.unit, "msec.");
  EXPECT_EQ(std::pair(first.min, first.max), std::pair(10, 2000));
  const FieldHelp freq = HelpOfField(13);
  EXPECT_EQ(freq.label, "Frequenza Tono di anomalia");
  EXPECT_EQ(freq.unit, "Hz.");
  EXPECT_EQ(std::pair(freq.min, freq.max), std::pair(200, 900));
  const FieldHelp dtmf = HelpOfField(15);
  EXPECT_EQ(dtmf.label, "Composizione Num.2");
  EXPECT_EQ(dtmf.accepts, "1234567890*#ABCD");
  EXPECT_FALSE(dtmf.IsNumber());
}

TEST(ShownFields, AreTheFormsTextsInFormOrder) {
  const std::vector<ShownField> fields = ShownFields(SampleImage());
  ASSERT_EQ(fields.size(), 15U);
  EXPECT_EQ(fields[0].name, "centrale.toff1");
  EXPECT_EQ(fields[0].value, "1000");
  EXPECT_EQ(fields[0].range, "10-2000");
  EXPECT_EQ(fields[1].value, "102");
  EXPECT_EQ(fields[13].value, "5551234");
  EXPECT_EQ(fields[14].value, "*#0");
  EXPECT_EQ(fields[14].unit, "");
}

TEST(RefusalOf, AcceptsWhatTheFormAccepts) {
  const std::vector<std::tuple<const char*, const char*, bool>> accepted = {
      {"centrale.toff1", "10", false},
      {"centrale.toff1", "2000", false},
      {"centrale.toff1", "0010", false},
      {"libero.toff1", "9000", false},
      {"centrale.freq", "999", true},
      {"centrale.toff1", "0", true},
      {"dtmf1", "", false},
      {"dtmf1", "1234567890*#ABCDabc", false},
      {"dtmf2", "12345678901234567", false},
  };
  for (const auto& [name, value, force] : accepted) {
    EXPECT_EQ(RefusalOf(name, value, force), std::nullopt) << name << "=" << value;
  }
}

TEST(RefusalOf, RefusesEachKindOfBadValue) {
  const std::vector<std::tuple<const char*, const char*, bool, const char*>> refused = {
      {"centrale.off", "100", false, "campo sconosciuto"},
      {"centrale.toff1", "9", false, "fuori dall'intervallo"},
      {"libero.ton1", "2001", false, "fuori dall'intervallo"},
      {"centrale.toff1", "1e3", true, "caratteri non ammessi"},
      {"centrale.toff1", " 100", true, "caratteri non ammessi"},
      {"centrale.toff1", "", true, "caratteri non ammessi"},
      {"centrale.freq", "1000", true, "troppo lungo"},
      {"dtmf1", "12345678901234567890", false, "troppo lungo"},
      {"dtmf1", "12E", false, "caratteri non ammessi"},
      {"dtmf2", "1 2", false, "caratteri non ammessi"},
  };
  for (const auto& [name, value, force, reason] : refused) {
    const std::optional<std::string> refusal = RefusalOf(name, value, force);
    ASSERT_TRUE(refusal) << name << "=" << value;
    EXPECT_NE(refusal->find(reason), std::string::npos) << *refusal;
    if (FieldNumberOfName(name)) {
      EXPECT_NE(refusal->find(name), std::string::npos) << *refusal;
    }
  }
}

TEST(RefusalOf, UnknownNameListsEveryNameTakenOnce) {
  const std::optional<std::string> refusal = RefusalOf("ring.fre", "1", false);
  ASSERT_TRUE(refusal);
  const std::size_t open = refusal->find("(campi: ");
  ASSERT_NE(open, std::string::npos) << *refusal;
  ASSERT_EQ(refusal->back(), ')') << *refusal;
  std::istringstream list(refusal->substr(open + 8, refusal->size() - open - 9));
  std::multiset<std::string> listed{std::istream_iterator<std::string>(list), {}};
  std::multiset<std::string> taken(std::begin(kFieldNames), std::end(kFieldNames));
  for (int i = 0; i < kFieldNameCount; ++i) {
    if (kEnglishFieldNames[i] != kFieldNames[i]) taken.emplace(kEnglishFieldNames[i]);
  }
  EXPECT_EQ(listed, taken);
}

TEST(WithAssignments, ChangesOnlyTheBytesOfTheFieldsSet) {
  ParameterImage image = SampleImage();
  image[60] = 7;  // a byte after DTMF 2's end mark: no save of the form would keep it
  const ParameterImage result =
      WithAssignments(image, {{"centrale.freq", "425"}, {"dtmf1", "12ab"}});
  ParameterImage expected = image;
  expected[4] = 425 & 0xFF;
  expected[5] = 425 >> 8;
  const std::int16_t dtmf1[] = {1, 2, 12, 13};
  for (std::size_t i = 26; i <= 45; ++i) expected[i] = 255;
  for (std::size_t i = 0; i < 4; ++i) expected[26 + i] = dtmf1[i];
  for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(result[i], expected[i]) << "index " << i;
}

TEST(WithAssignments, SettingADtmfStringWritesEveryByteOfItsArea) {
  struct Area {
    const char* name;
    std::size_t begin;
    std::size_t end;  // past the end mark
  };
  for (const Area area : {Area{"dtmf1", 26, 46}, Area{"dtmf2", 46, 64}}) {
    ParameterImage image{};
    image.fill(7);  // no byte of a DTMF area holds 7 once the string is set
    const ParameterImage set = WithAssignments(image, {{area.name, "12"}});
    EXPECT_EQ(set[area.begin], 1) << area.name;
    EXPECT_EQ(set[area.begin + 1], 2) << area.name;
    for (std::size_t index = area.begin + 2; index < area.end; ++index) {
      EXPECT_EQ(set[index], 255) << area.name << " index " << index;
    }
    for (std::size_t index = 0; index < 64; ++index) {
      if (index < area.begin || index >= area.end) {
        EXPECT_EQ(set[index], 7) << index;
      }
    }
  }
}

}  // namespace
}  // namespace vardek
