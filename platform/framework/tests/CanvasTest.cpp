// The canvas draws exactly what the GDI calls it wraps draw, with its objects selected lazily.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "platform/framework/Graphics.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The size of both sides of a comparison. pixels_of walks exactly this area, so a surface passed
// to it must be at least this large.
constexpr int kW = 40, kH = 30;

// A 32-bit bitmap in a memory DC, the reference side of each comparison.
struct RefSurface {
  // Made by its initializer, before the constructor's body selects the bitmap into it.
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap;
  HGDIOBJ Old;
  RefSurface() {
    Bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
    Old = SelectObject(DC, Bitmap);
    RECT all{0, 0, kW, kH};
    // CreateBitmap without bits leaves the contents undefined, while a sized TBitmap starts white,
    // so the reference needs the same white ground or untouched pixels would differ.
    FillRect(DC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~RefSurface() {
    // A bitmap cannot be deleted properly while a DC holds it, so the old one goes back first.
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
};

// Reads row by row, 40 * 30 = 1200 entries. When two results differ at entry i, the pixel is x = i
// % 40, y = i / 40; entry 85 is (5, 2).
std::vector<COLORREF> pixels_of(HDC ADC) {
  std::vector<COLORREF> out;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) out.push_back(GetPixel(ADC, x, y));
  return out;
}

// The canvas's settings for every row, and the same objects made by hand for the reference.
void set_up_canvas(TCanvas* ACanvas) {
  // These three settings must stay equal to the pen and brush in RefObjects, or the rows that draw
  // with them fail.
  ACanvas->GetPen()->SetColor(clRed);
  ACanvas->GetPen()->SetWidth(2);
  ACanvas->GetBrush()->SetColor(clBlue);
}

// The destructor does not know the DC, so whoever uses this must select other objects into it
// before the destructor deletes the pen and brush.
struct RefObjects {
  HPEN Pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  HBRUSH Brush = CreateSolidBrush(RGB(0, 0, 255));
  explicit RefObjects(HDC ADC) {
    SelectObject(ADC, Pen);
    SelectObject(ADC, Brush);
    // The canvas gives its DC the brush's colour as the background colour. It shows in the gaps of
    // a dotted pen, so the reference has to set it as well.
    SetBkColor(ADC, RGB(0, 0, 255));
    SetBkMode(ADC, OPAQUE);
  }
  ~RefObjects() {
    DeleteObject(Pen);
    DeleteObject(Brush);
  }
};

// One operation done both ways. ViaGdi is handed the brush because FillRect and FrameRect take it
// as an argument; the shapes that ignore it use the brush already selected in the DC.
struct DrawCase {
  const char* Name;
  std::function<void(TCanvas*)> ViaCanvas;
  std::function<void(HDC, HBRUSH)> ViaGdi;
};

// Polygon closes the star from (38, 10) back to (5, 25), and Polyline leaves it open. PolyBezier
// takes the first four points only: a start, two control points and an end, since its count must
// be one more than a multiple of three.
const POINT kStar[] = {{5, 25}, {20, 2}, {35, 25}, {2, 10}, {38, 10}};
const std::vector<TPoint> kStarPoints(std::begin(kStar), std::end(kStar));

// A row may change the pen, brush or drawing mode without putting it back, since the test makes
// new surfaces for each row. A lambda that needs other GDI objects must still deselect and delete
// them itself.
const DrawCase kDrawCases[] = {
    {"FillRect", [](TCanvas* c) { c->FillRect(Rect(3, 4, 30, 20)); },
     [](HDC dc, HBRUSH b) {
       RECT r{3, 4, 30, 20};
       FillRect(dc, &r, b);
     }},
    {"FrameRect", [](TCanvas* c) { c->FrameRect(Rect(3, 4, 30, 20)); },
     [](HDC dc, HBRUSH b) {
       RECT r{3, 4, 30, 20};
       // The frame is drawn with the brush, not the pen, so it is blue and one pixel wide although
       // the pen is red and two wide.
       FrameRect(dc, &r, b);
     }},
    {"Rectangle", [](TCanvas* c) { c->Rectangle(3, 4, 30, 20); }, [](HDC dc, HBRUSH) { Rectangle(dc, 3, 4, 30, 20); }},
    {"RoundRect", [](TCanvas* c) { c->RoundRect(3, 4, 30, 20, 8, 6); },
     [](HDC dc, HBRUSH) { RoundRect(dc, 3, 4, 30, 20, 8, 6); }},
    {"Ellipse", [](TCanvas* c) { c->Ellipse(Rect(3, 4, 36, 27)); }, [](HDC dc, HBRUSH) { Ellipse(dc, 3, 4, 36, 27); }},
    {"Arc", [](TCanvas* c) { c->Arc(3, 4, 36, 27, 36, 4, 3, 27); },
     [](HDC dc, HBRUSH) { Arc(dc, 3, 4, 36, 27, 36, 4, 3, 27); }},
    {"Pie", [](TCanvas* c) { c->Pie(3, 4, 36, 27, 36, 4, 3, 27); },
     [](HDC dc, HBRUSH) { Pie(dc, 3, 4, 36, 27, 36, 4, 3, 27); }},
    {"Chord", [](TCanvas* c) { c->Chord(3, 4, 36, 27, 36, 4, 3, 27); },
     [](HDC dc, HBRUSH) { Chord(dc, 3, 4, 36, 27, 36, 4, 3, 27); }},
    {"Polygon", [](TCanvas* c) { c->Polygon(kStarPoints); }, [](HDC dc, HBRUSH) { Polygon(dc, kStar, 5); }},
    {"Polyline", [](TCanvas* c) { c->Polyline(kStarPoints); }, [](HDC dc, HBRUSH) { Polyline(dc, kStar, 5); }},
    {"PolyBezier", [](TCanvas* c) { c->PolyBezier(kStarPoints.data(), 4); },
     [](HDC dc, HBRUSH) { PolyBezier(dc, kStar, 4); }},
    {"MoveTo/LineTo",
     [](TCanvas* c) {
       c->MoveTo(2, 3);
       c->LineTo(37, 26);
       // Starts where the line before ended, at (37, 26), so the row also checks that LineTo moves
       // the position.
       c->LineTo(5, 20);
     },
     [](HDC dc, HBRUSH) {
       MoveToEx(dc, 2, 3, nullptr);
       LineTo(dc, 37, 26);
       LineTo(dc, 5, 20);
     }},
    {"DrawFocusRect", [](TCanvas* c) { c->DrawFocusRect(Rect(3, 4, 30, 20)); },
     [](HDC dc, HBRUSH) {
       RECT r{3, 4, 30, 20};
       DrawFocusRect(dc, &r);
     }},
    {"Pixels", [](TCanvas* c) { c->SetPixel(7, 8, clGreen); }, [](HDC dc, HBRUSH) { SetPixel(dc, 7, 8, RGB(0, 128, 0)); }},
    {"FloodFill",
     [](TCanvas* c) {
       // Gives the fill a blue area inside a red outline. The surface fill starts at (10, 10) and
       // spreads over connected blue pixels, so it stops at the outline. The brush turns yellow
       // between the two calls, which also checks that the canvas selects it again.
       c->Rectangle(3, 4, 30, 20);
       c->GetBrush()->SetColor(clYellow);
       c->FloodFill(10, 10, clBlue, fsSurface);
     },
     [](HDC dc, HBRUSH) {
       Rectangle(dc, 3, 4, 30, 20);
       HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
       HGDIOBJ old = SelectObject(dc, yellow);
       ExtFloodFill(dc, 10, 10, RGB(0, 0, 255), FLOODFILLSURFACE);
       SelectObject(dc, old);
       DeleteObject(yellow);
     }},
    {"pen mode xor",
     [](TCanvas* c) {
       // Paints only the left half blue, so the line crosses two grounds: red xor blue gives
       // magenta, and red xor white gives cyan. A plain copy pen would leave one red line.
       c->FillRect(Rect(0, 0, 20, 30));
       c->GetPen()->SetMode(pmXor);
       c->MoveTo(0, 15);
       c->LineTo(40, 15);
     },
     [](HDC dc, HBRUSH b) {
       RECT r{0, 0, 20, 30};
       FillRect(dc, &r, b);
       SetROP2(dc, R2_XORPEN);
       MoveToEx(dc, 0, 15, nullptr);
       LineTo(dc, 40, 15);
     }},
    {"hatched brush",
     [](TCanvas* c) {
       c->GetBrush()->SetStyle(bsDiagCross);
       c->Rectangle(3, 4, 30, 20);
     },
     [](HDC dc, HBRUSH) {
       HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
       HGDIOBJ old = SelectObject(dc, hatch);
       // In opaque mode the gaps of the hatch would be filled with the background colour, which is
       // blue too, and the rectangle would come out solid.
       SetBkMode(dc, TRANSPARENT);
       Rectangle(dc, 3, 4, 30, 20);
       SelectObject(dc, old);
       DeleteObject(hatch);
     }},
    {"clear brush",
     [](TCanvas* c) {
       c->GetBrush()->SetStyle(bsClear);
       c->Ellipse(3, 4, 30, 20);
     },
     [](HDC dc, HBRUSH) {
       // The null brush leaves the inside as it was. It is a stock object, so unlike the hatch it
       // is not deleted.
       HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
       Ellipse(dc, 3, 4, 30, 20);
       SelectObject(dc, old);
     }},
    {"dotted pen",
     [](TCanvas* c) {
       // Set to 1 because GDI draws a wider PS_DOT pen as a solid line.
       c->GetPen()->SetWidth(1);
       c->GetPen()->SetStyle(psDot);
       c->Rectangle(3, 4, 30, 20);
     },
     [](HDC dc, HBRUSH) {
       HPEN dot = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
       HGDIOBJ old = SelectObject(dc, dot);
       // The background mode is still opaque here, so the gaps between the red dots come out blue.
       Rectangle(dc, 3, 4, 30, 20);
       SelectObject(dc, old);
       DeleteObject(dot);
     }},
};

// Each row draws on a fresh bitmap and a fresh reference, and the two are compared pixel by pixel;
// the row's name tells which one failed.
TEST(Canvas, DrawsTheSamePixelsAsTheGdiCallsItWraps) {
  for (const auto& c : kDrawCases) {
    TBitmap bitmap;
    bitmap.SetSize(kW, kH);
    TCanvas* canvas = bitmap.GetCanvas();
    set_up_canvas(canvas);
    c.ViaCanvas(canvas);

    RefSurface ref;
    {
      RefObjects objects(ref.DC);
      c.ViaGdi(ref.DC, objects.Brush);
      // Takes the pen and brush out of the DC before the end of this block deletes them. The DC
      // itself lives on, as its pixels are read below.
      SelectObject(ref.DC, GetStockObject(BLACK_PEN));
      SelectObject(ref.DC, GetStockObject(WHITE_BRUSH));
    }
    EXPECT_EQ(pixels_of(canvas->GetHandle()), pixels_of(ref.DC)) << c.Name;
  }
}

// Three strings on one 120 by 30 surface cover the ways of writing: opaque, opaque and clipped,
// and clipped with a clear background. The same calls are then made by hand and every pixel is
// compared.
TEST(Canvas, WritesAndMeasuresTextAsTheGdiCallsDo) {
  TBitmap bitmap;
  bitmap.SetSize(kW * 3, kH);
  TCanvas* canvas = bitmap.GetCanvas();
  canvas->GetFont()->SetColor(clNavy);
  canvas->GetFont()->SetSize(10);
  canvas->GetBrush()->SetColor(clYellow);
  canvas->TextOut(2, 1, u"Hxg");
  // Begins at x = 38, two pixels left of its rectangle, so the clip has to cut both ends of the
  // text.
  canvas->TextRect(Rect(40, 5, 70, 20), 38, 3, u"Clipped text");
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->TextRect(Rect(80, 5, 110, 25), 82, 8, u"See");
  // TextOut moves the pen to the end of its text, and the two TextRect calls after it leave it
  // there.
  EXPECT_EQ(canvas->GetPenPos(), Point(2 + canvas->TextWidth(u"Hxg"), 1));

  HDC ref = CreateCompatibleDC(nullptr);
  HBITMAP refBitmap = CreateBitmap(kW * 3, kH, 1, 32, nullptr);
  HGDIOBJ oldBitmap = SelectObject(ref, refBitmap);
  RECT all{0, 0, kW * 3, kH};
  FillRect(ref, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Taken from the canvas's own font, so both sides draw with the same face and height.
  LOGFONTW lf = canvas->GetFont()->GetLogFont();
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = SelectObject(ref, font);
  SetTextColor(ref, RGB(0, 0, 128));
  SetBkColor(ref, RGB(255, 255, 0));
  SetBkMode(ref, OPAQUE);
  ExtTextOutW(ref, 2, 1, 0, nullptr, u"Hxg", 3, nullptr);
  RECT clip{40, 5, 70, 20};
  ExtTextOutW(ref, 38, 3, ETO_CLIPPED | ETO_OPAQUE, &clip, u"Clipped text", 12, nullptr);
  SetBkMode(ref, TRANSPARENT);
  RECT clear{80, 5, 110, 25};
  // Without ETO_OPAQUE the rectangle only clips, which is what a clear brush must give.
  ExtTextOutW(ref, 82, 8, ETO_CLIPPED, &clear, u"See", 3, nullptr);
  SIZE size{};
  GetTextExtentPoint32W(ref, u"Clipped text", 12, &size);
  EXPECT_EQ(canvas->TextExtent(u"Clipped text"), TSize(size));
  EXPECT_GT(size.cx, 0);

  HDC dc = canvas->GetHandle();
  // Two blank surfaces would also show no difference, so the exact navy pixels are counted as
  // well, and more than 20 are required.
  int differ = 0, ink = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW * 3; ++x) {
      differ += GetPixel(dc, x, y) != GetPixel(ref, x, y);
      ink += GetPixel(dc, x, y) == RGB(0, 0, 128);
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(ink, 20);
  // The opaque rectangle is cut to its clip.
  EXPECT_EQ(canvas->GetPixel(40, 5), clYellow);
  EXPECT_EQ(canvas->GetPixel(39, 5), clWhite);
  // The font and bitmap must leave the DC before they are deleted.
  SelectObject(ref, oldFont);
  SelectObject(ref, oldBitmap);
  DeleteObject(font);
  DeleteObject(refBitmap);
  DeleteDC(ref);
}

TEST(Canvas, CopiesAndDrawsGraphics) {
  TBitmap source;
  source.SetSize(10, 8);
  source.GetCanvas()->GetBrush()->SetColor(clRed);
  source.GetCanvas()->FillRect(Rect(0, 0, 10, 8));
  // The single lime corner would show up a copy that is shifted or mirrored.
  source.GetCanvas()->SetPixel(0, 0, clLime);

  TBitmap target;
  target.SetSize(kW, kH);
  TCanvas* canvas = target.GetCanvas();
  canvas->Draw(2, 3, &source);
  canvas->StretchDraw(Rect(20, 0, 40, 16), &source);
  canvas->CopyRect(Rect(0, 20, 10, 28), source.GetCanvas(), Rect(0, 0, 10, 8));

  RefSurface ref;
  HDC src = source.GetCanvas()->GetHandle();
  BitBlt(ref.DC, 2, 3, 10, 8, src, 0, 0, SRCCOPY);
  // StretchBlt takes a width and height where Rect takes right and bottom: 40 - 20 = 20 wide and
  // 16 high, twice the source each way.
  StretchBlt(ref.DC, 20, 0, 20, 16, src, 0, 0, 10, 8, SRCCOPY);
  BitBlt(ref.DC, 0, 20, 10, 8, src, 0, 0, SRCCOPY);
  EXPECT_EQ(pixels_of(canvas->GetHandle()), pixels_of(ref.DC));
  EXPECT_EQ(canvas->GetPixel(2, 3), TColor(RGB(0, 255, 0)));
  // At double size the lime corner covers x 20 to 21 and y 0 to 1, so (21, 1) is still lime and
  // (22, 0) is already red.
  EXPECT_EQ(canvas->GetPixel(21, 1), TColor(RGB(0, 255, 0)));
  EXPECT_EQ(canvas->GetPixel(22, 0), clRed);
}

TEST(Canvas, BrushCopyReplacesOneColourWithTheBrushOrLeavesItOut) {
  TBitmap glyph;
  glyph.SetSize(4, 1);
  glyph.GetCanvas()->SetPixel(0, 0, clFuchsia);
  glyph.GetCanvas()->SetPixel(1, 0, clBlack);
  glyph.GetCanvas()->SetPixel(2, 0, clFuchsia);
  glyph.GetCanvas()->SetPixel(3, 0, clRed);

  TBitmap target;
  target.SetSize(4, 2);
  TCanvas* canvas = target.GetCanvas();
  canvas->GetBrush()->SetColor(clGreen);
  canvas->FillRect(Rect(0, 0, 4, 2));
  canvas->GetBrush()->SetColor(clYellow);
  // A solid brush takes the place of the fuchsia pixels, so row 0 becomes yellow, black, yellow,
  // red.
  canvas->BrushCopy(Rect(0, 0, 4, 1), &glyph, Rect(0, 0, 4, 1), clFuchsia);
  canvas->GetBrush()->SetStyle(bsClear);
  // With a clear brush the fuchsia pixels are left out, so row 1 keeps its green at x = 0 and x =
  // 2.
  canvas->BrushCopy(Rect(0, 1, 4, 2), &glyph, Rect(0, 0, 4, 1), clFuchsia);

  const TColor expected[2][4] = {{clYellow, clBlack, clYellow, clRed}, {clGreen, clBlack, clGreen, clRed}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas->GetPixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(Canvas, SelectsObjectsOnlyWhenNeededAndAgainAfterAChange) {
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  TCanvas* canvas = bitmap.GetCanvas();
  canvas->MoveTo(0, 0);
  // Moving the pen needs the DC but no drawing object, so no other flag is set.
  EXPECT_EQ(canvas->GetState(), TCanvasState{csHandleValid});
  canvas->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(canvas->GetState(), (TCanvasState{csHandleValid, csBrushValid}));
  // The caller may draw with the DC on its own, so asking for it selects the font, pen and brush
  // first.
  HDC dc = canvas->GetHandle();
  EXPECT_EQ(canvas->GetState(), (TCanvasState{csHandleValid, csFontValid, csPenValid, csBrushValid}));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), canvas->GetBrush()->GetHandle());
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), canvas->GetFont()->GetHandle());

  canvas->GetBrush()->SetColor(clRed);
  // A change only drops the flag. The new brush reaches the DC with the next drawing call, here
  // the FillRect below.
  EXPECT_FALSE(canvas->GetState().Contains(csBrushValid));
  canvas->FillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(canvas->GetPixel(3, 3), clRed);
  EXPECT_EQ(GetBkColor(dc), COLORREF(clRed));

  canvas->GetPen()->SetMode(pmNot);
  canvas->MoveTo(0, 0);
  canvas->LineTo(2, 0);
  // Read after LineTo, because the mode of a changed pen is applied only when something is drawn
  // with it.
  EXPECT_EQ(GetROP2(dc), R2_NOT);
  EXPECT_EQ(canvas->GetPenPos(), Point(2, 0));
}

TEST(Canvas, WithoutADeviceContextRefusesToDraw) {
  TCanvas canvas;
  EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
  HDC dc = CreateCompatibleDC(nullptr);
  canvas.SetHandle(dc);
  EXPECT_NO_THROW(canvas.FillRect(Rect(0, 0, 1, 1)));
  // Detaches the canvas before the DC is deleted below. The canvas must put stock objects back, or
  // the DC would still hold a brush that belongs to the canvas.
  canvas.SetHandle(nullptr);
  // The DC no longer holds the canvas's brush.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(HOLLOW_BRUSH));
  DeleteDC(dc);
}

TEST(Canvas, ItsLockIsTheHoldersAloneAndAForkedCopyKeepsIt) {
  TCanvas canvas;
  canvas.Lock();
  canvas.Lock();  // the painting a locked canvas runs may lock it again
  // Starts as true, so the check below passes only if the thread ran and was refused.
  bool other = true;
  std::thread([&] { other = canvas.TryLock(); }).join();
  EXPECT_FALSE(other);
  EXPECT_EQ(canvas.GetLockCount(), 2);

  // A copy made while the canvas is locked holds it as its forker did: it locks it again, its font
  // makes its handle under the lock, and letting go twice frees it for the copy's other threads.
  pid_t child = fork();
  if (child == 0) {
    if (!canvas.TryLock()) _exit(2);
    bool fontMade = canvas.GetFont()->GetHandle() != nullptr;
    // Three calls: one for the TryLock above and two for the locks inherited from the forking
    // thread.
    canvas.Unlock();
    canvas.Unlock();
    canvas.Unlock();
    bool freed = false;
    std::thread([&] {
      freed = canvas.TryLock();
      if (freed) canvas.Unlock();
    }).join();
    // Leaves with _exit so that the child does not run the test program's exit handlers. Status 2
    // means the lock was refused, 1 that the font or the other thread failed.
    _exit(fontMade && freed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The child released its own copy of the lock, so the parent still holds both of its locks.
  canvas.Unlock();
  canvas.Unlock();
  std::thread([&] {
    other = canvas.TryLock();
    if (other) canvas.Unlock();
  }).join();
  EXPECT_TRUE(other);
}

// Order matters for callers: a colour set after bsClear makes the brush solid again, so the style
// has to be set last.
TEST(Canvas, ClearBrushBecomesSolidWhenGivenAColour) {
  TBrush brush;
  brush.SetStyle(bsClear);
  brush.SetColor(clRed);
  EXPECT_EQ(brush.GetStyle(), bsSolid);
}

TEST(Colors, SystemColoursResolveThroughTheScheme) {
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clWindowText), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ColorToRGB(clHighlight), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
  EXPECT_EQ(ColorToRGB(clNone), 0x1FFFFFFFu);
  EXPECT_EQ(ColorToRGB(clDefault), 0x20000000u);
  // The top byte 0xFF marks a system colour and the low byte is its index, 0x0F for COLOR_BTNFACE.
  EXPECT_EQ(clBtnFace, TColor(0xFF00000F));
  EXPECT_EQ(clGreen, 0x008000);

  int index = COLOR_BTNFACE;
  COLORREF old = GetSysColor(COLOR_BTNFACE), changed = RGB(1, 2, 3);
  SetSysColors(1, &index, &changed);
  // The scheme is looked up at each call, so a change shows at once.
  EXPECT_EQ(ColorToRGB(clBtnFace), changed);
  // Puts the colour back for the tests that follow. The check above is an EXPECT, which does not
  // return, so this runs even when it fails.
  SetSysColors(1, &index, &old);
}

TEST(Colors, NamesAndNumbers) {
  EXPECT_EQ(ColorToString(clBtnFace), u"clBtnFace");
  EXPECT_EQ(ColorToString(0x123456), u"$00123456");
  EXPECT_EQ(StringToColor(u"clnone"), clNone);
  // The digits run blue, green, red, so the middle byte is green. Names are matched without regard
  // to case.
  EXPECT_EQ(StringToColor(u"$00FF00"), clLime);
  EXPECT_THROW(StringToColor(u"clNothing"), EConvertError);
}

TEST(Font, HandleFollowsTheDataAndAdoptsAGivenFont) {
  TFont font;
  EXPECT_EQ(font.GetName(), u"Tahoma");
  EXPECT_EQ(font.GetSize(), 8);
  // The height is the size in pixels at 96 to the inch, negated: 8 * 96 / 72 = 10.67, rounded to
  // 11. Size 12 gives exactly 16.
  EXPECT_EQ(font.GetHeight(), -11);
  font.SetSize(12);
  font.SetStyle({fsBold, fsItalic});
  LOGFONTW lf{};
  ASSERT_EQ(GetObjectW(font.GetHandle(), sizeof lf, &lf), int(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_EQ(String(lf.lfFaceName), u"Tahoma");

  lf.lfHeight = -20;
  lf.lfUnderline = 1;
  HFONT made = CreateFontIndirectW(&lf);
  font.SetHandle(made);
  EXPECT_EQ(font.GetHandle(), made);
  // The height and styles are read back from the given font, replacing what was set before.
  EXPECT_EQ(font.GetHeight(), -20);
  EXPECT_EQ(font.GetStyle(), (TFontStyles{fsBold, fsItalic, fsUnderline}));

  int changes = 0;
  font.OnChange = [&](TObject*) { ++changes; };
  TFont other;
  other.SetColor(clRed);
  font.Assign(&other);
  // Assign changes the colour, height and style together but tells of it once.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(font.GetColor(), clRed);
  EXPECT_EQ(font.GetHeight(), -11);
}

TEST(Font, PublishesItsProperties) {
  TFont font;
  SetOrdProp(&font, u"Size", 10);
  // Setting the property by name goes through the same conversion: 10 * 96 / 72 = 13.33, so -13.
  EXPECT_EQ(font.GetHeight(), -13);
  SetStrProp(&font, u"Name", u"Segoe UI");
  EXPECT_EQ(font.GetName(), u"Segoe UI");
  SetSetProp(&font, u"Style", u"[fsBold]");
  EXPECT_EQ(font.GetStyle(), TFontStyles{fsBold});
  EXPECT_EQ(GetOrdProp(&font, u"Color"), clWindowText);
}

} // namespace
