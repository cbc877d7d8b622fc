#pragma once
// The geometry of a skinned window's frame: border widths, caption, caption buttons with their
// hit areas and states, hit testing, the region the skin draws, caption font and colours, and
// the window's system menu rebuilt from the library's template. Rectangles are in window
// coordinates (origin at the window rectangle's top-left) unless they say "screen".

#include "foundation/kxClassesLists.h"
#include "platform/framework/Graphics.h"
#include "skins/qxSkinInfo.h"
#include "skins/qxSkinsLookAndFeelPainter.h"

class TqxSkinCustomFormController;
class TqxSkinFormIconInfoList;
class TqxSkinFormNonClientAreaInfo;

using TqxSkinFormIcons = TSet<TqxSkinFormIcon>;

class TqxSkinFormIconInfo : public TObject {
  KX_CLASS(TqxSkinFormIconInfo, TObject)
  TqxSkinFormIconInfo(TqxSkinFormIconInfoList* AOwner, TqxSkinFormIcon AIconType);

  // The hit-test code, and the system command a click sends.
  static int HitTestOf(TqxSkinFormIcon AIcon);
  static UINT CommandOf(TqxSkinFormIcon AIcon);
  bool GetEnabled();
  int GetHitTest() const { return HitTestOf(FIconType); }
  UINT GetCommand() const { return CommandOf(FIconType); }
  // Whether the state changed.
  bool CalculateState();

  TRect FBounds;    // where the button is drawn
  TRect FHitBounds; // where it reacts
  TqxSkinFormIcon FIconType;
  TqxSkinFormIconInfoList* FOwner;
  TqxSkinElementState FState = esNormal;
};

class TqxSkinFormIconInfoList : public TkxObjectList {
  KX_CLASS(TqxSkinFormIconInfoList, TkxObjectList)
  explicit TqxSkinFormIconInfoList(TqxSkinFormNonClientAreaInfo* AInfo) : FNonClientAreaInfo(AInfo) {}

  TqxSkinFormIconInfo* GetItem(int AIndex) const { return static_cast<TqxSkinFormIconInfo*>(Get(AIndex)); }
  TqxSkinFormIconInfo* Find(TqxSkinFormIcon AIcon) const;
  // The entry of that type, added when missing.
  TqxSkinFormIconInfo* Add(TqxSkinFormIcon AIcon);
  // Drops the entries of buttons no longer present.
  void Validate(TqxSkinFormIcons AIcons);
  TqxSkinFormIconInfo* HitTest(const TPoint& P) const;
  // The hot button is the one at P; whether any state changed.
  bool CalculateStates(const TPoint& P);
  bool CalculateStates();
  void MouseDown(const TPoint& P);
  // AIcon: the pressed button when the release is over it, else nil.
  void MouseUp(const TPoint& P, TqxSkinFormIconInfo*& AIcon);

  TqxSkinFormIconInfo* FIconHot = nullptr;
  TqxSkinFormIconInfo* FIconPressed = nullptr;
  TqxSkinFormNonClientAreaInfo* FNonClientAreaInfo;

protected:
  void Notify(void* Ptr, TListNotification Action) override;
};

class TqxSkinFormNonClientAreaInfo : public TObject {
  KX_CLASS(TqxSkinFormNonClientAreaInfo, TObject)
  explicit TqxSkinFormNonClientAreaInfo(TqxSkinCustomFormController* AController);
  ~TqxSkinFormNonClientAreaInfo() override;

  virtual void Calculate(HRGN AUpdateRgn = nullptr);
  // Screen coordinates; the caller frees it.
  virtual HRGN CreateDrawRgn();
  virtual void GetNonClientWidths(TRect& R);
  int GetHitTest(const TPoint& AScreenPoint, int AHitTest);

  void UpdateFormCaption();
  void SetActive(bool AValue);
  void ChangeSizeType(int AValue);
  // Takes ownership of a screen region and keeps it in window coordinates.
  void TakeUpdateRegion(HRGN ARegion);
  bool CalculateIconStates();
  bool CalculateIconStates(const TPoint& AWindowPoint);
  void ResetThemeActive() { FThemeActiveAssigned = false; }

  // --- system menu
  void BuildSystemMenu(HMENU AMenu);
  void ResetSystemMenu();

