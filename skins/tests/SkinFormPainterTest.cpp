/*
 * Paints skinned window frames into off-screen bitmaps and checks the pixels, either against
 * stored reference pictures or by looking for particular colours in chosen areas. Each test
 * creates its window, takes the layout from the window's view info and paints through draw_window
 * or DrawWindowBackground; ink_in then turns pixels of a colour into bounds or a count. Layout
 * rectangles are relative to the window's corner, so a test that paints elsewhere on a bitmap has
 * to add that origin itself. Skin data that shapes the layout is changed before Create, while
 * colours and button states are set between the layout and the painting.
 */
#include <gtest/gtest.h>

#include "foundation/tests/GraphicsTestSupport.h"
#include "skins/tests/SkinFormTestSupport.h"
#include "testing/ReferenceImage.h"

using namespace skin_form_test;
using kx::graphics_test::CanvasBitmap;

namespace {

COLORREF rgb(TColor AColor) { return COLORREF(ColorToRGB(AColor)); }

// The window's frame and client background as the window would show them, at AOrigin.
void draw_window(TestFormController* AController, HDC DC, TPoint AOrigin) {
  // The border is painted in window coordinates and the background in client coordinates, hence
  // two origins. SetViewportOrgEx sets an absolute origin, so the second call adds AOrigin again
  // instead of building on the first. The origin found on entry is put back, which lets several
  // windows be drawn on one sheet.
  TqxSkinFormNonClientAreaInfo& info = *AController->GetViewInfo();
  POINT saved;
  SetViewportOrgEx(DC, AOrigin.X, AOrigin.Y, &saved);
  AController->DrawWindowBorder(DC);
  SetViewportOrgEx(DC, AOrigin.X + info.FClientBounds.Left, AOrigin.Y + info.FClientBounds.Top, nullptr);
  AController->DrawWindowBackground(DC);
  SetViewportOrgEx(DC, saved.x, saved.y, nullptr);
}

// The bounds of the pixels in AArea whose colour satisfies APredicate.
template <typename P>
TRect ink_in(CanvasBitmap& ABitmap, const TRect& AArea, P APredicate, int* ACount = nullptr) {
  // The pixels read once: reading the bitmap for each pixel costs seconds under the sanitizers.
  std::vector<DWORD> pixels;
  // AArea has to lie inside the bitmap, since the index y * width + x is not checked against it.
  ABitmap.Pixels(pixels);
  const int width = ABitmap.Width();
  // The bounds start inside out, so the first matching pixel sets all four sides. Right and bottom
  // are exclusive: a single match at (5, 7) gives (5, 7, 6, 8).
  TRect bounds{1 << 20, 1 << 20, -1, -1};
  int count = 0;
  for (int y = AArea.Top; y < AArea.Bottom; ++y)
    for (int x = AArea.Left; x < AArea.Right; ++x)
      if (APredicate(qxSwapRedBlue(pixels[std::size_t(y) * width + x]) & 0xFFFFFF)) {
        ++count;
        bounds = {std::min<LONG>(bounds.Left, x), std::min<LONG>(bounds.Top, y),
                  std::max<LONG>(bounds.Right, x + 1), std::max<LONG>(bounds.Bottom, y + 1)};
      }
  if (ACount) *ACount = count;
  // Without a match the inverted start values must not escape, so the result is an empty
  // rectangle.
  return count ? bounds : TRect{};
}

// Asks the system for the size, because a window can end up larger than the size it was created
// with.
TSize window_size(TestFormController* AController) {
  RECT r;
  GetWindowRect(AController->GetHandle(), &r);
  return TSize(r.right - r.left, r.bottom - r.top);
}

} // namespace

