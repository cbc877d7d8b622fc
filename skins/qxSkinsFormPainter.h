#pragma once
// Draws a skinned window's frame and background from its non-client geometry: the caption with
// its text and buttons, the borders, the menu-bar separator, the window's scroll bars and size
// grip, the form's border margin, an MDI client's edge and the client background. Frame pieces
// and buttons go through element caches, so an unchanged frame repaints with blits.

#include <array>
#include <functional>

#include "skins/qxSkinsCoreCache.h"
#include "skins/qxSkinsFormNonClient.h"

class TqxSkinFormPainter : public TObject {
  KX_CLASS(TqxSkinFormPainter, TObject)
  explicit TqxSkinFormPainter(TqxSkinFormNonClientAreaInfo* AViewInfo);
  ~TqxSkinFormPainter() override;

  // DC 0: the window's own DC, released again by EndPaint.
  // False, with nothing to end, when the window has no device context to draw on (it is going).
  bool BeginPaint(HDC ADC);
  void EndPaint();
  // A new skin is never drawn from the old one's renderings.
  void FlushCache();
  bool IsRectVisible(const TRect& R);

  virtual void DrawClientOffsetArea();
  virtual void DrawMDIClientEdgeArea();
  virtual void DrawMenuSeparator();
  virtual void DrawWindowBackground();
  virtual void DrawWindowBorder();
  virtual void DrawWindowScrollArea();

  TkxCustomLookAndFeelPainter* GetPainter() const { return FViewInfo->FPainter; }
  TqxSkinLookAndFeelPainterInfo* GetPainterInfo() const { return FViewInfo->FPainterInfo; }
  bool GetActive() const { return FViewInfo->FActive; }
  TqxSkinElement* GetFormContent() const;
  TColor GetFormContentTextColor() const;
  bool IsBordersThin() const;
  TqxSkinFormNonClientAreaInfo* GetViewInfo() const { return FViewInfo; }
  HDC GetDC() const { return FDC; }

protected:
  virtual void DrawBackground(HDC DC, const TRect& R);
  virtual void DrawCaptionText(HDC DC, const TRect& R, const String& AText);
  virtual void DrawScrollBars();
  virtual void DrawCaption(HDC DC, const TRect& R, TqxSkinElement* AElement);
  virtual void DrawCaptionBackground(HDC DC, TRect R, TqxSkinElement* AElement);
  virtual void DrawCaptionTextArea(HDC DC, TRect R);
  virtual void DrawIcon(HDC DC, const TRect& R, TqxSkinElementState AState, TqxSkinElement* AElement,
                        TqxSkinFormIcon AIcon);
  void DrawFrame(HDC DC, const TRect& R, bool AComposite, TkxBorder ASide);
  void DrawScrollBarPiece(const TRect& R, const std::function<void(TkxCanvas*)>& ADraw);
  TqxSkinElementState FrameState() const { return GetActive() ? esActive : esActiveDisabled; }
  bool HasCaptionTextShadow() const;

  TqxSkinElementCache* FBackgroundCache;
  std::array<TqxSkinElementCache*, 4> FBordersCache{};
  HDC FDC = nullptr;
  std::array<TqxSkinElementCache*, 6> FIconsCache{};
  bool FNeedRelease = false;
  TqxSkinFormNonClientAreaInfo* FViewInfo;
};
