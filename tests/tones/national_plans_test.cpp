#include "tones/national_plans.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace vardek {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;

const PlanRow* FindRow(std::string_view code, ToneKind tone) {
  for (const PlanRow& row : NationalPlanRows())
    if (row.code == code && row.tone == tone) return &row;
  return nullptr;
}

std::string RowName(const PlanRow& row) {
  return std::string(row.code) + " " + std::string(EnglishToneName(row.tone));
}

// Rows come in fours, one code's dial, ring, busy and congestion tones, and each code once,
// in order: a tone missing or repeated puts the rows after it out of step.
TEST(NationalPlansTest, EveryCodeHasItsFourTonesInImageOrder) {
  const std::span<const PlanRow> rows = NationalPlanRows();
  ASSERT_FALSE(rows.empty());
  ASSERT_EQ(rows.size() % kToneKinds.size(), 0u);
  for (std::size_t first = 0; first < rows.size(); first += kToneKinds.size()) {
    const PlanRow& lead = rows[first];
    SCOPED_TRACE(std::string(lead.code));
    if (first > 0) {
      EXPECT_LT(rows[first - kToneKinds.size()].code, lead.code);
    }
    for (std::size_t i = 0; i < kToneKinds.size(); ++i) {
      EXPECT_EQ(rows[first + i].code, lead.code);
      EXPECT_EQ(rows[first + i].tone, kToneKinds[i]);
      EXPECT_EQ(rows[first + i].country, lead.country);
    }
  }
}

TEST(NationalPlansTest, EveryRowHasItsCodeCountryToneListAndSource) {
  const std::regex code("[a-z]{2}");
  // The Asterisk and DAHDI tone list: [!]freq[(+|*)freq][/ms], elements joined by commas.
  const std::regex tone_list(R"(!?\d+([+*]\d+)?(/\d+)?(,!?\d+([+*]\d+)?(/\d+)?)*)");
  for (const PlanRow& row : NationalPlanRows()) {
    SCOPED_TRACE(RowName(row));
    EXPECT_TRUE(std::regex_match(row.code.begin(), row.code.end(), code));
    EXPECT_FALSE(row.country.empty());
    EXPECT_TRUE(std::regex_match(row.notation.begin(), row.notation.end(), tone_list))
        << row.notation;
    EXPECT_THAT(std::string(row.source),
                AnyOf(HasSubstr("indications.conf.sample ["), HasSubstr("zonedata.c ")));
  }
}

// Every country of Asterisk's sample zones (its us-old, the tones of the 1950s, apart).
TEST(NationalPlansTest, HoldsEveryCountryOfAsterisksZones) {
  for (std::string_view code :
       {"at", "au", "be", "bg", "br", "ch", "cl", "cn", "cz", "de", "dk", "ee", "es", "fi",
        "fr", "gr", "hu", "id", "il", "in", "it", "jp", "lt", "mx", "my", "nl", "no", "nz",
        "ph", "pl", "pt", "ru", "se", "sg", "th", "tw", "uk", "us", "ve", "za"})
    EXPECT_NE(FindRow(code, ToneKind::kDial), nullptr) << code;
}

// Rows as the zone files write them, the two where the files differ among them.
TEST(NationalPlansTest, RowsAreTheZoneFilesValues) {
  struct Case {
    std::string_view code;
    ToneKind tone;
    std::string_view notation;
  };
  constexpr Case kCases[] = {
      {"it", ToneKind::kDial, "425/200,0/200,425/600,0/1000"},
      {"it", ToneKind::kRing, "425/1000,0/4000"},
      {"it", ToneKind::kBusy, "425/500,0/500"},
      {"it", ToneKind::kCongestion, "425/200,0/200"},
      {"de", ToneKind::kBusy, "425/480,0/480"},
      {"us", ToneKind::kDial, "350+440"},
      {"uk", ToneKind::kRing, "400+450/400,0/200,400+450/400,0/2000"},
      {"in", ToneKind::kDial, "400*25"},
      {"tr", ToneKind::kCongestion,
       "!450/200,!0/200,!450/200,!0/200,!450/200,!0/200,450/600,0/200"},
      {"au", ToneKind::kDial, "413+438"},
      {"th", ToneKind::kRing, "420/1000,0/5000"},
  };
  for (const Case& c : kCases) {
    const PlanRow* row = FindRow(c.code, c.tone);
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_EQ(row->notation, c.notation) << RowName(*row);
  }
  EXPECT_EQ(FindRow("it", ToneKind::kDial)->country, "Italy");
}

// gb is the ISO code of the zone Asterisk and DAHDI call uk.
TEST(NationalPlansTest, GbIsTheUkZone) {
  for (ToneKind tone : kToneKinds) {
    const PlanRow* gb = FindRow("gb", tone);
    const PlanRow* uk = FindRow("uk", tone);
    ASSERT_NE(gb, nullptr);
    ASSERT_NE(uk, nullptr);
    EXPECT_EQ(gb->country, uk->country);
    EXPECT_EQ(gb->notation, uk->notation);
    EXPECT_EQ(gb->source, uk->source);
  }
}

std::string CsvField(std::string_view field) {
  const std::string text(field);
  return field.find(',') == std::string_view::npos ? text : '"' + text + '"';
}

// The rows built in, written back as CSV, are the table of the tree line for line: a
// stale build or a field the build took wrongly shows here.
TEST(NationalPlansTest, BuiltInRowsAreTheTableOfTheTree) {
  std::ifstream file(VARDEK_PLANS_CSV);
  ASSERT_TRUE(file) << VARDEK_PLANS_CSV;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  const std::span<const PlanRow> rows = NationalPlanRows();
  ASSERT_EQ(lines.size(), rows.size() + 1);
  EXPECT_EQ(lines[0], "code,country,tone,notation,source");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PlanRow& row = rows[i];
    EXPECT_EQ(lines[i + 1], std::string(row.code) + "," + CsvField(row.country) + "," +
                                std::string(EnglishToneName(row.tone)) + "," +
                                CsvField(row.notation) + "," + CsvField(row.source))
        << "line " << i + 2;
  }
}

}  // namespace
}  // namespace vardek
