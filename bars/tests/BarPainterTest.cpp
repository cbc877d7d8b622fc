/*
 * Checks what the bar painters draw and decide. One helper runs a table of painter operations on
 * every painter it is given and compares the GDI state around each call. The other tests work on a
 * shown test bar that carries a recording painter, which notes texts, formats and check scales and
 * draws a text only when told to. Results are read either from those records or from the pixels of
 * a 32-bit bitmap, and one test compares a whole sheet with a stored picture. A painter must stay
 * alive while the bar uses it, so tests that lend the bar their own painters put the recording one
 * back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BarFakeTheme.h"
#include "BarPainterScene.h"
#include "BarTestBars.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEnhancedPainter.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarHintWindow.h"
#include "bars/qxBarItemOptions.h"
#include "bars/qxBarOffice11Painter.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarXPPainter.h"
#include "bars/qxBars.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "testing/GdiBalance.h"
#include "testing/ReferenceImage.h"

// What every painter operation is called with: a bar of the test kind, one of its item controls
// and its draw parameters, a truncated toolbar docked at the top, and a 120 × 60 bitmap with a
// clip region to draw on.
struct ProtocolScene {
  TqxBarManager* Manager = nullptr;
  TCustomqxBarControl* Bar = nullptr;
  TqxBarControl* Toolbar = nullptr;
  TqxBar* ToolbarBar = nullptr;
  TqxBarItemControl* Control = nullptr;
  TqxBarCustomCombo* Combo = nullptr;
  TqxBarItemControlDrawParams* Params = nullptr;
  TkxCanvas* Canvas = nullptr;
  HDC DC = nullptr;
  HWND Wnd = nullptr;
  // Filled from GetSysColorBrush, so the system owns it and no operation may delete it.
  HBRUSH Brush = nullptr;
  TRect Rect{10, 10, 60, 40};
  TRect OutRect{};
  TRect OutRect2{};
  TPoint Point{};
  TSize Size{16, 16};
  TSize OutSize{};
  int Int = 0;
  UINT UInt = 0;
  HBRUSH OutBrush = nullptr;
  TColor OutColor = clNone;
  String Text = u"&Text";
  // Five rectangles, so that indexes 0 to 4 are valid. The fifth, Parts[4], is the custom button
  // in the colour-combo test below.
  TqxBarItemControlParts Parts = std::vector<TRect>(5, TRect(0, 0, 80, 20));
  TqxBarItemControlParts SourceParts = std::vector<TRect>(5, TRect(0, 0, 80, 20));
};

// One entry of the table. Name is more than a label for failure messages: the protocol check looks
// it up to find the operations that may change the clip, so renaming an entry means changing that
// set too.
struct ProtocolOperation {
  const char* Name;
  std::function<void(TqxBarPainter&, ProtocolScene&)> Run;
};

// Builds the table anew on each call from the included list. The alias makes the name
// TqxBarPainterAccess mean TqxBarPainter inside this body, so an entry that spells the access
// class refers to the painter's own members.
std::vector<ProtocolOperation> TqxBarPainterAccess::Operations() {
  using TqxBarPainterAccess = TqxBarPainter;
  return {
#include "BarPainterOperations.inc"
  };
}

namespace {

// Records what the base painter decides instead of drawing it.
class TRecordingPainter : public TqxBarPainter {
  KX_CLASS(TRecordingPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
  // Records before it forwards, so a text is noted whether or not it is drawn. With DrawTexts off
  // nothing reaches the DC, and a test can look at the painter's choice of text and format alone.
  void DrawItemText(TqxBarItemControl* AControl, HDC DC, const String& S, const TRect& R, UINT AFormat,
                    UINT AAlignment, bool AEnabled, bool ASelected, bool ARotated, bool AClipped,
                    bool AFlatText) override {
    Texts.push_back(S);
    Formats.push_back(AFormat);
    if (DrawTexts)
      TqxBarPainter::DrawItemText(AControl, DC, S, R, AFormat, AAlignment, AEnabled, ASelected, ARotated,
                                  AClipped, AFlatText);
  }
  // Fixes all the arguments but the rectangle and the direction. A false ADown means an arrow to
  // the right, not one up.
  void PaintSizedArrowForSheet(HDC DC, const TRect& R, bool ADown) {
    PaintSizedArrow(DC, R, clDefault, false, true, false, 5, ADown ? adDown : adRight);
  }
  // Texts and Formats grow together: the same index in both belongs to the same call. A test that
  // clears only one of them loses that match.
  std::vector<String> Texts;
  std::vector<UINT> Formats;
  std::vector<int> CheckScales;
  // Off by default. Tests that look at text pixels must set it before they draw.
  bool DrawTexts = false;
  bool Shadowed = false;

protected:
  // Keeps the scale and draws nothing, so the check test reads the chosen scale without examining
  // pixels.
  void PaintCheckSign(TqxBarItemControl*, HDC, int AScale, int, int) override {
    CheckScales.push_back(AScale);
  }
  bool IsGlyphImageHasShadow() override { return Shadowed; }

public:
  // -1: the base painter's answer.
  int CustomButtonShown = -1;
  // Three answers from one number: -1 asks the base painter, 0 hides the button, any other value
  // that is not negative shows it.
  bool IsCustomColorButtonVisible(TqxBarItemControlDrawParams* AParams) override {
    return CustomButtonShown < 0 ? TqxBarPainter::IsCustomColorButtonVisible(AParams)
                                 : CustomButtonShown != 0;
  }
};
KX_CLASS_INFO(TRecordingPainter) {}

// The fill covers the whole bitmap, as the right and bottom edges of a rectangle are exclusive.
// The canvas's brush keeps AFill afterwards, so a caller that fills something else must set its
// colour first.
std::unique_ptr<TBitmap> SheetBitmap(int AWidth, int AHeight, TColor AFill) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(AWidth, AHeight);
  bitmap->GetCanvas()->GetBrush()->SetColor(AFill);
  bitmap->GetCanvas()->FillRect({0, 0, AWidth, AHeight});
  return bitmap;
}

// Returns the pixels row by row, the one at (x, y) at index y * width + x, in the channel order of
// RGB(). A stored 0xFF2040C0 has red and blue swapped and its top byte cleared, giving 0x00C04020,
// which equals RGB(0x20, 0x40, 0xC0) and can be compared directly.
std::vector<DWORD> SheetPixels(TBitmap* ABitmap) {
  std::vector<DWORD> pixels;
  qxReadBitmapPixels(ABitmap, pixels, true);
  for (DWORD& pixel : pixels) pixel = qxSwapRedBlue(pixel) & 0xFFFFFF;
  return pixels;
}

// A 16 × 16 glyph on white (its transparent colour, from the bottom-left pixel): a blue square with
// a yellow diagonal and a magenta corner.
std::unique_ptr<TBitmap> TestGlyph() {
  auto glyph = SheetBitmap(16, 16, clWhite);
  TCanvas* canvas = glyph->GetCanvas();
  canvas->GetBrush()->SetColor(TColor(RGB(0x20, 0x40, 0xC0)));
  // Leaves a white frame one pixel wide, which includes the bottom-left pixel that names the
  // transparent colour.
  canvas->FillRect({1, 1, 15, 15});
  for (int i = 1; i < 15; ++i) canvas->SetPixel(i, i, TColor(RGB(0xF0, 0xE0, 0x10)));
  canvas->GetBrush()->SetColor(TColor(RGB(0xE0, 0x20, 0xE0)));
  // Filled last on purpose: it covers the diagonal's first four pixels, (1,1) to (4,4), so yellow
  // shows from (5,5) to (14,14). The glyph has no symmetry between its corners, so a flipped
  // drawing would show.
  canvas->FillRect({1, 1, 5, 5});
  return glyph;
}

class BarPainterTest : public BarsTest {
protected:
  // The base set-up comes first because the manager and the bar need its Form. The messages are
  // handled before the recording painter goes on, so what they paint is not recorded.
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Bar = NewTestLayoutBar(Form, Manager, {u"&File", u"E&dit"});
    Pump();
    Painter = std::make_unique<TRecordingPainter>(nullptr);
    Bar->SetPainter(Painter.get());
  }
  void TearDown() override {
    // The bar only borrows the painter. It gives it up before the base tear-down, and the painter
    // itself dies later, with the fixture.
    Bar->SetPainter(nullptr);
    BarsTest::TearDown();
  }
  // The control of the link at AIndex: 0 is "&File" and 1 is "E&dit". The bar keeps it; callers
  // must not free it.
  TqxBarItemControl* Control(int AIndex = 0) { return Bar->GetItemLinks()->LinkAt(AIndex)->GetControl(); }

  TqxBarManager* Manager = nullptr;
  TTestLayoutBar* Bar = nullptr;
  std::unique_ptr<TRecordingPainter> Painter;
};

// Each operation leaves the GDI objects and the DC's clip region as it found them, in every painter
// built so far. A few take what they drew out of the clip on purpose, so that later painting leaves
// it alone: only their GDI objects are checked. The screen tip's footer line is the look-and-feel
// painter's fill through the canvas's own brush, which the canvas keeps: it is left out.
void ExpectEveryOperationKeepsTheGdiProtocol(TqxBarManager* AManager, TTestLayoutBar* ABar,
                                             std::initializer_list<TqxBarPainter*> APainters) {
  // Matched by the exact operation name. For these the balance gets no DC, so their clip is not
  // compared, and the clip is set again after each of them.
  const std::set<std::string> keeps_drawing_out_of_clip = {
      "PaintScrollArrow", "SubMenuDrawScrollSeparator", "SubMenuDrawExpandButton",
      "ApplicationMenuDrawBackground", "BarDrawDockedBarBorder", "EditControlDrawSelectionFrame"};
  AManager->GetBuiltInDockControl(dsTop)->SetHeight(40);
  TqxBar* toolbar_bar = AManager->GetBars()->Add();
  toolbar_bar->SetCaption(u"Tools");
  for (const char16_t* caption : {u"One", u"Two"}) {
    auto* button = static_cast<TqxBarButton*>(AManager->AddItem(TqxBarButton::StaticClass()));
    button->SetCaption(caption);
    toolbar_bar->GetItemLinks()->Add(button);
  }
  toolbar_bar->SetDockingStyle(dsTop);
  toolbar_bar->SetVisible(true);
  MSG msg;
  // Handles all waiting messages so that the docked toolbar gets its window before its control is
  // asked for below.
  while (Application->ProcessMessage(msg)) {
  }
  auto* toolbar = static_cast<TqxBarControl*>(toolbar_bar->GetControl());
  // A failed ASSERT leaves only this helper. The calling test goes on and still gives the bar its
  // recording painter back.
  ASSERT_NE(toolbar, nullptr);
  toolbar->SetTruncated(true);
  auto* combo = static_cast<TqxBarCustomCombo*>(AManager->AddItem(TqxBarCombo::StaticClass()));
  combo->GetItems()->Add(u"First");
  for (TqxBarPainter* painter : APainters) {
    // Each painter gets a fresh bitmap and canvas, so nothing that an earlier one left in a DC can
    // count against it.
    auto bitmap = SheetBitmap(120, 60, clSilver);
    TkxCanvas canvas(bitmap->GetCanvas());
    // The bar must carry the painter under test, as its controls may ask their bar for a painter
    // while an operation runs.
    ABar->SetPainter(painter);
    ProtocolScene scene;
    scene.Manager = AManager;
    scene.Bar = ABar;
    scene.Toolbar = toolbar;
    scene.ToolbarBar = toolbar_bar;
    scene.Control = ABar->GetItemLinks()->LinkAt(0)->GetControl();
    scene.Combo = combo;
    scene.Params = scene.Control->GetDrawParams();
    // Set again for each painter, because the canvas lives for just one turn of the loop.
    scene.Params->Canvas = &canvas;
    scene.Canvas = &canvas;
    scene.DC = bitmap->GetCanvas()->GetHandle();
    scene.Wnd = ABar->GetHandle();
    scene.Brush = GetSysColorBrush(COLOR_BTNFACE);
    HRGN clip = CreateRectRgn(5, 5, 100, 50);
    SelectClipRgn(scene.DC, clip);
    // SelectClipRgn takes a copy of the region, so the handle can be deleted at once. Keeping it
    // would leak one region for each painter.
    DeleteObject(clip);
    const std::vector<ProtocolOperation> operations = TqxBarPainterAccess::Operations();
    // Guards against a table that has lost entries: a short or empty one would pass every check
    // below without testing much. At least 331 are required.
    EXPECT_GT(operations.size(), 330u);
    for (const ProtocolOperation& operation : operations) operation.Run(*painter, scene); // caches warm up
    // The warm-up run included the operations that change the clip, so the starting region is set
    // again before anything is measured.
    SelectClipRgn(scene.DC, clip = CreateRectRgn(5, 5, 100, 50));
    DeleteObject(clip);
    for (const ProtocolOperation& operation : operations) {
      const bool clip_kept = keeps_drawing_out_of_clip.count(operation.Name) == 0;
      // An operation that sends a message frees the controls' cached DCs, as every message does:
      // the next one must not count their making again.
      ABar->GetCanvas()->GetHandle();
      toolbar->GetCanvas()->GetHandle();
      // Created just before the call and read just after it, so the difference belongs to this one
      // operation. A null DC leaves the clip out of the comparison.
      kx::testing::GdiBalance balance(clip_kept ? scene.DC : nullptr);
      operation.Run(*painter, scene);
      if (std::string(operation.Name) == "ScreenTipDrawFooterLine") continue;
      // Changes() describes the differences as text, so a failure names what was left over as well
      // as the operation and the painter. An empty text means balance.
      EXPECT_EQ(balance.Changes(), "") << operation.Name << " of " << StringToUTF8(painter->ClassName());
      // Without this the next operation would start from the clip this one left and might draw
      // nothing, which would hide a leak.
      if (!clip_kept) {
        SelectClipRgn(scene.DC, clip = CreateRectRgn(5, 5, 100, 50));
        DeleteObject(clip);
      }
    }
    // Takes the clip off the DC before the canvas and its bitmap go.
    SelectClipRgn(scene.DC, nullptr);
  }
}

TEST_F(BarPainterTest, EveryOperationOfThePaintersKeepsTheGdiProtocol) {
  TqxBarPainter base(nullptr);
  TqxBarStandardPainter standard(nullptr);
  TqxBarEnhancedPainter enhanced(nullptr);
  TqxBarFlatPainter flat(nullptr);
  TqxBarOffice11Painter office11(nullptr);
  TqxBarXPPainter xp(nullptr); // no visual styles here: every themed part is left out
  ExpectEveryOperationKeepsTheGdiProtocol(Manager, Bar,
                                          {&base, &standard, &enhanced, &flat, &office11, &xp});
  // The six painters are locals and the bar still points to the last of them, so it gets the
  // fixture's painter back before they are destroyed.
  Bar->SetPainter(Painter.get());
}

// The visual-style painter again, its parts drawn by a theme.
class BarThemedPainterTest : public BarPainterTest {
protected:
  // The theme is installed before any window or bar exists, so whatever asks for it during the
  // base set-up already finds it.
  void SetUp() override {
    FakeBarTheme::Install();
    BarPainterTest::SetUp();
  }
  // The reverse order of SetUp: the bars are gone before the theme is taken away.
  void TearDown() override {
    BarPainterTest::TearDown();
    FakeBarTheme::Uninstall();
  }
};

TEST_F(BarThemedPainterTest, EveryOperationOfTheVisualStylePainterKeepsTheGdiProtocol) {
  TqxBarXPPainter xp(nullptr);
  ExpectEveryOperationKeepsTheGdiProtocol(Manager, Bar, {&xp});
  Bar->SetPainter(Painter.get());
  // Proves that the theme was really drawn with. If the painter had skipped its themed parts, the
  // balance check would have passed without covering them.
  EXPECT_FALSE(FakeBarTheme::Drawn.empty());
}

// The width is doubled for large icons first and made odd afterwards: 11 stays 11, 11 with large
// icons gives 22 and then 23, and 12 without them gives 13.
TEST_F(BarPainterTest, ArrowWidthsAndItemMetrics) {
  Manager->SetButtonArrowWidth(11);
  EXPECT_EQ(Painter->RealButtonArrowWidth(Manager), 11);
  Manager->SetLargeIcons(true);
  EXPECT_EQ(Painter->RealButtonArrowWidth(Manager), 23) << "22 made odd";
  Manager->SetButtonArrowWidth(12);
  Manager->SetLargeIcons(false);
  EXPECT_EQ(Painter->RealButtonArrowWidth(Manager), 13);

  // Both values are written straight into the bar, so the expected sizes do not depend on the
  // system's font. The ratio leaves the normal size alone (21 stays 21) and counts only for large
  // items.
  Bar->FRatio = 1.5;
  Bar->FTextSize = 21;
  EXPECT_EQ(Painter->GetIconAreaSize(Bar), 21) << "normal items: the text size";
  Bar->GetItemLinks()->GetItemOptions()->SetSize(misLarge);
  EXPECT_EQ(Painter->GetIconAreaSize(Bar), 60) << "large items: Round(1.5 x 40)";
  EXPECT_EQ(Painter->ComboBoxArrowWidth(Bar, 7), 13);
  TRect offsets;
  int correction = 0;
  Painter->GetEditTextParams(offsets, correction);
  EXPECT_EQ(offsets, TRect(2, 2, 2, 2));
  EXPECT_EQ(correction, 1);
}

// The inner edit windows look as the manager gives them for its bars' style, whatever look they
// had before.
TEST_F(BarPainterTest, EditWindowsTakeTheLookTheManagerGivesForItsStyle) {
  const struct {
    TqxBarManagerStyle Style;
    TkxLookAndFeelKind Kind;
  } cases[] = {{bmsStandard, lfFlat}, {bmsEnhanced, lfFlat}, {bmsFlat, lfUltraFlat}, {bmsOffice11, lfOffice11}};
  for (const auto& c : cases) {
    Manager->SetStyle(c.Style);
    TkxLookAndFeel look(nullptr);
    // Neither lfStandard nor the native style is expected in any case, so a call that changed
    // nothing would fail all four.
    look.SetKind(lfStandard);
    look.SetNativeStyle(true);
    // The painter is taken from the manager after the style is set, not from the fixture, because
    // the style decides which painter answers.
    Manager->GetPainter()->EditGetRealLookAndFeel(Manager, &look);
    EXPECT_EQ(look.GetKind(), c.Kind) << "style " << c.Style;
    EXPECT_FALSE(look.GetNativeStyle()) << "style " << c.Style;
  }
}

// A colour combo's parts ask the painter whether the custom-colour button shows: where it does, the
// drop-down button keeps the custom button's indent from it.
TEST_F(BarPainterTest, AColourCombosPartsAskWhetherTheCustomButtonShows) {
  TqxBarItemControl* control = Control();
  const TRect R(0, 0, 200, 22);
  control->GetViewInfo()->SetBounds(R);
  control->GetItemLink()->SetItemRect(R);
  auto* params = NewObject<TqxBarColorComboControlDrawParams>(control);
  // Runs the calculation from a fresh set of five parts each time, so the second result owes
  // nothing to the first. It returns the right edge of the drop-down button, part 3; the custom
  // button is part 4.
  const auto right_of_drop_down = [&] {
    TqxBarItemControlParts parts(5, R);
    Painter->CalculateColorComboParts(params, parts, R);
    EXPECT_EQ(params->Parts[4], parts[4]) << "the parameters carry the parts being calculated";
    return parts[3].Right;
  };
  const int shown = right_of_drop_down();
  // Makes sure the base painter's own answer did show the custom button. Otherwise both
  // measurements would be of the hidden state.
  ASSERT_FALSE(params->Parts[4].IsEmpty());
  Painter->CustomButtonShown = 0;
  // Hiding the button moves the drop-down's right edge by the left indent alone: from an edge at e
  // with an indent of i it goes to e + i.
  EXPECT_EQ(right_of_drop_down(), shown + Painter->GetCustomColorButtonIndents(ptHorz).Left);
  params->Free();
}

TEST_F(BarPainterTest, AGlyphlessCheckIsDoubledFromASixteenPointBarFont) {
  auto bitmap = SheetBitmap(40, 40, clSilver);
  // 15 and 16 lie on either side of the limit, which pins it: 15 still gives scale 1 and 16
  // already gives 2.
  for (int size : {8, 15, 16, 20}) {
    Bar->GetFont()->SetSize(size);
    TqxBarPainterAccess::PaintGlyphlessCheck(*Painter, Control(), bitmap->GetCanvas()->GetHandle(),
                                             TRect(0, 0, 40, 40));
  }
  EXPECT_EQ(Painter->CheckScales, (std::vector<int>{1, 1, 2, 2}));
}

// Text whose shadow colour is its own colour is drawn once; a disabled, unselected, non-flat one
// stands on its shadow, one pixel right and down, drawn first.
TEST_F(BarPainterTest, DisabledTextIsEmbossedOnItsShadow) {
  Painter->DrawTexts = true;
  const DWORD shadow = ColorToRGB(clBtnShadow);
  const DWORD highlight = ColorToRGB(clBtnHighlight);
  // Dark red stands apart from the two colours that are counted, so a counted pixel is ink and not
  // background.
  const DWORD back = RGB(0x80, 0x00, 0x00);
  struct Case {
    bool Enabled;
    bool Selected;
    bool Flat;
    bool Embossed;
  };
  for (const Case& c : {Case{true, false, false, false}, Case{false, false, false, true},
                        Case{false, true, false, false}, Case{false, false, true, false}}) {
    auto bitmap = SheetBitmap(80, 24, TColor(back));
    // A negative height asks for the character height without the internal leading, here 16
    // pixels.
    bitmap->GetCanvas()->GetFont()->SetHeight(-16);
    Painter->DrawItemText(Control(), bitmap->GetCanvas()->GetHandle(), u"IIII", TRect(2, 2, 78, 22),
                          DT_SINGLELINE, DT_LEFT, c.Enabled, c.Selected, false, true, c.Flat);
    std::vector<DWORD> pixels = SheetPixels(bitmap.get());
    int lit = 0, dark = 0, shadow_below = 0;
    // Both loops stop one short of the edge because the test below reads the pixel at (x + 1, y +
    // 1). The last one read is 23 * 80 + 79 = 1919, the final index of the 1920 pixels.
    for (int y = 0; y + 1 < 24; ++y)
      for (int x = 0; x + 1 < 80; ++x) {
        const DWORD p = pixels[y * 80 + x];
        if (p == highlight) ++lit;
        if (p == shadow) ++dark;
        // Finds a text pixel with a highlight pixel diagonally below it. This checks the direction
        // of the offset and also the order of drawing: a shadow drawn last would cover the text
        // where the two overlap.
        if (p == shadow && pixels[(y + 1) * 80 + x + 1] == highlight) ++shadow_below;
      }
    if (c.Embossed) {
      EXPECT_GT(lit, 0) << "the shadow shows";
      EXPECT_GT(dark, 0) << "the text on it";
      EXPECT_GT(shadow_below, 0) << "one pixel right and down";
    } else {
      // Only the highlight is ruled out here. The text itself may be in the shadow colour, as a
      // disabled text can be, so the dark count proves nothing in these cases.
      EXPECT_EQ(lit, 0) << c.Enabled << c.Selected << c.Flat;
    }
  }

  // An enabled text has no shadow of its own colour under it: its ink is that of one plain draw.
  TColor text_color, shadow_color;
  Control()->GetTextColorsWithStyle(true, false, false, text_color, shadow_color);
  // The comparison below holds only if both colours are equal, so this is settled first.
  ASSERT_EQ(ColorToRGB(text_color), ColorToRGB(shadow_color));
  auto painted = SheetBitmap(80, 24, TColor(back));
  auto direct = SheetBitmap(80, 24, TColor(back));
  for (TBitmap* bitmap : {painted.get(), direct.get()}) bitmap->GetCanvas()->GetFont()->SetHeight(-16);
  Painter->DrawItemText(Control(), painted->GetCanvas()->GetHandle(), u"IIII", TRect(2, 2, 78, 22),
                        DT_SINGLELINE, DT_LEFT, true, false, false, true, false);
  HDC dc = direct->GetCanvas()->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(text_color));
  RECT r{2, 2, 78, 22};
  // DT_VCENTER is added here although the painter is given only DT_SINGLELINE and DT_LEFT: the
  // painter's text has to come out vertically centred for the pictures to match.
  DrawTextW(dc, u"IIII", 4, &r, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
  const std::vector<DWORD> once = SheetPixels(direct.get());
  // Two blank bitmaps would be equal as well, so at least one pixel must differ from the
  // background.
  ASSERT_NE(std::count(once.begin(), once.end(), back), static_cast<std::ptrdiff_t>(once.size())) << "ink";
  EXPECT_EQ(SheetPixels(painted.get()), once);
}

TEST_F(BarPainterTest, ALongDescriptionKeepsItsFirstLineAndTheTrimmedRest) {
  auto bitmap = SheetBitmap(200, 60, clSilver);
  TkxCanvas canvas(bitmap->GetCanvas());
  TqxBarItemControlDrawParams* params = Control()->GetDrawParams();
  params->Canvas = &canvas;
  const String text = u"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
  SIZE word{};
  // Measured on the very canvas the painter gets, so both use the same font. The text is 16
  // characters long, and the two extra pixels in the rectangle's width leave no room for a further
  // word.
  GetTextExtentPoint32W(canvas.GetHandle(), u"alpha beta gamma", 16, &word);
  Painter->DrawItemMultilineText(params, text, 2, DT_LEFT, TRect(0, 0, word.cx + 2, 40));
  ASSERT_EQ(Painter->Texts.size(), 2u);
  EXPECT_EQ(Painter->Texts[0], u"alpha beta gamma");
  // The second and last line gets all the remaining text, without the space at the break, though
  // it is far too wide. Shortening it is left to the format flags checked below.
  EXPECT_EQ(Painter->Texts[1], u"delta epsilon zeta eta theta iota kappa lambda mu");
  ASSERT_EQ(Painter->Formats.size(), 2u);
  EXPECT_EQ(Painter->Formats[1] & (DT_END_ELLIPSIS | DT_SINGLELINE), UINT(DT_END_ELLIPSIS | DT_SINGLELINE))
      << "the rest ends in an ellipsis where it is cut";
  Painter->Texts.clear();
  // Two lines are allowed, but a text that fits is passed on once, with no empty second line.
  Painter->DrawItemMultilineText(params, u"short", 2, DT_LEFT, TRect(0, 0, 150, 40));
  EXPECT_EQ(Painter->Texts, std::vector<String>{u"short"});
}

// The reference sheet of the general areas: item texts (plain, embossed, rotated with the hand-drawn
// accelerator underline), a glyph in the six draw modes, and arrows in four directions.
TEST_F(BarPainterTest, TheSheetOfTextsGlyphsAndArrows) {
  Painter->DrawTexts = true;
  auto bitmap = SheetBitmap(240, 120, clBtnFace);
  TCanvas* canvas = bitmap->GetCanvas();
  HDC dc = canvas->GetHandle();
  canvas->GetFont()->SetHeight(-13);
  Painter->DrawItemText(Control(), dc, u"&File", TRect(4, 4, 80, 22), DT_SINGLELINE, DT_LEFT, true, false,
                        false, true, false);
  Painter->DrawItemText(Control(), dc, u"&Edit", TRect(4, 24, 80, 42), DT_SINGLELINE, DT_LEFT, false, false,
                        false, true, false);
  Painter->DrawItemText(Control(), dc, u"&Selected", TRect(84, 4, 160, 22), DT_SINGLELINE, DT_LEFT, true,
                        true, false, true, false);
  // Rotated text runs downward in a font turned by -90 degrees.
  LOGFONTW log{};
  GetObjectW(canvas->GetFont()->GetHandle(), sizeof(log), &log);
  // Angles are in tenths of a degree counted anticlockwise, so -900 is a quarter turn clockwise.
  log.lfEscapement = log.lfOrientation = -900;
  log.lfOutPrecision = 7;
  HFONT rotated = CreateFontIndirectW(&log);
  HGDIOBJ old = SelectObject(dc, rotated);
  Painter->DrawItemText(Control(), dc, u"Vert&ical", TRect(200, 4, 222, 116), DT_SINGLELINE, 0, true, false,
                        true, false, false);
  // The old font goes back first: a font that is still selected into a DC must not be deleted.
  SelectObject(dc, old);
  DeleteObject(rotated);

  auto glyph = TestGlyph();
  TqxBarItem* item = Bar->GetItemLinks()->LinkAt(0)->GetItem();
  item->SetGlyph(glyph.get());
  struct GlyphCell {
    bool Enabled;
    bool Faded;
    bool GrayScale;
    bool Shadowed;
    bool Selected;
  };
  const GlyphCell cells[] = {{true, false, false, false, false},
                             {false, false, false, false, false},
                             {false, true, false, false, false},
                             {true, false, true, false, false},
                             {true, false, false, true, true}};
  int x = 4;
  for (const GlyphCell& cell : cells) {
    // Each cell's state is spread over three objects: the item holds enabled, the manager faded
    // and the painter shadowed. All three are set for each cell so that none carries over from the
    // last one.
    item->SetEnabled(cell.Enabled);
    Manager->GetImageOptions()->SetMakeDisabledImagesFaded(cell.Faded);
    Painter->Shadowed = cell.Shadowed;
    // The glyph's 16 × 16 rectangle sits three pixels inside its 22 × 22 cell. Cells are 26 apart,
    // so five of them start at 4, 30, 56, 82 and 108, and the dingy one after the loop at 134.
    Painter->DrawGlyphAndBkgnd(Control(), dc, false, cell.GrayScale, false, false, false, false,
                               cell.Selected, false, -1, nullptr, glyph.get(), ptHorz,
                               TRect(x + 3, 53, x + 19, 69), TRect(x, 50, x + 22, 72));
    x += 26;
  }
  // The dingy look is the one a painter asks for itself.
  qxBarDrawItemGlyph(dc, TRect(x + 3, 53, x + 19, 69), TRect(x, 50, x + 22, 72), glyph.get(), nullptr, -1,
                     TqxBarGlyphStates{gsEnabled, gsDingy});
  item->SetEnabled(true);

  x = 4;
  for (TkxArrowDirection direction : {adUp, adDown, adLeft, adRight}) {
    TkxArrowPoints points;
    Painter->CalculateArrowPoints(TRect(x, 80, x + 24, 104), 4, points, direction);
    const TRect area = Painter->GetArrowRectByPoints(points, direction);
    canvas->GetBrush()->SetColor(clWhite);
    // Paints the reported rectangle white under the arrow, so the picture shows whether it really
    // encloses the calculated points.
    canvas->FillRect(area);
    POINT polygon[3] = {{points[0].X, points[0].Y}, {points[1].X, points[1].Y}, {points[2].X, points[2].Y}};
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0x80));
    HGDIOBJ old_brush = SelectObject(dc, brush);
    // With the null pen the polygon has no outline, so only the fill between the three points
    // shows.
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, polygon, 3);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
    x += 28;
  }
  // Four arrows have brought x to 116. The extra gap puts the two sized arrows at 120 and 148.
  x += 4;
  for (bool down : {true, false}) {
    Painter->PaintSizedArrowForSheet(dc, TRect(x, 80, x + 24, 104), down);
    x += 28;
  }

  std::vector<DWORD> pixels = SheetPixels(bitmap.get());
  // The picture is twice the sheet's size, each sheet pixel filling a 2 × 2 block. Row 3, column 5
  // reads index 1 * 240 + 2 = 242. Red and blue are swapped back here because SheetPixels had
  // swapped them, and the top byte is set to make the pixel opaque.
  auto picture = std::make_unique<kx::gdi::Surface>(240 * 2, 120 * 2);
  for (int y = 0; y < 240; ++y)
    for (int px = 0; px < 480; ++px)
      picture->Row(y)[px] = 0xFF000000 | qxSwapRedBlue(pixels[std::size_t(y / 2) * 240 + px / 2]);
  kx::testing::ExpectMatchesReference(*picture, "bars_painter_sheet", kx::testing::kAntiAliasedText);
}

} // namespace

// Among large icons a glyph is drawn at twice its size, unless the manager uses large images there
// and the item has a large glyph: that one keeps its own size.
TEST_F(BarPainterTest, ALargeGlyphKeepsItsOwnSizeAmongLargeIcons) {
  auto small = TestGlyph();
  auto large = SheetBitmap(32, 32, clRed);
  TqxBarItem* item = Bar->GetItemLinks()->LinkAt(0)->GetItem();
  item->SetGlyph(small.get());
  item->SetLargeGlyph(large.get());
  Manager->SetLargeIcons(true);
  auto bitmap = SheetBitmap(100, 100, clBtnFace);
  // Both rounds expect 32 × 32 but reach it differently: the 16-pixel glyph is doubled, the
  // 32-pixel one is left alone. Doubling the large one as well would give 64, for which the 80 ×
  // 80 rectangle has room.
  for (const bool use_large : {false, true}) {
    Manager->SetUseLargeImagesForLargeIcons(use_large);
    Painter->DrawGlyph(Control(), bitmap->GetCanvas()->GetHandle(), false, false, false, ptHorz,
                       TRect(10, 10, 90, 90));
    EXPECT_EQ(Control()->GetViewInfo()->GetImageBounds().Size(), TSize(32, 32)) << use_large;
  }
  Manager->SetLargeIcons(false);
}

// The manager's glyph options: the left-bottom pixel's colour and the image-list background colour
// show the background through, and a glyph drawn at another size is resampled smoothly.
TEST_F(BarPainterTest, TheManagersGlyphOptionsReachTheGlyph) {
  auto glyph = SheetBitmap(16, 16, clWhite);
  TCanvas* canvas = glyph->GetCanvas();
  canvas->GetBrush()->SetColor(TColor(RGB(0x20, 0x40, 0xC0)));
  canvas->FillRect({1, 1, 15, 15});
  canvas->GetBrush()->SetColor(TColor(RGB(0xFF, 0x00, 0xFF)));
  canvas->FillRect({4, 4, 8, 8});
  TqxBarImageOptions* options = Manager->GetImageOptions();
  // Each call draws on a new bitmap with the options as they are at that moment, so two results
  // differ only by what was changed between the calls.
  auto draw = [&](const TRect& AGlyphRect) {
    auto bitmap = SheetBitmap(40, 40, clBtnFace);
    Painter->DrawGlyphAndBkgnd(Control(), bitmap->GetCanvas()->GetHandle(), false, false, false, false, false,
                               false, false, false, -1, nullptr, glyph.get(), ptHorz, AGlyphRect,
                               TRect(0, 0, 40, 40));
    return SheetPixels(bitmap.get());
  };
  auto at = [](const std::vector<DWORD>& APixels, int X, int Y) { return APixels[std::size_t(Y * 40 + X)]; };
  // The glyph's origin lands on (3, 3). So (3, 3) is its white frame, (5, 5) its blue pixel (2,
  // 2), and (9, 9) its magenta pixel (6, 6); (2, 2) lies outside it and gives the plain
  // background.
  const TRect at_size(3, 3, 19, 19);
  std::vector<DWORD> shown = draw(at_size);
  const DWORD background = at(shown, 2, 2);
  EXPECT_EQ(at(shown, 3, 3), background) << "the left-bottom pixel's white";
  EXPECT_EQ(at(shown, 9, 9), background) << "the image-list background colour";
  EXPECT_EQ(at(shown, 5, 5), DWORD(RGB(0x20, 0x40, 0xC0)));
  // With both options off no colour is left out, so the same two places now show the glyph's own
  // white and magenta.
  options->SetUseLeftBottomPixelAsTransparent(false);
  options->SetImageListBkColor(clNone);
  shown = draw(at_size);
  EXPECT_EQ(at(shown, 3, 3), 0xFFFFFFu);
  EXPECT_EQ(at(shown, 9, 9), 0xFF00FFu);
  options->SetUseLeftBottomPixelAsTransparent(true);
  options->SetImageListBkColor(TColor(0xFF00FF));

  const TRect doubled(3, 3, 35, 35);
  const std::vector<DWORD> plain = draw(doubled);
  options->SetSmoothGlyphs(true);
  const std::vector<DWORD> smooth = draw(doubled);
  options->SetSmoothGlyphs(false);
  EXPECT_NE(plain, smooth);
  // Switching the option off again must bring back exactly the first picture, so no smoothed
  // result may linger from the draw before.
  EXPECT_EQ(draw(doubled), plain);
}
