#include "tones/cadence_svg.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/temp_folder.hpp"
#include "sample_image.hpp"
#include "tones/image_word.hpp"

namespace vardek {
namespace {

using testing::SampleImage;

using ::testing::HasSubstr;
using ::testing::Not;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(CadenceSvgTest, EachToneIsLabelledAndDrawnOverTwoPeriodsOfTheLongest) {
  const std::string svg = CadenceSvg(TonesOfImage(SampleImage()), "DEK.VAR");
  EXPECT_THAT(svg, HasSubstr("<title>VARDEK: toni di DEK.VAR</title>"));
  for (const char* label :
       {"dial <tspan font-weight=\"normal\">(centrale)</tspan>",
        "ring <tspan font-weight=\"normal\">(libero)</tspan>",
        "busy <tspan font-weight=\"normal\">(occupato)</tspan>",
        "congestion <tspan font-weight=\"normal\">(anomalia)</tspan>",
        "425 Hz   on 200  off 200  on 600  off 1000 ms", "425 Hz   on 1000  off 4000 ms",
        ">0612345678</tspan>", ">1234#</tspan>"}) {
    EXPECT_THAT(svg, HasSubstr(label));
  }
  // The ring tone's period is 5 s: the scale is 10 s, in ticks of a second.
  EXPECT_THAT(svg, HasSubstr(">10 s</text>"));
  EXPECT_THAT(svg, Not(HasSubstr(">11 s</text>")));
  // ON bars over 10 s: dial 5 periods of two, ring 2, busy 10, congestion 25.
  EXPECT_EQ(Count(svg, "<rect class=\"on\""), 10U + 2U + 10U + 25U);
  EXPECT_EQ(Count(svg, "<title>on 600 ms</title>"), 5U);
  // Its own panel, light by attribute, dark where the viewer prefers it.
  EXPECT_THAT(svg, HasSubstr("<rect class=\"panel\""));
  EXPECT_THAT(svg, HasSubstr("@media (prefers-color-scheme: dark)"));
}

TEST(CadenceSvgTest, ScaleFollowsTheLongestTone) {
  ParameterImage image = SampleImage();
  SetWord(image, 8, 9000);  // libero.toff1: a period of 10 s
  const std::string svg = CadenceSvg(TonesOfImage(image), "x");
  EXPECT_THAT(svg, HasSubstr(">20 s</text>"));
  EXPECT_EQ(Count(svg, "<title>on 1000 ms</title>"), 2U);
}

TEST(CadenceSvgTest, TextIsEscapedAndAnEmptyStringShown) {
  ParameterImage image = SampleImage();
  image[46] = 255;  // dtmf2 empty
  const std::string svg = CadenceSvg(TonesOfImage(image), "a&b<c>\"d\".var");
  EXPECT_THAT(svg, HasSubstr("a&amp;b&lt;c&gt;&quot;d&quot;.var"));
  EXPECT_THAT(svg, HasSubstr(">-</tspan>"));
}

class CadenceSvgRenderTest : public InTempFolder {};

// rsvg-convert (Debian librsvg2-bin, among the test packages) takes the document whole:
// it refuses one that is not well-formed XML or not SVG.
TEST_F(CadenceSvgRenderTest, RsvgConvertRendersIt) {
  ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null"), 0)
      << "rsvg-convert is needed (librsvg2-bin, scripts/lib/packages.sh)";
  ParameterImage image = SampleImage();
  image[46] = 255;
  WriteFile("tones.svg", CadenceSvg(TonesOfImage(image), "a&b <c>.var"));
  ASSERT_EQ(std::system("rsvg-convert -o tones.png tones.svg 2>rsvg.err"), 0)
      << ReadFile("rsvg.err");
  EXPECT_EQ(ReadFile("tones.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace vardek
