// Views on the headless screen: drawing with clipping, occlusion and shadows,
// colours through the palette chain, geometry, events, commands and key codes.
#include "framework/view.h"

#include <gtest/gtest.h>

#include "framework/group.h"
#include "framework/palette.h"
#include "support/headless_fixture.h"

namespace {

// Fills itself with one character in its colour 1.
class TFill : public TView {
 public:
  // The palette is kept as a bare pointer, neither copied nor deleted here, so it must still exist
  // whenever a colour is looked up.
  TFill(const TRect& r, char c, const TPalette* palette = nullptr)
      : TView(r), c_(c), palette_(palette) {}
  // Fills one row in the buffer and has WriteLine repeat it Size.Y times. It always writes its
  // full size, leaving clipping and covered cells to the layers below, which is what the tests
  // look at.
  void Draw() override {
    TDrawBuffer b;
    b.MoveChar(0, c_, static_cast<std::uint8_t>(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
  }
  const TPalette* GetPalette() const override { return palette_; }

 private:
  char c_;
  const TPalette* palette_;
};

// A group drawn on its own at the screen's corner, as a root of its own.
class ViewTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    root = new TGroup(TRect(0, 0, 20, 6));
    // The root has no owner that would mark it as exposed, so the fixture does it by hand before
    // anything is drawn.
    root->SetState(sfExposed, true);
  }
  void TearDown() override {
    // The views go before the screen they draw on, the reverse of the order in SetUp.
    delete root;
    HeadlessScreenTest::TearDown();
  }
  TGroup* root = nullptr;
};

TEST_F(ViewTest, ViewsAreClippedByTheirOwnerAndHiddenBehindViewsInFront) {
  root->Insert(new TFill(TRect(0, 0, 20, 6), '.'));
  auto* inner = new TGroup(TRect(2, 1, 8, 4));
  root->Insert(inner);
  inner->Insert(new TFill(TRect(-2, -2, 20, 20), 'a'));  // larger than its owner
  // Inserted last, so it lies in front. On row 2 the group covers columns 2 to 7 and this view 5
  // to 11, which leaves three a's followed by seven b's.
  auto* front = new TFill(TRect(5, 2, 12, 3), 'b');
  root->Insert(front);
  root->Redraw();
  EXPECT_EQ(RowText(0, 0, 20), "....................") << Dump();
  EXPECT_EQ(RowText(1, 0, 20), "..aaaaaa............");
  EXPECT_EQ(RowText(2, 0, 20), "..aaabbbbbbb........");
  EXPECT_EQ(RowText(3, 0, 20), "..aaaaaa............");
  EXPECT_EQ(RowText(4, 0, 20), "....................");

  // Drawing the view behind again still leaves out what the front view covers.
  inner->Redraw();
  EXPECT_EQ(RowText(2, 0, 20), "..aaabbbbbbb........");
  front->Hide();  // what lay beneath is drawn again
  EXPECT_EQ(RowText(2, 0, 20), "..aaaaaa............");
}

TEST_F(ViewTest, AShadowDarkensWhatLiesBelowAndRightOfAView) {
  root->Insert(new TFill(TRect(0, 0, 20, 6), '.'));
  auto* box = new TFill(TRect(2, 1, 6, 3), '#');
  root->Insert(box);
  box->SetState(sfShadow, true);
  EXPECT_EQ(RowText(3, 0, 10), "..........") << "the shadow keeps the characters";
  // The box covers columns 2 to 5 and rows 1 to 2. Its shadow is the same shape moved two columns
  // right and one row down, columns 4 to 7 and rows 2 to 3, less what the box itself covers. The
  // second list holds cells just outside it and one of the box.
  for (TPoint p : {TPoint{6, 2}, TPoint{7, 2}, TPoint{4, 3}, TPoint{7, 3}})
    EXPECT_EQ(Attr(p.X, p.Y), ShadowAttr) << p << Dump();
  for (TPoint p : {TPoint{6, 1}, TPoint{3, 3}, TPoint{8, 2}, TPoint{5, 2}})
    EXPECT_NE(Attr(p.X, p.Y), ShadowAttr) << p;
  box->SetState(sfShadow, false);
  EXPECT_NE(Attr(7, 3), ShadowAttr) << "taking the shadow away redraws beneath";
}

TEST_F(ViewTest, ColoursMapThroughEachOwnersPaletteToTheApplicationPalette) {
  // Palette entries count from 1, so colour 1 of the view is the 3 and colour 2 the 2. Entry n of
  // the application palette is therefore CAppColor[n - 1].
  const TPalette viewPalette = "\x03\x02";
  const TPalette groupPalette = "\x09\x0A\x0B";
  auto* group = new TGroup(TRect(0, 0, 10, 3));
  root->Insert(group);
  auto* v = new TFill(TRect(0, 0, 1, 1), 'x', &viewPalette);
  group->Insert(v);
  // The group passes indexes through unchanged: view 1 -> 3 -> application 3.
  EXPECT_EQ(v->GetColor(1), static_cast<std::uint8_t>(CAppColor[2]));
  // Two indexes in one call, one in each byte: the low 1 maps to 3 and the high 2 stays 2, and the
  // attributes come back in the same bytes. The casts keep attributes above 0x7F from turning
  // negative where char is signed.
  EXPECT_EQ(v->GetColor(0x0201), (static_cast<std::uint8_t>(CAppColor[1]) << 8) |
                                     static_cast<std::uint8_t>(CAppColor[2]));
  EXPECT_EQ(v->GetColor(3), ErrorAttr) << "beyond the view's palette";

  struct TPaletted : TGroup {
    const TPalette* p;
    TPaletted(const TPalette* palette) : TGroup(TRect(0, 0, 5, 5)), p(palette) {}
    const TPalette* GetPalette() const override { return p; }
  };
  auto* paletted = new TPaletted(&groupPalette);
  root->Insert(paletted);
  auto* w = new TFill(TRect(0, 0, 1, 1), 'y', &viewPalette);
  paletted->Insert(w);
  EXPECT_EQ(w->GetColor(1), static_cast<std::uint8_t>(CAppColor[0x0B - 1])) << "1 -> 3 -> 11";
  EXPECT_EQ(w->GetColor(2), static_cast<std::uint8_t>(CAppColor[0x0A - 1])) << "2 -> 2 -> 10";
}

// Edges that follow move by the owner's growth, 10 columns and 6 rows. With gfGrowRel they scale
// instead: the right edge goes to 10 * 30 / 20 = 15 and the bottom to 4 * 12 / 6 = 8.
TEST_F(ViewTest, GrowModesMoveTheEdgesThatFollowTheOwner) {
  struct Case {
    std::uint8_t growMode;
    TRect expected;
  };
  // The owner grows from 20x6 to 30x12; the view starts at (2,1)-(10,4).
  const Case cases[] = {
      {0, TRect(2, 1, 10, 4)},
      {gfGrowHiX | gfGrowHiY, TRect(2, 1, 20, 10)},
      {gfGrowLoX | gfGrowHiX, TRect(12, 1, 20, 4)},  // keeps its size, moves right
      {gfGrowLoY, TRect(2, 7, 10, 7)},               // the top edge passes the bottom: no rows left
      {gfGrowAll, TRect(12, 7, 20, 10)},
      {gfGrowHiX | gfGrowHiY | gfGrowRel, TRect(2, 1, 15, 8)},
  };
  for (const Case& c : cases) {
    auto* v = new TView(TRect(2, 1, 10, 4));
    v->GrowMode = c.growMode;
    root->Insert(v);
    root->ChangeBounds(TRect(0, 0, 30, 12));
    EXPECT_EQ(v->GetBounds(), c.expected) << "grow mode " << int(c.growMode);
    // Each row of the table assumes an owner of 20x6, so the size is put back before the next view
    // goes in.
    root->ChangeBounds(TRect(0, 0, 20, 6));
    delete v;
  }
}

TEST_F(ViewTest, DeletingAViewTakesItOutOfItsOwnerEvenWhileTheOwnerRoutesToIt) {
  struct TSelfDeleting : TView {
    int* seen;
    TSelfDeleting(int* s) : TView(TRect(0, 0, 1, 1)), seen(s) { EventMask |= evBroadcast; }
    void HandleEvent(TEvent& e) override {
      // Counted through a pointer into the test, as the view does not outlive the call. The delete
      // comes last because no member may be touched after it.
      ++*seen;
      if (e.What == evBroadcast) delete this;
    }
  };
  int seen = 0;
  auto* first = new TSelfDeleting(&seen);
  auto* second = new TSelfDeleting(&seen);
  root->Insert(first);
  root->Insert(second);
  // The group must not depend on the view it has just called to find the next one: that view's
  // memory is already freed.
  Message(root, evBroadcast, 1000, nullptr);
  EXPECT_EQ(seen, 2) << "both got the broadcast although the first one went";
  EXPECT_TRUE(root->Subviews().empty());

  auto* kept = new TView(TRect(0, 0, 1, 1));
  root->Insert(kept);
  delete kept;
  EXPECT_FALSE(root->Contains(kept));
}

TEST_F(ViewTest, DrawBufferKeepsHotKeyColoursAndCountsWithoutTildes) {
  TDrawBuffer b;
  b.MoveChar(0, ' ', 0x11, 10);
  // The high byte, 0x2E, colours the text between tildes and the low byte, 0x1F, the rest. Tildes
  // take no cell, so F lands in column 1 and i in column 2.
  b.MoveCStr(1, "~F~ile", 0x2E1F);
  EXPECT_EQ(b.Data[1].Char, 'F');
  EXPECT_EQ(b.Data[1].Attr, 0x2E);
  EXPECT_EQ(b.Data[2].Char, 'i');
  EXPECT_EQ(b.Data[2].Attr, 0x1F);
  b.MoveChar(0, 0, 0x44, 2);  // a zero character keeps the characters
  EXPECT_EQ(b.Data[1].Char, 'F');
  EXPECT_EQ(b.Data[1].Attr, 0x44);
  // Only two cells are left, so a and b are stored and the other four characters are dropped.
  b.MoveStr(maxViewWidth - 2, "abcdef", 0x07);  // cut at the buffer's end
  EXPECT_EQ(b.Data[maxViewWidth - 1].Char, 'b');
  EXPECT_EQ(CStrLen("~A~bout"), 5);
  EXPECT_EQ(CStrLen("Process command"), 15);
}

TEST(CommandSetTest, DisabledCommandsAreTrackedAndChangesAreNoted) {
  // The command set is static and shared with every other test, so it is saved here and restored
  // at the end. The checks in between use EXPECT, which carries on after a failure; an ASSERT
  // could return early and skip the restoring.
  const TCommandSet saved = [] {
    TCommandSet s;
    TView::GetCommands(s);
    return s;
  }();
  TView::SetCommands(TView::InitialCommands());
  EXPECT_FALSE(TView::CommandEnabled(cmClose)) << "window commands wait for a window";
  EXPECT_TRUE(TView::CommandEnabled(cmQuit));
  TView::CommandSetChanged = false;
  TView::DisableCommands({108, 109});
  EXPECT_TRUE(TView::CommandSetChanged);
  EXPECT_FALSE(TView::CommandEnabled(108));
  EXPECT_FALSE(TView::CommandEnabled(109));
  // Cleared by hand before each step, so that the flag read afterwards can only come from that
  // step.
  TView::CommandSetChanged = false;
  TView::DisableCommand(108);
  EXPECT_FALSE(TView::CommandSetChanged) << "no change, nothing noted";
  TView::EnableCommand(108);
  EXPECT_TRUE(TView::CommandEnabled(108));
  TView::DisableCommand(12000);
  EXPECT_TRUE(TView::CommandEnabled(12000)) << "commands above 255 cannot be disabled";
  TView::SetCommands(saved);
}

TEST(KeyCodeTest, AltCodesAndCharacterCodesFollowTheDosLayout) {
  struct Case {
    char c;
    std::uint16_t alt;
  };
  for (const Case& k : {Case{'x', kbAltX}, Case{'X', kbAltX}, Case{'o', kbAltO}, Case{'a', kbAltA},
                        Case{'z', kbAltZ}, Case{'1', 0x7800}, Case{'0', 0x8100}, Case{'?', 0}}) {
    EXPECT_EQ(GetAltCode(k.c), k.alt) << k.c;
    // 0 means that no Alt code exists, so there is nothing to turn back for '?'.
    if (k.alt) {
      // Letters come back in upper case: 'x' is 120 and 120 - 32 = 88 is 'X'. Digits and capitals
      // lie below 'a' and stay as they are.
      EXPECT_EQ(GetAltChar(k.alt), k.c >= 'a' ? k.c - 32 : k.c) << k.c;
    }
  }
  EXPECT_EQ(GetAltChar(kbF2), 0);
  EXPECT_EQ(GetAltChar(GetCharCode('x')), 0) << "a plain letter is no Alt key";
  EXPECT_EQ(GetCharCode('\r'), kbEnter);
  EXPECT_EQ(GetCharCode('\t'), kbTab);
  EXPECT_EQ(GetCharCode(27), kbEsc);
  // The low byte holds the character and the high byte the key's scan code, so a plain 'a' and
  // Alt-A agree in the high byte.
  EXPECT_EQ(GetCharCode('a') & 0xFF, 'a');
  EXPECT_EQ(GetCharCode('a') >> 8, kbAltA >> 8);
}

}  // namespace
