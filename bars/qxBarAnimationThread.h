#pragma once
// The unfolding and sliding opening of a menu window: the bars' one worker thread. The menu's
// complete image is painted once, on the user-interface thread, into a memory bitmap; each frame
// then grows the window and shows a little more of that image. The final placement goes back to
// the user-interface thread.

#include <mutex>

#include "bars/qxBarManager.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/Thread.h"
#include "platform/gdi/wingdi.h"

class TqxBarSubMenuControl;

// Everything a frame needs, taken from the menu before the thread starts: the worker reads
// nothing of the menu itself, whose position and size belong to the user-interface thread.
struct TqxBarAnimationInfo {
  TqxBarSubMenuControl* AnimationMenu = nullptr;
  TqxBarMenuAnimations AnimationType = maNone;
  bool LeftDirection = false; // grows to the left, its right edge fixed
  bool TopDirection = false;  // grows upward, its bottom edge fixed
  int RealLeft = 0;
  int RealTop = 0;
  int RealClientWidth = 0;
  int RealClientHeight = 0;
  int BorderWidth = 0;
  int BorderHeight = 0;
  int FirstValue = 0;
  int Delta = 0;
  int Step = 0;
  TRect OldClientRect; // the client part the previous frame drew
};

class TqxBarAnimationThread : public TThread {
  KX_CLASS(TqxBarAnimationThread, TThread)
  // Made suspended and freeing itself when it ends; paints the menu's image on the calling
  // (user-interface) thread.
  explicit TqxBarAnimationThread(const TqxBarAnimationInfo& AAnimationInfo);
  ~TqxBarAnimationThread() override;

  // Ends the animation from the user-interface thread; with ANeedFinish the menu still jumps to
  // its final placement. A thread that has already decided to free itself is left to do so;
  // otherwise it is waited for and freed here.
  void TerminateAnimation(bool ANeedFinish);

  // FirstValue, Delta, Step and OldClientRect of an unfolding or sliding opening, from the type and
  // the real client size.
  static void InitFrames(TqxBarAnimationInfo& AInfo);
  // The client size of frame AIndex (1-based).
  static TSize FrameClientSize(const TqxBarAnimationInfo& AInfo, int AIndex);
  // The number of frames the animation runs.
  static int FrameCount(const TqxBarAnimationInfo& AInfo) {
    return AInfo.Step > 0 ? AInfo.Delta / AInfo.Step : 0;
  }

protected:
  void Execute() override;
  // The termination notification: the menu's OnTerminate and the final placement, both on the
  // user-interface thread.
  void DoTerminate() override;
  void Animate();
  void AnimationStep(int AIndex);
  void FinishAnimation();

private:
  TqxBarAnimationInfo FAnimationInfo;
  TkxObjectLink* FAnimationWindowLink = nullptr;
  HGDIOBJ FPrevGDIObject = nullptr;
  HDC FCompatibleDC = nullptr;
  // Read and written on the user-interface thread only.
  bool FNeedFinishAnimation = true;
  // Taken while the worker, past its hand-back, decides whether it frees itself and while the
  // user-interface thread stops it, so that exactly one of them frees the thread.
  std::mutex FFreeLock;
  bool FFreesItself = false;
  HWND FWindow = nullptr;
  HPALETTE FLightPalette = nullptr;
};