// Owns the icons it makes, because a window given one by WM_SETICON does not take over its
// destruction.
class SkinFormPainterTest : public SkinFormTest {
protected:
  // An icon of one colour, as a window's small icon.
  HICON SolidIcon(COLORREF AColor) {
    HDC screen = GetDC(nullptr);
    // Made from the screen's context: a bitmap compatible with a fresh memory context would be
    // monochrome and lose the colour.
    HBITMAP color = CreateCompatibleBitmap(screen, 16, 16);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, color);
    HBRUSH brush = CreateSolidBrush(AColor);
    RECT r{0, 0, 16, 16};
    FillRect(dc, &r, brush);
    SelectObject(dc, mask);
    // Zero bits in the mask mean opaque, so the whole 16 x 16 square shows the colour.
    PatBlt(dc, 0, 0, 16, 16, BLACKNESS);
    // Takes the mask out of the context, as a bitmap should not be selected anywhere while an icon
    // is built from it.
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they remain ours to delete.
    DeleteObject(color);
    DeleteObject(mask);
    Icons.push_back(icon);
    return icon;
  }
  void TearDown() override {
    // The base class cleans up first, so the icons outlast its work with the windows that were
    // given them.
    SkinFormTest::TearDown();
    for (HICON icon : Icons) DestroyIcon(icon);
  }
  std::vector<HICON> Icons;
};

// One picture of the frame's whole vocabulary: an active and an inactive window with an icon, a
// tool window, a window without an icon whose long caption ends in an ellipsis, and a hot and a
// pressed button.
TEST_F(SkinFormPainterTest, DrawsActiveAndInactiveFramesCaptionsAndButtons) {
  TestFormController* active = Create(kOverlapped, 0, 220, 90, u"Active");
  TestFormController* inactive = Create(kOverlapped, 0, 220, 90, u"Inactive");
  TestFormController* tool =
      Create(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, WS_EX_TOOLWINDOW, 220, 90, u"Tool window");
  TestFormController* plain =
      Create(kOverlapped, 0, 220, 90, u"&Open a caption far too long for the window to show");
  for (TestFormController* window : {active, inactive})
    SendMessageW(window->GetHandle(), WM_SETICON, ICON_SMALL, LPARAM(SolidIcon(RGB(0, 128, 0))));
  // The layout is calculated again because the icons arrived after Create. Activation follows it
  // and precedes the hover and press below, since SetActive also changes button states.
  for (TestFormController* window : {active, inactive, tool, plain}) {
    window->CalculateViewInfo();
    window->GetViewInfo()->SetActive(window != inactive);
  }
  TqxSkinFormIconInfoList* buttons = active->GetViewInfo()->GetIconInfoList();
  buttons->CalculateStates(buttons->Find(sfiMinimize)->FHitBounds.CenterPoint());
  TqxSkinFormIconInfoList* pressed = plain->GetViewInfo()->GetIconInfoList();
  // The press is made with the left button reported as down. Letting the button go afterwards
  // without calling MouseUp leaves the close button in its pressed state for the drawing.
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  pressed->MouseDown(pressed->Find(sfiClose)->FHitBounds.CenterPoint());
  kx::win::InjectMouseButton(VK_LBUTTON, false);

  // Two windows of 220 x 90 across and down with gaps of 4 make 452 x 192. The second column
  // therefore starts at 4 + 220 + 4 = 228 and the second row at 4 + 90 + 4 = 98.
  CanvasBitmap sheet(2 * 220 + 3 * 4, 2 * 90 + 3 * 4, clFuchsia);
  HDC dc = sheet.Bitmap.GetCanvas()->GetHandle();
  draw_window(active, dc, TPoint(4, 4));
  draw_window(inactive, dc, TPoint(228, 4));
  draw_window(tool, dc, TPoint(4, 98));
  draw_window(plain, dc, TPoint(228, 98));
  kx::testing::ExpectMatchesReference(*sheet.Picture(), "SkinFormFrames", kx::testing::kAntiAliasedText);

  // The inactive caption casts no shadow and is written in the inactive colour.
  TqxSkinFormNonClientAreaInfo& info = *inactive->GetViewInfo();
  TRect caption = info.FCaptionTextBounds;
  // Moves the bounds to the window's place on the sheet, less one pixel; the added ones bring
  // right and bottom back. The area thus grows by a pixel at the left and top only.
  caption.Offset(228 - 1, 4 - 1);
  caption.Right += 1;
  caption.Bottom += 1;
  int shadow = 0, text = 0;
  ink_in(
      sheet, caption, [&](COLORREF C) { return C == rgb(info.FCaptionTextShadowColor); }, &shadow);
  ink_in(
      sheet, caption, [&](COLORREF C) { return C == rgb(info.FCaptionTextColor[0]); }, &text);
  EXPECT_EQ(shadow, 0);
  // Smoothed glyph edges blend into the caption, so only fully covered pixels have the exact text
  // colour; a handful of them is enough to show that the text was written.
  EXPECT_GT(text, 10);
  // The long caption stays in its bounds, where it ends in an ellipsis.
  TqxSkinFormNonClientAreaInfo& p = *plain->GetViewInfo();
  COLORREF paper = rgb(Info().FormFrames[1][bTop]->GetColor());
  // The strip runs on to the minimize button, 7 pixels past the right end of the text bounds, so
  // that text spilling over that end would be found.
  TRect strip(228 + p.FCaptionTextBounds.Left - 1, 98 + p.FCaptionTextBounds.Top - 1,
              228 + p.GetIconInfoList()->Find(sfiMinimize)->FHitBounds.Left,
              98 + p.FCaptionTextBounds.Bottom + 1);
  TRect written = ink_in(sheet, strip, [&](COLORREF C) { return C != paper; });
  EXPECT_LE(written.Right, 228 + p.FCaptionTextBounds.Right);
}

