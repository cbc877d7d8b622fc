/*
 * Runs cross-fades as a list of elements advanced by one shared timer. Fade asks the object for
 * its two pictures and options, and FadeEx either turns a running element round or creates a new
 * one. An element copies the pixels of both pictures, blends them into a work image for its
 * current stage and tells the object to repaint; the object then paints that image through
 * DrawFadeImage. Adding and removing elements both go through ValidateQueue, which enforces the
 * limit and switches the timer. Repaints can re-enter the fader, so an element leaves the list
 * before its final repaint.
 */
#include "foundation/qxFading.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winuser.h"

namespace {

TqxFader* fader = nullptr;

// Milliseconds. It is also the divisor that turns a frame delay into timer ticks, so 20 ms becomes
// two ticks and 15 ms becomes one.
constexpr int timer_interval = 10;

void initialize() { fader = NewObject<TqxFader>(); }

// The pointer is cleared before the fader is freed, so code that asks for the fader while its
// elements are being destroyed gets null instead of a half-destroyed object.
void finalize() {
  TqxFader* instance = fader;
  fader = nullptr;
  FreeAndNil(instance);
}

bool same_size(TBitmap* A, TBitmap* B) {
  return A->GetWidth() == B->GetWidth() && A->GetHeight() == B->GetHeight();
}

} // namespace

TqxFader* qxFaderInstance() { return fader; }

// --- TqxFadingOptions ---------------------------------------------------------------------------

KX_CLASS_INFO(TqxFadingOptions) {
  C.Property(u"FadeInFrameCount", &TqxFadingOptions::GetFadeInFrameCount,
             &TqxFadingOptions::SetFadeInFrameCount)
      .Default(4);
  C.Property(u"FadeInFrameDelay", &TqxFadingOptions::GetFadeInFrameDelay,
             &TqxFadingOptions::SetFadeInFrameDelay)
      .Default(15);
  C.Property(u"FadeOutFrameCount", &TqxFadingOptions::GetFadeOutFrameCount,
             &TqxFadingOptions::SetFadeOutFrameCount)
      .Default(12);
  C.Property(u"FadeOutFrameDelay", &TqxFadingOptions::GetFadeOutFrameDelay,
             &TqxFadingOptions::SetFadeOutFrameDelay)
      .Default(20);
}

void TqxFadingOptions::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxFadingOptions*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  SetFadeInFrameCount(source->FFadeInFrameCount);
  SetFadeInFrameDelay(source->FFadeInFrameDelay);
  SetFadeOutFrameCount(source->FFadeOutFrameCount);
  SetFadeOutFrameDelay(source->FFadeOutFrameDelay);
}

// 0 is allowed and turns this direction off, because FadeEx starts nothing for a frame count of 0.
void TqxFadingOptions::SetFadeInFrameCount(int AValue) { FFadeInFrameCount = std::clamp(AValue, 0, 32); }

void TqxFadingOptions::SetFadeInFrameDelay(int AValue) { FFadeInFrameDelay = std::clamp(AValue, 10, 300); }

void TqxFadingOptions::SetFadeOutFrameCount(int AValue) { FFadeOutFrameCount = std::clamp(AValue, 0, 32); }

void TqxFadingOptions::SetFadeOutFrameDelay(int AValue) { FFadeOutFrameDelay = std::clamp(AValue, 10, 300); }

// --- TqxFadingElement ---------------------------------------------------------------------------

KX_CLASS_INFO(TqxFadingElement) {}

// Taking over the fader's current tick number keeps DoTimer from advancing an element that is
// created during its walk.
TqxFadingElement::TqxFadingElement(TqxFader* AOwner, TObject* AElement)
    : FElement(AElement), FFadingObject(Supports<IqxFadingObject>(AElement)), FOwner(AOwner),
      FTick(AOwner->FTick) {
  FOwner->AddElement(this);
}

TqxFadingElement::~TqxFadingElement() {
  // Deleted directly, not through SetWorkImage, because that would call RepaintFadingImage on an
  // object that may be going away.
  delete FWorkImage;
  FWorkImage = nullptr;
  FOwner->RemoveElement(this);
}

bool TqxFadingElement::DrawImage(HDC DC, const TRect& R) {
  if (!FWorkImage) return false;
  FWorkImage->StretchDraw(DC, R, 255);
  return true;
}

// Out of the list before the object repaints: a repaint that ends the object's fade (or frees the
// object, which ends it) finds no element to delete a second time.
void TqxFadingElement::Finalize() {
  FOwner->RemoveElement(this);
  SetWorkImage(nullptr);
  delete this;
}

// Takes ownership of AValue. The new image is in place before the repaint, so a DrawImage made
// during it shows the new frame, and the old one is freed last. The old pointer is kept in a local
// because the repaint may free this element.
void TqxFadingElement::SetWorkImage(TqxGPImage* AValue) {
  if (AValue == FWorkImage) return;
  TqxGPImage* previous = FWorkImage;
  FWorkImage = AValue;
  if (FFadingObject) FFadingObject->RepaintFadingImage();
  delete previous;
}