  // --- styles
  bool HasBorder();
  bool HasCaption() const { return (FStyle & WS_CAPTION) == WS_CAPTION; }
  bool IsChild() const { return FStyle & WS_CHILD; }
  bool IsDialog() const { return FExStyle & WS_EX_DLGMODALFRAME; }
  bool IsIconic() const { return FStyle & WS_MINIMIZE; }
  bool IsSizebox() const { return FStyle & WS_THICKFRAME; }
  bool IsZoomed() const { return FStyle & WS_MAXIMIZE; }
  bool ToolWindow() const { return FExStyle & WS_EX_TOOLWINDOW; }
  int WindowState() const { return IsIconic() ? 1 : IsZoomed() ? 2 : 0; }
  bool HasClientEdge() const { return FExStyle & WS_EX_CLIENTEDGE; }
  bool HasParent();
  bool HasSizeConstraints();
  bool IsAlphaBlendUsed();
  bool HasScrollsArea();
  bool ThemeActive();
  bool ButtonPressed();
  TPoint ClientCursorPos();
  TRect ContentRect() const;
  TqxSkinElement* CaptionElement();
  TColor CaptionTextColor() const { return FCaptionTextColor[FActive]; }

  // --- frame measures
  // The system keeps its frame: zoomed, with a menu bar, an MDI client, or no visual style.
  bool NativeBorderWidth();
  // WM_NCCALCSIZE gives the client rectangle from the skin's widths.
  bool NeedCheckNonClientSize();
  TRect SystemBorderWidths();
  TSize SystemSizeFrame();
  // The skin entries of the window: tool windows have a set of their own.
  TqxSkinElement* FrameElement(TkxBorder ASide);
  TqxSkinElement* IconElement(TqxSkinFormIcon AIcon);
  static int FrameThickness(TqxSkinElement* AElement, TkxBorder ASide);
  TRect CaptionContentOffsets();
  // The larger of the caption font's height and the tallest button.
  virtual int GetCaptionContentHeight();
  virtual int GetCaptionHeight();
  virtual int GetCaptionIconsHeight();
  virtual int GetCaptionTextHeight();
  float SuppressFactor();
  TqxSkinFormIcons Icons();

  TqxSkinCustomFormController* GetController() const { return FController; }
  TqxSkinFormIconInfoList* GetIconInfoList() const { return FIconInfoList; }
  HWND GetHandle() const;
  HMENU GetSystemMenuTemplate() const { return FSystemMenu; }
  int GetSizeType() const { return FSizeType; }
  bool GetSupressed() const { return FSupressed; }
  const TRect& GetWindowRect() const { return FWindowRect; }
  const TRect& GetClientRect() const { return FClientRect; }

  int FClientOffset = 0;
  TRect FClientRect;
  TqxSkinCustomFormController* FController;
  int FExStyle = 0;
  TqxSkinFormIconInfoList* FIconInfoList = nullptr;
  int FSizeType = 0;
  int FStyle = 0;
  bool FSupressed = false;
  HMENU FSystemMenu = nullptr;
  bool FThemeActive = false;
  bool FThemeActiveAssigned = false;
  TRect FWindowRect;
  bool FActive = true;
  std::array<TRect, 4> FBorderBounds{};
  TRect FBorderWidths;
  String FCaption;
  TFont* FCaptionFont = nullptr;
  TRect FCaptionTextBounds;
  std::array<TColor, 2> FCaptionTextColor{clInactiveCaptionText, clCaptionText};
  TColor FCaptionTextShadowColor = clBtnShadow;
  TRect FClientBounds;
  TSize FClientEdgeSize;
  bool FHasMenu = false;
  bool FIsMDIChild = false;
  bool FIsMDIClient = false;
  int FMenuBarHeight = 0;
  TRect FMenuSeparatorBounds;
  TkxCustomLookAndFeelPainter* FPainter = nullptr;
  TqxSkinLookAndFeelPainterInfo* FPainterInfo = nullptr;
  TSize FSizeFrame;
  HICON FSysMenuIcon = nullptr;
  HRGN FUpdateRgn = nullptr;
  TRect FWindowBounds;

protected:
  virtual void CalculateBorderBounds();
  virtual void CalculateBorderWidths();
  virtual void CalculateCaption();
  virtual void CalculateCaptionButtonSize(const TRect& AArea, TqxSkinElement* AElement, TSize& ASize);
  virtual void CalculateSizeFrame();
  virtual int GetMenuBarHeight();
  virtual void GetSysMenuIconSize(bool AToolWindow, TSize& ASize);
  virtual void CalculateScrollArea();
  virtual void CalculateBounds();
  virtual HRGN CreateClientEdgeRgn();
  virtual HICON GetSysMenuIcon();

private:
  void CalculateCaptionFont();
  void LoadSystemMenuTemplate();
  // The skin lists the tool windows' entries first.
  int FrameSet() const { return ToolWindow() ? 0 : 1; }
};