TEST_F(SkinFormPainterTest, TheShadowLiesOnePixelRightAndBelowTheText) {
  TestFormController* window = Create(kOverlapped, 0, 220, 90, u"Shadow");
  TqxSkinFormNonClientAreaInfo& info = *window->GetViewInfo();
  info.SetActive(true);
  // The shadow alone: the text in the caption's own colour.
  COLORREF paper = rgb(Info().FormFrames[1][bTop]->GetColor());
  // Index 1 holds the colour for the active state, which was set above. It is saved because the
  // second drawing needs the real one.
  TColor text_color = info.FCaptionTextColor[1];
  info.FCaptionTextColor[1] = Info().FormFrames[1][bTop]->GetColor();
  CanvasBitmap shadow(220, 90);
  draw_window(window, shadow.Bitmap.GetCanvas()->GetHandle(), TPoint(0, 0));
  // The text alone.
  info.FCaptionTextColor[1] = text_color;
  info.FCaptionTextShadowColor = clNone;
  CanvasBitmap text(220, 90);
  draw_window(window, text.Bitmap.GetCanvas()->GetHandle(), TPoint(0, 0));
  TRect area = info.FCaptionTextBounds;
  // Leaves room for ink that touches the edge of the text bounds and is then shifted by a pixel.
  area.Inflate(2, 2);
  auto ink = [paper](COLORREF C) { return C != paper; };
  TRect written = ink_in(text, area, ink);
  ASSERT_FALSE(written.IsEmpty());
  // Only bounding boxes are compared: text ink at (30, 8, 70, 18) calls for shadow ink at (31, 9,
  // 71, 19).
  written.Offset(1, 1);
  EXPECT_EQ(ink_in(shadow, area, ink), written);
}

TEST_F(SkinFormPainterTest, WithoutASmallIconTheMenuButtonDrawsNothingButKeepsItsPlace) {
  TestFormController* window = Create(kOverlapped, 0, 220, 90);
  TqxSkinFormNonClientAreaInfo& info = *window->GetViewInfo();
  // No WM_SETICON was sent, so there is no icon to draw; the rest of the test depends on this.
  ASSERT_EQ(info.FSysMenuIcon, nullptr);
  TRect menu = info.GetIconInfoList()->Find(sfiMenu)->FBounds;
  EXPECT_EQ(menu.Width(), 16);
  CanvasBitmap bitmap(220, 90);
  draw_window(window, bitmap.Bitmap.GetCanvas()->GetHandle(), TPoint(0, 0));
  // The caption's own colour shows where the icon would be.
  COLORREF caption = rgb(Info().FormFrames[1][bTop]->GetColor());
  EXPECT_EQ(bitmap.At(menu.Left + 8, menu.Top + 8), caption);
  EXPECT_EQ(info.FCaptionTextBounds.Left,
            info.GetIconInfoList()->Find(sfiMenu)->FHitBounds.Right + info.CaptionContentOffsets().Left);
}