// The whole ticks in the delay give FDelayCount: 35 ms gives 3, while 5 ms gives 0 and is raised
// to 1, which also keeps the modulo in Tick from dividing by zero.
void TqxFadingElement::SetFrameSettings(int AFrameCount, int AFrameDelay) {
  FAnimationFrameCount = std::clamp(AFrameCount, 1, 32);
  FAnimationFrameDelay = std::clamp(AFrameDelay, 1, 300);
  FDelayCount = FAnimationFrameDelay / timer_interval;
  if (FDelayCount < 2) FDelayCount = 1;
  FDelayIndex = 0;
}

void TqxFadingElement::SetImages(TBitmap* AImage1, TBitmap* AImage2) {
  qxReadBitmapPixels(AImage1, FImage1Colors, true);
  qxReadBitmapPixels(AImage2, FImage2Colors, true);
  FImageSize = {AImage1->GetWidth(), AImage1->GetHeight()};
  CalculateImage();
}

// Both pixel arrays must have the same length, which FadeEx ensures by comparing the sizes. With 4
// frames from stage 0 the weights of the second picture are 0, 64, 128, 191 and 255.
void TqxFadingElement::CalculateImage() {
  // From the start stage on, the blend runs from the first picture to the second.
  const int span = FAnimationFrameCount - FStartStage;
  // A span of 0 arises when a fade is turned round before its first step; the target picture is
  // then shown at once.
  const int weight = span <= 0 ? 255 : MulDiv(FStage - FStartStage, 255, span);
  const float x = weight / 255.0f;
  TRGBColors colors(FImage1Colors.size());
  bool alpha = false;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    DWORD a = FImage1Colors[i], b = FImage2Colors[i], mixed = 0;
    // Blends the four bytes one by one, alpha like the colours: 100 and 200 at weight 64 give 125.
    // The result lies between the two inputs, so it cannot spill into the next byte.
    for (int shift = 0; shift < 32; shift += 8) {
      float v = ((a >> shift) & 0xFF) * (1 - x) + ((b >> shift) & 0xFF) * x;
      mixed |= static_cast<DWORD>(std::lround(v)) << shift;
    }
    colors[i] = mixed;
    alpha = alpha || (mixed >> 24) != 0;
  }
  SetWorkImage(new TqxGPImage(FImageSize.cx, FImageSize.cy, colors, alpha));
}

// The last stage stays up for one full delay before the element finalizes: 4 frames of one tick
// take five ticks. After CalculateImage or Finalize no member may be touched, since the element
// may be gone.
bool TqxFadingElement::Tick() {
  FDelayIndex = (FDelayIndex + 1) % FDelayCount;
  if (FDelayIndex != 0) return true;
  if (FStage < FAnimationFrameCount) {
    ++FStage;
    CalculateImage();
    return true;
  }
  Finalize();
  return false;
}

// --- TqxFadingList ------------------------------------------------------------------------------

KX_CLASS_INFO(TqxFadingList) {}

void TqxFadingList::Clear() {
  // Each element takes itself out of the list as it goes.
  while (GetCount() > 0) delete GetItem(GetCount() - 1);
  inherited::Clear();
}

// --- TqxFader -----------------------------------------------------------------------------------

KX_CLASS_INFO(TqxFader) {}

TqxFader::TqxFader() : FList(new TqxFadingList()), FTimer(new TTimer(nullptr)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(timer_interval);
  FTimer->SetOnTimer(TNotifyEvent(this, &TqxFader::DoTimer));
}

// Clear comes first because each element's destructor calls RemoveElement, which uses both the
// list and the timer.
TqxFader::~TqxFader() {
  Clear();
  delete FTimer;
  delete FList;
}

bool TqxFader::Active() {
  if (FState != fasDefault) return FState == fasEnabled;
  BOOL animation = FALSE;
  SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &animation, 0);
  return animation != FALSE;
}

// Active is tested first, so the drawing library is not loaded while fading is switched off.
bool TqxFader::IsReady() {
  if (!Active() || !qxGdiPlusAvailable(false)) return false;
  TkxScreenCanvas* screen = kxSharedScreenCanvas();
  if (!screen) return false;
  HDC dc = screen->GetHandle();
  int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  screen->Dormant();
  return bits > 16;
}

bool TqxFader::CanFade(TObject* AObject) {
  IqxFadingObject* object = nullptr;
  return IsReady() && Supports(AObject, object) && object->IsFadingAllowed();
}

void TqxFader::Fade(TObject* AObject, TqxFadingState AState) {
  if (!CanFade(AObject)) return;
  TBitmap *image1 = nullptr, *image2 = nullptr;
  Supports<IqxFadingObject>(AObject)->ProvideFadingImages(image1, image2);
  TqxFadingOptions options;
  IqxFadingOptionsProvider* provider = nullptr;
  if (Supports(AObject, provider))
    if (TqxFadingOptions* own = provider->GetFadingOptions()) options.Assign(own);
  if (AState == fsFadeIn)
    FadeEx(AObject, image1, image2, options.GetFadeInFrameCount(), options.GetFadeInFrameDelay());
  else
    FadeEx(AObject, image2, image1, options.GetFadeOutFrameCount(), options.GetFadeOutFrameDelay());
}

