#include "model/image_layout.hpp"

#include <gtest/gtest.h>

#include "host/text_screen.hpp"
#include "model/field_descriptors.hpp"

namespace vardek {
namespace {

TEST(FieldLayout, TheAreasFollowEachOtherAndCoverTheEepromOnce) {
  std::size_t next = 0;
  for (int number = 1; number <= kFieldCount; ++number) {
    const FieldLayout& layout = LayoutOfField(number);
    EXPECT_EQ(layout.Start, next) << number;
    EXPECT_GT(layout.Size, 0u) << number;
    next = layout.End();
  }
  EXPECT_EQ(next, kEepromSize);
}

TEST(FieldLayout, EachAreaHoldsWhatItsFieldCanType) {
  for (int number = 1; number <= kFieldCount; ++number) {
    const FieldLayout& layout = LayoutOfField(number);
    SCOPED_TRACE(number);
    if (layout.Kind == FieldKind::kNumber) {
      // Two bytes; four digits at most, so every number typed (up to 9999) fits 16 bits.
      EXPECT_EQ(layout.Size, 2u);
      EXPECT_GE(layout.Width, 1);
      EXPECT_LE(layout.Width, 4);
    } else {
      // A code for every digit the field takes, and a byte left for the end mark.
      EXPECT_GE(layout.Width, 1);
      EXPECT_EQ(layout.Size, static_cast<std::size_t>(layout.Width) + 1);
    }
  }
}

TEST(FieldLayout, FieldsOnOneRowLeaveEachOtherRoomOnTheScreen) {
  for (int number = 1; number <= kFieldCount; ++number) {
    const FieldDescriptor& field = kFieldDescriptorTable.Field(number);
    SCOPED_TRACE(number);
    EXPECT_LE(field.Column + LayoutOfField(number).Width - 1, TextScreen::kColumns);
    if (number == kFieldCount) continue;
    const FieldDescriptor& next = kFieldDescriptorTable.Field(number + 1);
    if (next.Row == field.Row) {
      EXPECT_LT(field.Column + LayoutOfField(number).Width, next.Column);
    }
  }
}

}  // namespace
}  // namespace vardek
