#include "bars/qxBarAnimationThread.h"

#include "bars/qxBarSubMenuControl.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarAnimationThread) {}

TqxBarAnimationThread::TqxBarAnimationThread(const TqxBarAnimationInfo& AAnimationInfo)
    : TThread(true), FAnimationInfo(AAnimationInfo) {
  SetFreeOnTerminate(true);
  TqxBarSubMenuControl* menu = FAnimationInfo.AnimationMenu;
  FWindow = menu->GetHandle();
  FLightPalette = menu->GetLightPalette();
  HDC windowDC = GetDC(FWindow);
  FCompatibleDC = CreateCompatibleDC(windowDC);
  HBITMAP bitmap =
      CreateCompatibleBitmap(windowDC, FAnimationInfo.RealClientWidth, FAnimationInfo.RealClientHeight);
  ReleaseDC(FWindow, windowDC);
  FPrevGDIObject = SelectObject(FCompatibleDC, bitmap);
  menu->PaintWindow(FCompatibleDC);
  FNeedFinishAnimation = true;
  FAnimationWindowLink = kxNewObjectLink(menu);
}

TqxBarAnimationThread::~TqxBarAnimationThread() {
  // The worker must be gone before its DC is.
  if (!GetSuspended() && !GetFinished()) {
    Terminate();
    WaitFor();
  }
  kxNilObjectLinks(this);
  kxFreeObjectLink(FAnimationWindowLink);
  if (FCompatibleDC != nullptr) {
    HGDIOBJ bitmap = SelectObject(FCompatibleDC, FPrevGDIObject);
    DeleteObject(bitmap);
    DeleteDC(FCompatibleDC);
  }
}

void TqxBarAnimationThread::InitFrames(TqxBarAnimationInfo& AInfo) {
  if (AInfo.AnimationType == maSlide) {
    AInfo.FirstValue = 0;
    AInfo.OldClientRect = TRect(0, 0, AInfo.RealClientWidth, 0);
    AInfo.Delta = AInfo.RealClientHeight;
    AInfo.Step = 17;
    return;
  }
  // Unfolding grows both extents by the same step until the smaller one is reached.
  AInfo.FirstValue = AInfo.RealClientHeight - AInfo.RealClientWidth;
  if (AInfo.FirstValue > 0) {
    AInfo.OldClientRect = TRect(0, 0, 0, AInfo.FirstValue);
    AInfo.Delta = AInfo.RealClientWidth;
  } else {
    AInfo.OldClientRect = TRect(0, 0, -AInfo.FirstValue, 0);
    AInfo.Delta = AInfo.RealClientHeight;
  }
  AInfo.Step = 8;
}

TSize TqxBarAnimationThread::FrameClientSize(const TqxBarAnimationInfo& AInfo, int AIndex) {
  const int grown = AInfo.Step * AIndex;
  if (AInfo.FirstValue < 0) return TSize(-AInfo.FirstValue + grown, grown);
  // A slide keeps the whole width from the first frame on.
  const int width = AInfo.AnimationType == maSlide ? AInfo.RealClientWidth : grown;
  return TSize(width, AInfo.FirstValue + grown);
}

void TqxBarAnimationThread::Execute() { Animate(); }

void TqxBarAnimationThread::Animate() {
  const int count = FrameCount(FAnimationInfo);
  for (int i = 1; i <= count && !GetTerminated(); ++i) {
    const DWORD tick = GetTickCount();
    AnimationStep(i);
    // Paced by the system tick: one frame per tick at most.
    Sleep(1);
    while (GetTickCount() == tick && !GetTerminated()) {
    }
  }
}