TEST_F(SkinFormPainterTest, ThinBordersAreComposedOverTheFormContent) {
  // Two-pixel frame pieces whose inner pixel is clear.
  for (TkxBorder side : {bLeft, bRight, bBottom})
    skins_draw_test::paint_texture(Info().FormFrames[1][side]->GetImage(), 4, 2,
                                   [](int x, int) -> DWORD { return x % 2 ? 0 : 0xFF000000; });
  // With no colour behind the textures, a clear pixel shows whatever was painted beneath it. These
  // settings have to be in place before Create, which lays the window out from them.
  for (TkxBorder side : {bLeft, bRight, bBottom}) Info().FormFrames[1][side]->GetBorders()->ResetToDefaults();
  for (TkxBorder side : {bLeft, bRight, bBottom}) Info().FormFrames[1][side]->SetColor(clNone);
  TestFormController* window = Create(kOverlapped, 0, 220, 90);
  TqxSkinFormPainter* painter = window->GetPainter();
  ASSERT_TRUE(painter->IsBordersThin());
  CanvasBitmap bitmap(220, 90, clFuchsia);
  draw_window(window, bitmap.Bitmap.GetCanvas()->GetHandle(), TPoint(0, 0));
  kx::testing::ExpectMatchesReference(*bitmap.Picture(), "SkinFormThinBorders",
                                      kx::testing::kAntiAliasedText);
  // Nothing of the paper shows through the clear frame pixels (the window region cuts off what
  // lies outside the window bounds).
  int paper = 0;
  ink_in(
      bitmap, window->GetViewInfo()->FWindowBounds, [](COLORREF C) { return C == rgb(clFuchsia); }, &paper);
  EXPECT_EQ(paper, 0);
}

TEST_F(SkinFormPainterTest, TheClientBackgroundContinuesTheContentPattern) {
  TestFormController* window = Create(kOverlapped, 0, 220, 90);
  TqxSkinFormNonClientAreaInfo& info = *window->GetViewInfo();
  TRect content = info.ContentRect();
  TRect client = info.FClientBounds;
  // The bitmap has the client area's size and no origin is set, so its pixel (0, 0) is the
  // client's corner.
  CanvasBitmap bitmap(client.Width(), client.Height(), clFuchsia);
  window->DrawWindowBackground(bitmap.Bitmap.GetCanvas()->GetHandle());
  // The checker's cells are 4 pixels, laid from the content rectangle's corner.
  for (TPoint p : {TPoint(0, 0), TPoint(3, 0), TPoint(5, 1), TPoint(9, 13), TPoint(client.Width() - 1, 7)}) {
    // Converts a client point to one relative to the content corner. If the two corners coincide,
    // (5, 1) falls in cell (1, 0) and takes colour 1, while (9, 13) falls in cell (2, 3), sum 5,
    // and takes colour 1 too.
    int x = p.X + client.Left - content.Left, y = p.Y + client.Top - content.Top;
    EXPECT_EQ(bitmap.At(p.X, p.Y), rgb(kChecker[std::size_t((x / 4 + y / 4) % 2)])) << p.X << "," << p.Y;
  }
}

TEST_F(SkinFormPainterTest, AnUnchangedFrameIsRepaintedFromItsCaches) {
  TestFormController* window = Create(kOverlapped, 0, 220, 90);
  TSize size = window_size(window);
  CanvasBitmap first(size.cx, size.cy);
  draw_window(window, first.Bitmap.GetCanvas()->GetHandle(), TPoint(0, 0));
  std::vector<DWORD> before, again, flushed;
  first.Pixels(before);
  // A change the caches do not see: the frame repaints as it was until they are flushed.
  for (TkxBorder side : {bLeft, bTop, bRight, bBottom}) Info().FormFrames[1][side]->SetColor(clBlack);
  // A fresh bitmap, so that equal pixels must come from the painter and cannot be left over from
  // the first drawing.
  CanvasBitmap second(size.cx, size.cy);
  draw_window(window, second.Bitmap.GetCanvas()->GetHandle(), TPoint(0, 0));
  second.Pixels(again);
  EXPECT_EQ(again, before);
  window->GetPainter()->FlushCache();
  CanvasBitmap third(size.cx, size.cy);
  draw_window(window, third.Bitmap.GetCanvas()->GetHandle(), TPoint(0, 0));
  third.Pixels(flushed);
  EXPECT_NE(flushed, before);
}

