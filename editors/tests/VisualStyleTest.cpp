// Library controls under a visual style: a push button whose themed face leaves its corners free
// shows its parent there.

#include <gtest/gtest.h>

#include <cstdint>

#include "editors/kxButtons.h"
#include "editors/kxComboBox.h"
#include "editors/kxGroupBox.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/display.h"
#include "platform/win/modules.h"

namespace {

// A visual style whose parts are rounded: every part is drawn as a face 2 pixels inside its
// rectangle and reports that it lets the background show through.
struct FakeRoundTheme {
  static constexpr COLORREF kFace = RGB(0x20, 0x40, 0xC0);
  static HTHEME OpenThemeData(HWND, LPCWSTR) { return HandleFromNumber<HTHEME>(0x500); }
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  static BOOL IsThemeActive() { return TRUE; }
  static inline BOOL Transparent = TRUE;
  static BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) { return Transparent; }
  static HRESULT DrawThemeBackground(HTHEME, HDC ADC, int, int, const RECT* ARect, const RECT*) {
    RECT face = *ARect;
    InflateRect(&face, -2, -2);
    HBRUSH brush = CreateSolidBrush(kFace);
    FillRect(ADC, &face, brush);
    DeleteObject(brush);
    return S_OK;
  }
  static HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* ABounds, RECT* AContent) {
    *AContent = RECT{ABounds->left + 3, ABounds->top + 3, ABounds->right - 3, ABounds->bottom - 3};
    return S_OK;
  }
  static HRESULT GetThemeColor(HTHEME, int, int, int, COLORREF*) { return E_FAIL; }
  static HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
};

class VisualStyleTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    using kx::win::RegisterModuleExport;
    RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &FakeRoundTheme::OpenThemeData);
    RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &FakeRoundTheme::CloseThemeData);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &FakeRoundTheme::IsThemeActive);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeBackgroundPartiallyTransparent",
                         &FakeRoundTheme::IsThemeBackgroundPartiallyTransparent);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeBackground", &FakeRoundTheme::DrawThemeBackground);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundContentRect",
                         &FakeRoundTheme::GetThemeBackgroundContentRect);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeColor", &FakeRoundTheme::GetThemeColor);
    RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &FakeRoundTheme::GetCurrentThemeName);
    EditorsOnScreenTest::SetUp();
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 400, 300);
    Form->SetColor(clLime);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FakeRoundTheme::Transparent = TRUE;
    EditorsOnScreenTest::TearDown();
    kx::win::UnregisterModule(u"UxTheme.dll");
  }
  // The form's pixel at a point of its client area (0xRRGGBB).
  std::uint32_t FormPixel(int X, int Y) {
    auto shot = kx::win::CaptureWindow(Form->GetHandle(), true);
    return shot ? shot->Pixel(X, Y) & 0xFFFFFF : 0;
  }

  TForm* Form = nullptr;
};

TEST_F(VisualStyleTest, ATransparentThemedButtonShowsItsParentInItsCorners) {
  auto* button = NewObject<TkxButton>(Form);
  button->SetParent(Form);
  button->SetBounds(10, 10, 100, 30);
  button->GetLookAndFeel()->SetNativeStyle(true);
  button->Repaint();
  Pump();
  EXPECT_EQ(FormPixel(10, 10), 0x00FF00u) << "the corner shows the form";
  EXPECT_EQ(FormPixel(108, 38), 0x00FF00u);
  EXPECT_EQ(FormPixel(14, 14), 0x2040C0u) << "the themed face";
}

// Under a group box frame whose themed part lets the background through the parent shows; under
// an opaque one the box's own colour.
TEST_F(VisualStyleTest, AThemedGroupBoxShowsItsParentOnlyUnderATransparentPart) {
  for (BOOL transparent : {TRUE, FALSE}) {
    SCOPED_TRACE(transparent);
    FakeRoundTheme::Transparent = transparent;
    auto* box = NewObject<TkxGroupBox>(Form);
    box->SetParent(Form);
    box->SetBounds(10, 10, 150, 100);
    box->SetCaption(u"Audio");
    box->GetStyle()->SetColor(clYellow);
    box->GetLookAndFeel()->SetNativeStyle(true);
    box->Repaint();
    Pump();
    EXPECT_EQ(FormPixel(10, 108), transparent ? 0x00FF00u : 0xFFFF00u) << "a corner outside the themed face";
    EXPECT_EQ(FormPixel(80, 60), 0x2040C0u) << "the themed face";
    box->Free();
  }
}

// The themed frame starts half the caption font's height down, also when the application draws
// the caption itself.
TEST_F(VisualStyleTest, AThemedGroupBoxFrameLiesHalfTheCaptionFontDown) {
  for (bool drawnByHandler : {false, true}) {
    SCOPED_TRACE(drawnByHandler);
    auto* box = NewObject<TkxGroupBox>(Form);
    box->SetParent(Form);
    box->SetBounds(10, 10, 150, 100);
    box->SetCaption(u"Audio");
    box->GetStyle()->GetFont()->SetSize(20);
    if (drawnByHandler)
      box->SetOnCustomDrawCaption([](TObject*, TkxCanvas*, const TRect&, TkxCustomLookAndFeelPainter*,
                                     bool& ADone) { ADone = true; });
    box->GetLookAndFeel()->SetNativeStyle(true);
    box->Repaint();
    Pump();
    const int faceTop = 10 + kxFontTextHeight(box->GetCaptionFont()) / 2 + 2;
    ASSERT_GT(faceTop, 20);
    EXPECT_EQ(FormPixel(150, faceTop), 0x2040C0u) << "the face's first row";
    EXPECT_NE(FormPixel(150, faceTop - 1), 0x2040C0u);
    box->Free();
  }
}

// A themed combo frame's inner line stays clear of the editable field: the inner edit is clipped
// one pixel short of the client area on the right and at the bottom.
TEST_F(VisualStyleTest, AThemedComboBoxClipsItsFieldClearOfTheFramesInnerLine) {
  for (bool native : {false, true}) {
    SCOPED_TRACE(native);
    auto* combo = NewObject<TkxComboBox>(Form);
    combo->SetParent(Form);
    combo->SetBounds(10, 10, 150, 24);
    combo->GetStyle()->GetLookAndFeel()->SetNativeStyle(native);
    combo->Repaint();
    Pump();
    TWinControl* field = combo->GetInnerEdit()->GetControl();
    const TRect client = combo->GetViewInfo()->ClientRect;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RECT box{0, 0, field->GetWidth(), field->GetHeight()};
    if (GetWindowRgn(field->GetHandle(), region) != ERROR) GetRgnBox(region, &box);
    DeleteObject(region);
    EXPECT_EQ(field->GetLeft() + box.right, client.Right - (native ? 1 : 0))
        << "the field's visible right edge";
    EXPECT_EQ(field->GetTop() + box.bottom,
              std::min<int>(field->GetTop() + field->GetHeight(), client.Bottom - (native ? 1 : 0)));
    combo->Free();
  }
}

} // namespace