void TqxBarAnimationThread::AnimationStep(int AIndex) {
  const TqxBarAnimationInfo& info = FAnimationInfo;
  const TSize size = FrameClientSize(info, AIndex);
  const int W = size.cx, H = size.cy;
  const int X = info.LeftDirection ? info.RealLeft + info.RealClientWidth - W : info.RealLeft;
  const int Y = info.TopDirection ? info.RealTop + info.RealClientHeight - H : info.RealTop;
  SetWindowPos(FWindow, nullptr, X, Y, info.BorderWidth + W, info.BorderHeight + H,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
  HDC dc = GetDC(FWindow);
  if (dc == nullptr) return;
  if (FLightPalette != nullptr) {
    SelectPalette(dc, FLightPalette, FALSE);
    RealizePalette(dc);
  }
  // The frame's own size is the client's: the window has just been given it.
  const int CW = W, CH = H;
  const TRect O = info.OldClientRect;
  if (info.TopDirection) {
    // The screen kept the last frame where it was: at the bottom of the grown window, and at its
    // right when the window grows to the left as well.
    const TRect A(0, 0, W, H);
    TRect O1 = O;
    O1.Offset(info.LeftDirection ? CW - O.Right : 0, H - O.Bottom);
    BitBlt(dc, O.Left, O.Top, O.Width(), O.Height(), dc, O1.Left, O1.Top, SRCCOPY);
    BitBlt(dc, 0, O.Bottom, CW, CH - O.Bottom, FCompatibleDC, A.Left, A.Top + O.Bottom, SRCCOPY);
    BitBlt(dc, O.Right, O.Top, CW - O.Right, O.Bottom - O.Top, FCompatibleDC, A.Left + O.Right, A.Top, SRCCOPY);
  } else if (info.LeftDirection) {
    const TRect A(info.RealClientWidth - CW, info.RealClientHeight - CH, info.RealClientWidth,
                  info.RealClientHeight);
    TRect O1 = O;
    O1.Offset(CW - O.Right, 0);
    TRect O2 = O1;
    O2.Offset(0, CH - O1.Bottom);
    BitBlt(dc, O2.Left, O2.Top, O2.Width(), O2.Height(), dc, O1.Left, O1.Top, SRCCOPY);
    BitBlt(dc, 0, 0, CW, O2.Top, FCompatibleDC, A.Left, A.Top, SRCCOPY);
    BitBlt(dc, 0, O2.Top, O2.Left, CH - O2.Top, FCompatibleDC, A.Left, A.Top + O2.Top, SRCCOPY);
  } else {
    const TRect A(0, info.RealClientHeight - CH, CW, info.RealClientHeight);
    TRect O1 = O;
    O1.Offset(0, CH - O.Bottom);
    BitBlt(dc, O1.Left, O1.Top, O1.Width(), O1.Height(), dc, O.Left, O.Top, SRCCOPY);
    BitBlt(dc, 0, 0, CW, O1.Top, FCompatibleDC, A.Left, A.Top, SRCCOPY);
    BitBlt(dc, O1.Right, O1.Top, CW - O1.Right, CH - O1.Top, FCompatibleDC, A.Left + O1.Right, A.Top + O1.Top,
           SRCCOPY);
  }
  FAnimationInfo.OldClientRect = TRect(0, 0, CW, CH);
  if (FLightPalette != nullptr) SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  UpdateColors(dc);
  ReleaseDC(FWindow, dc);
}

void TqxBarAnimationThread::DoTerminate() {
  // One hand-back serves both: the menu forgets the thread, then takes its final placement. Both
  // read what the user-interface thread may change while stopping the thread, so both run there.
  Synchronize(TThreadMethod([this] {
    if (GetOnTerminate()) GetOnTerminate()(this);
    if (FNeedFinishAnimation) FinishAnimation();
  }));
  std::lock_guard<std::mutex> guard(FFreeLock);
  FFreesItself = GetFreeOnTerminate();
}

void TqxBarAnimationThread::FinishAnimation() {
  if (FAnimationWindowLink == nullptr || FAnimationWindowLink->Ref == nullptr) return;
  TqxBarSubMenuControl* menu = FAnimationInfo.AnimationMenu;
  if (menu->IsDestroying() || !menu->HandleAllocated()) return;
  const TqxBarAnimationInfo& info = FAnimationInfo;
  menu->SetShowAnimation(false);
  SetWindowPos(menu->GetHandle(), nullptr, info.RealLeft, info.RealTop, info.BorderWidth + info.RealClientWidth,
               info.BorderHeight + info.RealClientHeight,
               SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
  menu->Repaint();
}

void TqxBarAnimationThread::TerminateAnimation(bool ANeedFinish) {
  {
    std::lock_guard<std::mutex> guard(FFreeLock);
    FNeedFinishAnimation = ANeedFinish;
    // Past its hand-back already: it frees itself.
    if (FFreesItself) return;
    SetFreeOnTerminate(false);
  }
  Terminate();
  WaitFor();
  Free();
}
