#pragma once
// Cross-fading of hot-tracked parts between two pictures of themselves. One process-wide fader
// runs every animation on a single 10 ms timer, keeps at most a bounded number of them alive and
// hands each animated object its current blended frame to paint.

#include <vector>

#include "foundation/qxCoreClasses.h"
#include "foundation/qxGDIPlusClasses.h"
#include "foundation/qxUnits.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Interfaces.h"
#include "platform/framework/Lists.h"

KX_ENUM(TqxFadingState, fsFadeIn, fsFadeOut);
KX_ENUM(TqxFaderAnimationState, fasDefault, fasEnabled, fasDisabled);

class TqxFadingOptions;

class IqxFadingObject {
  KX_INTERFACE(IqxFadingObject, "{E59E51F6-EAEE-4A43-BBFD-9443B7A07507}")
  virtual bool IsFadingAllowed() = 0;
  // The current frame changed.
  virtual void RepaintFadingImage() = 0;
  // Two 32-bit pictures of one size: fading in runs from the first to the second, fading out back.
  // The fader owns them from now on.
  virtual void ProvideFadingImages(TBitmap*& AImage1, TBitmap*& AImage2) = 0;

protected:
  virtual ~IqxFadingObject() = default;
};

class IqxFadingOptionsProvider {
  KX_INTERFACE(IqxFadingOptionsProvider, "{78EF6030-63F1-45F8-9EF9-128EF3574249}")
  // Null for the defaults.
  virtual TqxFadingOptions* GetFadingOptions() = 0;

protected:
  virtual ~IqxFadingOptionsProvider() = default;
};

class TqxFadingOptions : public TPersistent {
  KX_CLASS(TqxFadingOptions, TPersistent)
  TqxFadingOptions() = default;
  void Assign(TPersistent* ASource) override;

  int GetFadeInFrameCount() const { return FFadeInFrameCount; }
  void SetFadeInFrameCount(int AValue);
  int GetFadeInFrameDelay() const { return FFadeInFrameDelay; }
  void SetFadeInFrameDelay(int AValue);
  int GetFadeOutFrameCount() const { return FFadeOutFrameCount; }
  void SetFadeOutFrameCount(int AValue);
  int GetFadeOutFrameDelay() const { return FFadeOutFrameDelay; }
  void SetFadeOutFrameDelay(int AValue);

private:
  int FFadeInFrameCount = 4;
  int FFadeInFrameDelay = 15;
  int FFadeOutFrameCount = 12;
  int FFadeOutFrameDelay = 20;
};

class TqxFader;

// One running animation.
class TqxFadingElement : public TkxIUnknownObject {
  KX_CLASS(TqxFadingElement, TkxIUnknownObject)
  // Adds itself to the fader.
  TqxFadingElement(TqxFader* AOwner, TObject* AElement);
  // Takes itself out of the fader; the object is not told.
  ~TqxFadingElement() override;

  // The current frame stretched into R; false without one.
  bool DrawImage(HDC DC, const TRect& R);
  // Lets the object paint itself normally again, then frees the element.
  void Finalize();
  TqxGPImage* GetWorkImage() const { return FWorkImage; }
  // Tells the object to repaint and frees the previous image.
  void SetWorkImage(TqxGPImage* AValue);

private:
  friend class TqxFader;
  void SetFrameSettings(int AFrameCount, int AFrameDelay);
  void SetImages(TBitmap* AImage1, TBitmap* AImage2);
  void CalculateImage();
  // One timer tick; false when the element finalized itself.
  bool Tick();

  int FAnimationFrameCount = 1;
  int FAnimationFrameDelay = 1;
  int FDelayCount = 1;
  int FDelayIndex = 0;
  TObject* FElement;
  IqxFadingObject* FFadingObject = nullptr;
  TSize FImageSize{0, 0};
  TqxFader* FOwner;
  int FStage = 0;
  // The last timer tick that advanced this element; one added during a tick waits for the next.
  unsigned FTick = 0;
  // The stage the blend starts from: a reversed fade starts from the picture then on screen.
  int FStartStage = 0;
  TqxGPImage* FWorkImage = nullptr;
  TRGBColors FImage1Colors;
  TRGBColors FImage2Colors;
};

// Frees every element before it empties itself.
class TqxFadingList : public TList {
  KX_CLASS(TqxFadingList, TList)
  TqxFadingList() = default;
  void Clear() override;
  TqxFadingElement* GetItem(int AIndex) const { return static_cast<TqxFadingElement*>(Get(AIndex)); }
};

class TqxFader : public TObject {
  KX_CLASS(TqxFader, TObject)
  TqxFader();
  ~TqxFader() override;

  // fasDefault follows the system's menu-animation setting.
  bool Active();
  // Active, the drawing library there, and more than 16 bits per screen pixel.
  bool IsReady();
  void FadeIn(TObject* AObject) { Fade(AObject, fsFadeIn); }
  void FadeOut(TObject* AObject) { Fade(AObject, fsFadeOut); }
  void Fade(TObject* AObject, TqxFadingState AState);
  // Owns both bitmaps and frees them before it returns.
  void FadeEx(TObject* AObject, TBitmap* AImage1, TBitmap* AImage2, int AAnimationFrameCount,
              int AAnimationFrameDelay);
  bool Find(TObject* AObject, TqxFadingElement*& AFadingElement);
  bool Contains(TObject* AObject);
  bool DrawFadeImage(TObject* AObject, HDC DC, const TRect& R);
  // ADestroying frees the element silently; otherwise the object repaints normally at once.
  void Remove(TObject* AObject, bool ADestroying);
  void Clear();

  int GetMaxAnimationCount() const { return FMaxAnimationCount; }
  void SetMaxAnimationCount(int AValue);
  TqxFaderAnimationState GetState() const { return FState; }
  void SetState(TqxFaderAnimationState AValue) { FState = AValue; }
  int GetCount() const { return FList->GetCount(); }
  bool GetTimerEnabled() const { return FTimer->GetEnabled(); }

private:
  friend class TqxFadingElement;
  void AddElement(TqxFadingElement* AElement);
  void RemoveElement(TqxFadingElement* AElement);
  // Finalizes the oldest elements past the limit; the timer runs while any is left.
  void ValidateQueue();
  bool CanFade(TObject* AObject);
  void DoTimer(TObject* ASender);

  TqxFadingList* FList;
  int FMaxAnimationCount = 10;
  TqxFaderAnimationState FState = fasDefault;
  TTimer* FTimer;
  unsigned FTick = 0;
};

// The part of a fading object that is not an item control; descendants supply the pictures.
class TqxFadingObjectHelper : public TkxIUnknownObject, public IqxFadingObject {
  KX_CLASS(TqxFadingObjectHelper, TkxIUnknownObject)
  TqxFadingObjectHelper() = default;
  // No element outlives its object.
  ~TqxFadingObjectHelper() override;

  bool IsFadingAllowed() override { return false; }
  void RepaintFadingImage() override {}
  void ProvideFadingImages(TBitmap*&, TBitmap*&) override {}
  // The fader holds no element for this helper.
  bool IsEmpty();
  bool DrawImage(HDC DC, const TRect& R);
};

// The process-wide fader; null outside the unit's lifetime.
TqxFader* qxFaderInstance();

// Runs after qxGDIPlusClassesUnit and kxGraphicsUnit.
extern const TqxUnit qxFadingUnit;
