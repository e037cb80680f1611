/*
 * Checks how TonesOfImage reads frequencies, cadences and DTMF digits from a parameter image. One
 * test takes the sample image as it is, the other overwrites single bytes and looks for each value
 * in its place in the cadence. A last test pairs the English and Italian tone names.
 */
#include "tones/tone_set.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sample_image.hpp"

namespace vardek {
namespace {

using ::testing::ElementsAre;

using testing::SampleImage;

TEST(TonesOfImageTest, SamplePlaysTheItalianPlanInPlayingOrder) {
  const ToneSet set = TonesOfImage(SampleImage());
  EXPECT_EQ(set.Of(ToneKind::kDial).frequency_hz, 425);
  EXPECT_THAT(set.Of(ToneKind::kDial).cadence_ms, ElementsAre(200, 200, 600, 1000));
  EXPECT_THAT(set.Of(ToneKind::kRing).cadence_ms, ElementsAre(1000, 4000));
  EXPECT_THAT(set.Of(ToneKind::kBusy).cadence_ms, ElementsAre(500, 500));
  EXPECT_THAT(set.Of(ToneKind::kCongestion).cadence_ms, ElementsAre(200, 200));
  // The period is one whole round of the cadence: 1000 on + 4000 off = 5000.
  EXPECT_EQ(set.Of(ToneKind::kRing).PeriodMs(), 5000);
  EXPECT_EQ(set.dtmf[0].digits, "0612345678");
  EXPECT_EQ(set.dtmf[1].digits, "1234#");
}

// Each field lands in its own place: ON times first, the dial tone's second ON third.
TEST(TonesOfImageTest, EachFieldHasItsPlaceInTheCadence) {
  // Fields are two bytes, low byte first: 144 + 1 * 256 = 400. Where the sample's value is above
  // 255, as with 600, the high byte must be cleared as well, or 33 would read as 33 + 2 * 256 =
  // 545. Each number written differs from the others, so swapped fields show.
  ParameterImage image = SampleImage();
  image[0] = 11;  // centrale.toff1
  image[2] = 22;  // centrale.ton1
  image[6] = 33;  // centrale.ton2
  image[7] = 0;
  image[8] = 44;  // libero.toff1
  image[9] = 0;
  image[12] = 144;  // libero.freq 400
  image[13] = 1;
  image[16] = 55;  // occupato.ton1
  image[17] = 0;
  image[24] = 194;  // anomalia.freq 450
  image[25] = 1;
  const ToneSet set = TonesOfImage(image);
  EXPECT_THAT(set.Of(ToneKind::kDial).cadence_ms, ElementsAre(22, 11, 33, 1000));
  EXPECT_THAT(set.Of(ToneKind::kRing).cadence_ms, ElementsAre(1000, 44));
  EXPECT_EQ(set.Of(ToneKind::kRing).frequency_hz, 400);
  EXPECT_THAT(set.Of(ToneKind::kBusy).cadence_ms, ElementsAre(55, 500));
  EXPECT_EQ(set.Of(ToneKind::kCongestion).frequency_hz, 450);
}

TEST(ToneNamesTest, EnglishAndItalianNamesPair) {
  EXPECT_EQ(EnglishToneName(ToneKind::kRing), "ring");
  EXPECT_EQ(ItalianToneName(ToneKind::kRing), "libero");
  EXPECT_EQ(EnglishToneName(ToneKind::kCongestion), "congestion");
  EXPECT_EQ(ItalianToneName(ToneKind::kCongestion), "anomalia");
}

}  // namespace
}  // namespace vardek