void TqxFader::FadeEx(TObject* AObject, TBitmap* AImage1, TBitmap* AImage2, int AAnimationFrameCount,
                      int AAnimationFrameDelay) {
  // Taken over before the checks, so every early return frees the bitmaps too.
  std::unique_ptr<TBitmap> image1(AImage1), image2(AImage2);
  if (!CanFade(AObject) || !image1 || !image2 || !same_size(AImage1, AImage2) || AImage1->GetEmpty() ||
      AImage2->GetEmpty() || AAnimationFrameCount <= 0)
    return;
  TqxFadingElement* element = nullptr;
  if (Find(AObject, element)) {
    if (element->FImageSize == TSize{AImage1->GetWidth(), AImage1->GetHeight()}) {
      // Fading the other way: on from the picture on screen, for the share of frames left.
      if (element->FWorkImage) image1.reset(element->FWorkImage->GetAsBitmap());
      // Read before SetFrameSettings replaces the frame count. A fade-in stopped at stage 1 of 4
      // has progress 0.25; turned into a 12-frame fade-out it starts at stage 9 and has 3 frames
      // left.
      double progress = double(element->FStage) / element->FAnimationFrameCount;
      element->SetFrameSettings(AAnimationFrameCount, AAnimationFrameDelay);
      element->FStage = element->FStartStage =
          static_cast<int>(Round((1 - progress) * element->FAnimationFrameCount));
    }
  } else {
    element = new TqxFadingElement(this, AObject);
    // A limit of 0 finalizes the new element at once.
    if (!Find(AObject, element)) return;
    element->SetFrameSettings(AAnimationFrameCount, AAnimationFrameDelay);
  }
  element->SetImages(image1.get(), image2.get());
}

bool TqxFader::Find(TObject* AObject, TqxFadingElement*& AFadingElement) {
  for (int i = 0; i < FList->GetCount(); ++i)
    if (FList->GetItem(i)->FElement == AObject) {
      AFadingElement = FList->GetItem(i);
      return true;
    }
  AFadingElement = nullptr;
  return false;
}

bool TqxFader::Contains(TObject* AObject) {
  TqxFadingElement* element;
  return Find(AObject, element);
}

bool TqxFader::DrawFadeImage(TObject* AObject, HDC DC, const TRect& R) {
  TqxFadingElement* element;
  return Find(AObject, element) && element->DrawImage(DC, R);
}

// A destroyed object must not be told to repaint, so its element is deleted; Finalize would call
// RepaintFadingImage.
void TqxFader::Remove(TObject* AObject, bool ADestroying) {
  TqxFadingElement* element;
  if (!Find(AObject, element)) return;
  if (ADestroying)
    delete element;
  else
    element->Finalize();
}

void TqxFader::Clear() { FList->Clear(); }

void TqxFader::SetMaxAnimationCount(int AValue) {
  AValue = std::clamp(AValue, 0, 20);
  if (AValue == FMaxAnimationCount) return;
  FMaxAnimationCount = AValue;
  ValidateQueue();
}

void TqxFader::AddElement(TqxFadingElement* AElement) {
  FList->Add(AElement);
  ValidateQueue();
}

void TqxFader::RemoveElement(TqxFadingElement* AElement) {
  FList->Remove(AElement);
  ValidateQueue();
}

// Index 0 is the oldest element because new ones are appended. Finalize takes the element off the
// list and so re-enters this method; the nested call works on the shortened list, and the loop
// here rechecks the count.
void TqxFader::ValidateQueue() {
  while (FList->GetCount() > FMaxAnimationCount) FList->GetItem(0)->Finalize();
  FTimer->SetEnabled(FList->GetCount() > 0);
}

// Each element advances once a tick, the last first. An object told to repaint may end other
// fades or start new ones meanwhile: the elements behind a removed one move down the list, so the
// walk steps over those it advanced already, and the new ones wait for the next tick.
void TqxFader::DoTimer(TObject*) {
  const unsigned tick = ++FTick;
  // With elements 0 to 4, if 3 finalizes and its repaint ends 0, the list holds 1, 2 and 4 and the
  // walk goes on at index 2. That is element 4, which its tick number marks as done.
  for (int i = FList->GetCount() - 1; i >= 0; i = std::min(i, FList->GetCount()) - 1) {
    TqxFadingElement* element = FList->GetItem(i);
    if (element->FTick == tick) continue;
    element->FTick = tick;
    element->Tick();
  }
}

// --- TqxFadingObjectHelper ----------------------------------------------------------------------

KX_CLASS_INFO(TqxFadingObjectHelper) {}

TqxFadingObjectHelper::~TqxFadingObjectHelper() {
  if (fader) fader->Remove(this, true);
}

bool TqxFadingObjectHelper::IsEmpty() { return !fader || !fader->Contains(this); }

bool TqxFadingObjectHelper::DrawImage(HDC DC, const TRect& R) {
  return fader && fader->DrawFadeImage(this, DC, R);
}

const TqxUnit qxFadingUnit = {u"qxFading", &initialize, &finalize};
