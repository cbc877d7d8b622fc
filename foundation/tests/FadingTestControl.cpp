/*
 * Fades between two control-sized pictures, black and 0xFF4080C0, as the mouse enters and leaves
 * the control. WndProc starts the fades on the helper, which supplies the pictures. Each repaint
 * the fader asks of the helper invalidates the control and then raises OnFadingFrame.
 */
#include "FadingTestControl.h"

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxCoreRoutines.h"

class TFadingTestControl::THelper : public TqxFadingObjectHelper {
public:
  explicit THelper(TFadingTestControl* AControl) : FControl(AControl) {}
  bool IsFadingAllowed() override { return true; }
  void RepaintFadingImage() override {
    FControl->Invalidate();
    InvokeEvent(FControl->OnFadingFrame, FControl);
  }
  void ProvideFadingImages(TBitmap*& AImage1, TBitmap*& AImage2) override {
    AImage1 = picture(0xFF000000);
    AImage2 = picture(0xFF4080C0);
  }

private:
  // Both pictures take the control's current size, so they match each other as a fade requires.
  TBitmap* picture(DWORD APixel) {
    auto* bitmap = new TBitmap();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(FControl->GetWidth(), FControl->GetHeight());
    qxWriteBitmapPixels(bitmap, TRGBColors(std::size_t(FControl->GetWidth()) * FControl->GetHeight(), APixel),
                        true);
    return bitmap;
  }
  TFadingTestControl* FControl;
};

KX_CLASS_INFO(TFadingTestControl) {
  C.Property(u"OnFadingFrame", &TFadingTestControl::OnFadingFrame, &TFadingTestControl::OnFadingFrame);
}

TFadingTestControl::TFadingTestControl(TComponent* AOwner) : TCustomControl(AOwner), FHelper(new THelper(this)) {}

TFadingTestControl::~TFadingTestControl() { delete FHelper; }

// While the fader still holds an element, a missing work image marks the end; once it holds none,
// the helper itself must be empty.
bool TFadingTestControl::FadeEnded() {
  TqxFadingElement* element = nullptr;
  return qxFaderInstance()->Find(FHelper, element) ? !element->GetWorkImage() : FHelper->IsEmpty();
}

void TFadingTestControl::WndProc(TMessage& AMessage) {
  // A handler of the notice may free the control.
  ::detail::component_watch self(this);
  TCustomControl::WndProc(AMessage);
  // FHelper is deleted with the control, so the lines below must not run then.
  if (!self.alive()) return;
  if (AMessage.Msg == CM_MOUSEENTER && AMessage.LParam == 0) qxFaderInstance()->FadeIn(FHelper);
  if (AMessage.Msg == CM_MOUSELEAVE && AMessage.LParam == 0) qxFaderInstance()->FadeOut(FHelper);
}