// Nothing outside the window's own bounds is drawn, however small it is or however long its caption.
TEST_F(SkinFormPainterTest, TinyWindowsAndHugeCaptionsDrawWithinTheirBounds) {
  // Has to outlive the table below, which stores only a pointer to its characters.
  const String long_caption(10000, u'W');
  struct Case {
    int Width, Height;
    const char16_t* Caption;
  };
  const Case cases[] = {
      {0, 0, u"Zero"}, {6, 5, u"Tiny"}, {30, 12, u"Small"}, {220, 90, long_caption.c_str()}};
  for (const Case& c : cases) {
    TestFormController* window = Create(kOverlapped, 0, c.Width, c.Height, c.Caption);
    TSize size = window_size(window);
    // A margin of 10 pixels on each side catches stray drawing. For a window that really is 220 x
    // 90, ink may span 10 to 230 across and 10 to 100 down.
    CanvasBitmap bitmap(size.cx + 20, size.cy + 20, clFuchsia);
    draw_window(window, bitmap.Bitmap.GetCanvas()->GetHandle(), TPoint(10, 10));
    TRect ink = bitmap.InkBesides(rgb(clFuchsia));
    // A window that draws nothing has no ink bounds to compare.
    if (!ink.IsEmpty()) {
      EXPECT_GE(ink.Left, 10) << c.Width;
      EXPECT_GE(ink.Top, 10) << c.Width;
      EXPECT_LE(ink.Right, 10 + size.cx) << c.Width;
      EXPECT_LE(ink.Bottom, 10 + size.cy) << c.Width;
    }
  }
}

TEST_F(SkinFormPainterTest, AScrollingWindowShowsSkinnedBarsAndASizeGrip) {
  TestFormController* window = Create(kOverlapped | WS_HSCROLL | WS_VSCROLL, 0, 220, 120);
  HWND wnd = window->GetHandle();
  // A page of 10 in a range of 0 to 100 leaves something to scroll, which keeps both bars shown; a
  // page covering the range would hide them.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
  SetScrollInfo(wnd, SB_HORZ, &info, TRUE);
  SetScrollInfo(wnd, SB_VERT, &info, TRUE);
  // The scroll ranges were set after Create, so the layout has to be calculated again before the
  // bars are examined.
  window->CalculateViewInfo();
  TqxSkinFormScrollBarsController* bars = window->GetScrollBarsController();
  ASSERT_TRUE(window->GetViewInfo()->HasScrollsArea());
  ASSERT_TRUE(bars->GetSizeGripVisible());
  TRect vertical = bars->GetScrollBarViewInfo(saeVertScroll)->GetBounds();
  TRect grip = bars->GetSizeGripBounds();
  // The bars belong to what the skin draws.
  HRGN drawn = window->GetViewInfo()->CreateDrawRgn();
  // The region is in screen coordinates, so the window's position of (100, 100) is added to the
  // bar's centre.
  EXPECT_TRUE(PtInRegion(drawn, 100 + vertical.CenterPoint().X, 100 + vertical.CenterPoint().Y));
  EXPECT_TRUE(PtInRegion(drawn, 100 + grip.CenterPoint().X, 100 + grip.CenterPoint().Y));
  DeleteObject(drawn);
  TSize size = window_size(window);
  CanvasBitmap bitmap(size.cx, size.cy, clFuchsia);
  draw_window(window, bitmap.Bitmap.GetCanvas()->GetHandle(), TPoint(0, 0));
  kx::testing::ExpectMatchesReference(*bitmap.Picture(), "SkinFormScrollBars", kx::testing::kAntiAliasedText);
  int paper = 0;
  ink_in(
      bitmap, vertical, [](COLORREF C) { return C == rgb(clFuchsia); }, &paper);
  ink_in(
      bitmap, grip, [](COLORREF C) { return C == rgb(clFuchsia); }, &paper);
  EXPECT_EQ(paper, 0);
}
