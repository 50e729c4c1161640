#include "framework/frame.h"

#include <gtest/gtest.h>

#include "control_fixture.h"
#include "framework/window.h"
#include "support/headless_fixture.h"

namespace {

// A 30x8 window at (5,3) in the desktop: screen columns 5 to 34, rows 4 to 11.
constexpr int left = 5;
constexpr int top = 3 + desktopTop;
constexpr int width = 30;
constexpr int height = 8;
constexpr int right = left + width - 1;
constexpr int bottom = top + height - 1;

// Blue window palette entries in the application palette.
constexpr int bluePassiveFrame = 8;
constexpr int blueActiveFrame = 9;
constexpr int blueFrameIcons = 10;

class FrameTest : public ControlTest {
 protected:
  TWindow* Open(std::string_view title, short number = wnNoNumber) {
    auto* window = new TWindow(TRect(5, 3, 5 + width, 3 + height), title, number);
    TProgram::DeskTop->Insert(window);
    return window;
  }
};

TEST_F(FrameTest, ActiveWindowHasDoubleLinesTitleAndIcons) {
  Open("Notes");
  // Title centred with a blank either side, close icon at 2, zoom icon 5 from the right.
  const std::string expectedTop =
      std::string("╔═[■]") + Repeated("═", 6) + " Notes " + Repeated("═", 7) + "[↑]═╗";
  EXPECT_EQ(Text(left, top, width), expectedTop);
  EXPECT_EQ(Text(left, top + 1, width), "║" + std::string(width - 2, ' ') + "║");
  // The resize corner replaces the bottom-right corner.
  EXPECT_EQ(Text(left, bottom, width), "╚" + Repeated("═", width - 3) + "─┘");

  EXPECT_EQ(Attr(left, top), AppColor(blueActiveFrame));
  EXPECT_EQ(Attr(left + 12, top), AppColor(blueActiveFrame)) << "active title";
  EXPECT_EQ(Attr(left + 2, top), AppColor(blueActiveFrame)) << "icon bracket";
  EXPECT_EQ(Attr(left + 3, top), AppColor(blueFrameIcons)) << "close icon";
  EXPECT_EQ(Attr(left + width - 4, top), AppColor(blueFrameIcons)) << "zoom icon";
  EXPECT_EQ(Attr(right - 1, bottom), AppColor(blueFrameIcons)) << "resize corner";
  EXPECT_EQ(Attr(left + 4, top + 3), AppColor(blueActiveFrame))
      << "the interior takes the frame colour";
}

TEST_F(FrameTest, InactiveWindowHasSingleLinesAndNoIcons) {
  Open("Back");
  auto* front = new TWindow(TRect(50, 10, 70, 16), "Front", wnNoNumber);
  TProgram::DeskTop->Insert(front);

  const std::string expectedTop = "┌" + Repeated("─", 11) + " Back " + Repeated("─", 11) + "┐";
  EXPECT_EQ(Text(left, top, width), expectedTop);
  EXPECT_EQ(Text(left, bottom, width), "└" + Repeated("─", width - 2) + "┘");
  EXPECT_EQ(Attr(left, top), AppColor(bluePassiveFrame));
  EXPECT_EQ(Attr(left + 13, top), AppColor(bluePassiveFrame)) << "passive title";
}

TEST_F(FrameTest, ShowsTheWindowNumberLeftOfTheZoomIcon) {
  Open("Numbered", 3);
  EXPECT_EQ(Char(left + width - 7, top), '3');
}

TEST_F(FrameTest, TitleIsCutToFitBetweenTheIcons) {
  Open(std::string(40, 'x'));
  // 30 columns less 10 for the corners and blanks, less 6 for the icons.
  EXPECT_EQ(Text(left + 7, top, 16), std::string(14, 'x').insert(0, " ") + " ");
}

// A window with a status: "12 members, 345 bytes" and whatever its owner says.
class TStatusWindow : public TWindow {
 public:
  TStatusWindow(const TRect& bounds, std::string status)
      : TWindow(bounds, "S", wnNoNumber), status_(std::move(status)) {}
  std::string GetStatus(int maxSize) const override {
    return status_.substr(0, static_cast<std::size_t>(maxSize));
  }

 private:
  std::string status_;
};

TEST_F(FrameTest, BottomRowShowsTheStatusFromItsThirdColumnShortOfTheCorner) {
  TProgram::DeskTop->Insert(
      new TStatusWindow(TRect(5, 3, 5 + width, 3 + height), "3 members, 18 bytes"));
  EXPECT_EQ(Text(left, bottom, width), "╚═ 3 members, 18 bytes " + Repeated("═", 5) + "─┘");
  EXPECT_EQ(Attr(left + 3, bottom), AppColor(blueActiveFrame));
  // Cut to 23 columns: a frame line stays between it and the corner.
  TProgram::DeskTop->Insert(
      new TStatusWindow(TRect(5, 3, 5 + width, 3 + height), std::string(40, 's')));
  EXPECT_EQ(Text(left, bottom, width), "╚═ " + std::string(23, 's') + " ═─┘");
}

TEST_F(FrameTest, DraggingShowsSingleLinesInTheIconColour) {
  TWindow* window = Open("Moving");
  window->SetState(sfDragging, true);
  EXPECT_EQ(Char(left, top), U'┌');
  EXPECT_EQ(Attr(left, top), AppColor(blueFrameIcons));
  window->SetState(sfDragging, false);
  EXPECT_EQ(Char(left, top), U'╔');
}

TEST_F(FrameTest, TitleShowsItsCharactersCentredByTheirCells) {
  // é, 中 (two cells), the DOS byte 0x82, a bell and an e with its accent as a mark: six cells.
  Open(
      "é中\x82\x07"
      "e\u0301");
  EXPECT_EQ(Text(left, top, width),
            "╔═[■]" + Repeated("═", 6) + " é中é•e\u0301 " + Repeated("═", 6) + "[↑]═╗");
  // Cut to the 14 cells between the icons, by whole characters.
  Open(Repeated("中", 10));
  EXPECT_EQ(Text(left, top, width), "╔═[■]══ " + Repeated("中", 7) + " ══[↑]═╗");
}

}  // namespace
