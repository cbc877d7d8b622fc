#pragma once
// The edit view info: the calculated picture of one editor, as its view data fills it (state,
// colours, border, shadow, client rectangle, and the place and state of every button), and the
// painting of it: the edit background in one of several ways, the border through the container
// view info, and each button with its border, background and content in the button's style
// (3D, flat, hot-flat, simple, ultra-flat, Office-2003, themed or skinned). It also tells what
// must be repainted when a new calculation replaces an old one, answers hit tests and hint
// questions for the buttons, and offers custom-draw events at every step.

#include <vector>

#include "editors/kxContainer.h"
#include "editors/kxEditButtons.h"
#include "editors/kxEditProperties.h"
#include "editors/kxEditStyle.h"

class TkxCustomEdit;
class TkxCustomEditViewInfo;
using TkxCustomEditViewInfoClass = TClassOf<TkxCustomEditViewInfo>;
using TkxEditButtonViewInfoClass = TClassOf<TkxEditButtonViewInfo>;

KX_ENUM(TkxEditPaintOption, epoAllowZeroHeight, epoAutoHeight, epoHasExternalBorder, epoShowEndEllipsis,
        epoShowFocusRectWhenInplace);
using TkxEditPaintOptions = TSet<TkxEditPaintOption>;
KX_ENUM(TkxEditViewInfoState, evsPaintButtons);
using TkxEditViewInfoStates = TSet<TkxEditViewInfoState>;
KX_ENUM(TkxEditBackgroundPaintingStyle, bpsSolid, bpsComboEdit, bpsComboListEdit);

using TkxEditDrawBackgroundEvent = TMethodEvent<TkxCustomEditViewInfo*, TkxCanvas*, bool&>;
using TkxEditDrawButtonEvent = TMethodEvent<TkxCustomEditViewInfo*, TkxCanvas*, int, bool&>;
using TkxEditDrawButtonBackgroundEvent =
    TMethodEvent<TkxCustomEditViewInfo*, TkxCanvas*, const TRect&, int, bool&>;
// Sender, ACanvas, AButtonVisibleIndex, out ABackgroundRect, out AContentRect, var AHandled.
using TkxEditDrawButtonBorderEvent =
    TMethodEvent<TkxCustomEditViewInfo*, TkxCanvas*, int, TRect&, TRect&, bool&>;
using TkxEditGetButtonStateEvent = TMethodEvent<TkxCustomEditViewInfo*, int, TkxEditButtonState&>;
using TkxEditPaintEvent = TMethodEvent<TkxCustomEditViewInfo*, TkxCanvas*>;

class TkxCustomEditViewInfo : public TkxContainerViewInfo {
  KX_CLASS(TkxCustomEditViewInfo, TkxContainerViewInfo)
  TkxCustomEditViewInfo();
  ~TkxCustomEditViewInfo() override;

  // From another edit view info: background and border colour, border style, container and
  // native state, the buttons (as many, each assigned) and the pressed and selected buttons;
  // then the client rectangle.
  void Assign(TObject* ASource) override;
  // The whole Bounds when the border, the button count or the native state changed; else what
  // each button changed.
  TkxRegion* GetUpdateRegion(TObject* AViewInfo) override;
  // Also the inner edit, the shadow and every button.
  void Offset(int DX, int DY) override;
  // OnPaint first.
  void Paint(TkxCanvas* ACanvas) override;

  // --- introduced here, in the library's order --------------------------------------------------
  virtual TkxEditButtonViewInfoClass GetButtonViewInfoClass();
  // clDefault for both, or a stand-alone editor's skin colours.
  virtual void GetPainterColors(TColor& ABackgroundColor, TColor& ATextColor);
  // The first button whose Bounds hold P; else -1 inside BorderRect, -2 outside.
  virtual int GetPartIndexAt(const TPoint& P);
  // A button's Bounds; for -1 BorderRect between the buttons of both sides; else empty.
  virtual void GetPartRect(int AIndex, TRect& R);
  virtual bool RepaintsOnStateChange() { return true; }
  virtual void DrawButtonCore(TkxCanvas* ACanvas, int AButtonVisibleIndex);
  virtual void SetOnDrawBackground(const TkxEditDrawBackgroundEvent& AValue) { FOnDrawBackground = AValue; }
  virtual void SaveButtonStates();
  // The button borders by style: ARect shrinks by the frames drawn and is left as the content
  // rectangle; ABackgroundRect is what the background may fill.
  virtual void DrawButtonBorder3D(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                  TRect& ABackgroundRect, TColor& ABrushColor, TColor& APenColor);
  virtual void DrawButtonBorderFlat(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                    TRect& ABackgroundRect, TColor& ABrushColor, TColor& APenColor);
  virtual void DrawButtonBorderHotFlat(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                       TRect& ARect, TRect& ABackgroundRect, TColor& ABrushColor,
                                       TColor& APenColor);
  virtual void DrawButtonBorderNative(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                      TRect& ARect, TRect& ABackgroundRect, TColor& ABrushColor,
                                      TColor& APenColor);
  virtual void DrawButtonBorderSimple(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                      TRect& ARect, TRect& ABackgroundRect, TColor& ABrushColor,
                                      TColor& APenColor);
  virtual void DrawButtonBorderUltraFlat(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                         TRect& ARect, TRect& ABackgroundRect, TColor& ABrushColor,
                                         TColor& APenColor, bool AIsOffice11);
  // The themed button background.
  virtual void DrawNativeButtonBackground(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                          const TRect& R);
  // An Office-2003 gradient, or R filled with ABrushColor.
  virtual void DrawPlainButtonBackground(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                         TColor ABrushColor, const TRect& R);
  virtual void DrawButton(TkxCanvas* ACanvas, int AButtonVisibleIndex);
  virtual void DrawNativeStyleEditBackground(TkxCanvas* ACanvas, bool ADrawBackground,
                                             HBRUSH ABackgroundBrush,
                                             TkxEditBackgroundPaintingStyle ABackgroundStyle);
  // ABackgroundRect comes in as the button's Bounds.
  virtual void DrawButtonBorder(TkxCanvas* ACanvas, int AButtonVisibleIndex, TColor& ABrushColor,
                                TColor& APenColor, TRect& AContentRect, TRect& ABackgroundRect);
  virtual void DrawButtonContent(TkxCanvas* ACanvas, int AButtonVisibleIndex, bool ANeedOffsetContent,
                                 TColor ABrushColor, TColor APenColor, const TRect& AContentRect);
  // Some button is hot.
  virtual bool IsHotTrack();
  // P, taken relative to (Left, Top), lies on a button.
  virtual bool IsHotTrack(const TPoint& P);
  virtual bool NeedShowHint(TkxCanvas* ACanvas, const TPoint& P, TRect& ATextRect, bool& AIsMultiLine,
                            String& AText);
  // The short hint of the button under P (relative to (Left, Top)), its window placed one cursor
  // height below P; True when there is a text.
  virtual bool NeedShowHint(TkxCanvas* ACanvas, const TPoint& P, TRect& ATextRect, bool& AIsMultiLine,
                            String& AText, const TRect& AVisibleBounds);
  // Descendants set the canvas font they measure text with.
  virtual void PrepareCanvasFont(TkxCanvas*) {}
  virtual bool Repaint(TWinControl* AControl, TkxCustomEditViewInfo* AViewInfo);
  // Invalidates in AControl's window what differs from AViewInfo (the previous picture; nil: all
  // but the inner edit); True when anything was invalidated.
  virtual bool Repaint(TWinControl* AControl, const TRect& AInnerEditRect, TkxCustomEditViewInfo* AViewInfo);

  // --- public operations --------------------------------------------------------------------------
  // In-place editors only: OnDrawBackground; True when the handler painted.
  bool DrawBackground(TkxCanvas* ACanvas);
  // The same with the canvas's window origin shifted by APos for the call.
  bool DrawBackground(TkxCanvas* ACanvas, const TPoint& APos);
  void DrawButtons(TkxCanvas* ACanvas);
  // ARect by the background kind; with ADrawContent False AContentRect stays unpainted.
  void DrawEditBackground(TkxCanvas* ACanvas, const TRect& ARect, const TRect& AContentRect,
                          bool ADrawContent);
  void DrawButtonBackground(TkxCanvas* ACanvas, int AButtonVisibleIndex, TColor ABrushColor, const TRect& R);
  bool IsBackgroundTransparent();
  bool IsCustomBackground();
  bool IsCustomButton(int AButtonVisibleIndex);
  bool IsCustomButtonBackground(int AButtonVisibleIndex);
  bool IsCustomButtonBorder(int AButtonVisibleIndex);
  bool IsCustomDrawButton(int AButtonVisibleIndex);
  // Paint with the canvas's window origin moved by (-Left, -Top).
  void PaintEx(TkxCanvas* ACanvas);
  // Surplus button view infos are freed from the end, new ones appended; the others keep their
  // data (the state calculation reads the previous state).
  void SetButtonCount(int ACount);

  TkxCustomEdit* GetEdit() const { return FEdit; }
  void SetEdit(TkxCustomEdit* AValue) { FEdit = AValue; }
  const TRect& GetEditorBounds() const { return FEditorBounds; }
  void SetEditorBounds(const TRect& AValue) { FEditorBounds = AValue; }
  bool GetError() const { return FError; }
  void SetError(bool AValue) { FError = AValue; }
  const TRect& GetErrorBounds() const { return FErrorBounds; }
  void SetErrorBounds(const TRect& AValue) { FErrorBounds = AValue; }
  TBitmap* GetErrorGlyph() const { return FErrorGlyph; }
  void SetErrorGlyph(TBitmap* AValue) { FErrorGlyph = AValue; }
  TkxEditViewInfoStates GetState() const { return FState; }

  const TkxEditDrawBackgroundEvent& GetOnDrawBackground() const { return FOnDrawBackground; }
  const TkxEditDrawButtonEvent& GetOnDrawButton() const { return FOnDrawButton; }
  void SetOnDrawButton(const TkxEditDrawButtonEvent& AValue) { FOnDrawButton = AValue; }
  const TkxEditDrawButtonBackgroundEvent& GetOnDrawButtonBackground() const {
    return FOnDrawButtonBackground;
  }
  void SetOnDrawButtonBackground(const TkxEditDrawButtonBackgroundEvent& AValue) {
    FOnDrawButtonBackground = AValue;
  }
  const TkxEditDrawButtonBorderEvent& GetOnDrawButtonBorder() const { return FOnDrawButtonBorder; }
  void SetOnDrawButtonBorder(const TkxEditDrawButtonBorderEvent& AValue) { FOnDrawButtonBorder = AValue; }
  const TkxEditGetButtonStateEvent& GetOnGetButtonState() const { return FOnGetButtonState; }
  void SetOnGetButtonState(const TkxEditGetButtonStateEvent& AValue) { FOnGetButtonState = AValue; }
  const TkxEditPaintEvent& GetOnPaint() const { return FOnPaint; }
  void SetOnPaint(const TkxEditPaintEvent& AValue) { FOnPaint = AValue; }

  // The container's BorderStyle stays (TkxContainerViewInfo::BorderStyle); the view data copies
  // this one into it.
  TRect BorderExtent;
  TkxEditBorderStyle BorderStyle = ebsNone;
  std::vector<TkxEditButtonViewInfo*> ButtonsInfo;
  bool Calculated = false;
  int Data = 0;
  TkxCustomEditProperties* EditProperties = nullptr;
  bool Enabled = true;
  bool Focused = false;
  TFont* Font = nullptr;
  bool HasBackground = false;
  bool HasContentOffsets = false;
  bool HasInnerEdit = false;
  bool HasTextButtons = false;
  int HitTestInfo = 0;
  // HotState is the container's.
  TRect InnerEditRect;
  bool IsButtonReallyPressed = false;
  bool IsContainerInnerControl = false;
  bool IsDBEditPaintCopyDrawing = false;
  bool IsDesigning = false;
  bool IsInplace = false;
  bool IsSelected = false;
  int LastPressedButton = -1;
  int LastSelectedButton = -1;
  // The offset of the picture inside its canvas.
  int Left = 0;
  TkxEditPaintOptions PaintOptions;
  TkxEditPopupBorderStyle PopupBorderStyle = epbsDefault;
  int PressedButton = -1;
  int SelectedButton = -1;
  TRect ShadowRect;
  TColor TextColor = clDefault;
  int Top = 0;
  bool Transparent = false;
  HWND WindowHandle = nullptr;

protected:
  void DrawBorder(TkxCanvas* ACanvas, const TRect& R) override;
  TkxContainerBorderStyle QueryBorderStyle() override {
    return static_cast<TkxContainerBorderStyle>(BorderStyle);
  }
  // Error glyph, background, border and buttons.
  void PaintBackground(TkxCanvas* ACanvas) override;
  // The face of a button in the ultra-flat and Office-2003 styles.
  TColor GetUltraFlatButtonColor(const TkxEditButtonViewInfo* AButtonViewInfo, bool AIsOffice11) const;
  // Whether a hot or pressed ultra-flat button stands inside the editor's own border, which then
  // frames its outer sides: a normal or disabled button, or any button of an editor without a
  // border, gets a frame of its own.
  bool DrawsUltraFlatButtonFramed(const TkxEditButtonViewInfo* AButtonViewInfo) const;

  TkxEditDrawBackgroundEvent FOnDrawBackground;
  TkxEditDrawButtonEvent FOnDrawButton;
  TkxEditDrawButtonBackgroundEvent FOnDrawButtonBackground;
  TkxEditDrawButtonBorderEvent FOnDrawButtonBorder;
  TkxEditGetButtonStateEvent FOnGetButtonState;
  TkxEditPaintEvent FOnPaint;
  TkxCustomEdit* FEdit = nullptr;
  TkxEditViewInfoStates FState;
  TRect FErrorBounds;
  TRect FEditorBounds;
  bool FError = false;
  TBitmap* FErrorGlyph = nullptr;

private:
  enum class TBackgroundKind { Normal, Solid, ParentImage, ThemedParent, Custom, None };
  TBackgroundKind GetBackgroundKind();
  // The skinned look: the painter's colours, or the editor's background and clBtnText.
  void CalculateSkinButtonColors(TkxEditButtonViewInfo* AButtonViewInfo, TRect& ARect, TColor& ABrushColor,
                                 TColor& APenColor);
};

namespace detail {
// The editors' shared hint window goes with the edit unit.
void free_edit_hint_window();

// Tells whether the editor a view info paints outlived a drawing handler, which may free it, and
// the view info and canvas with it. A view info of no editor belongs to a caller no handler frees.
class painted_edit_watch {
public:
  explicit painted_edit_watch(const TComponent* AEdit) : FWatched(AEdit != nullptr), FWatch(AEdit) {}
  bool alive() const { return !FWatched || FWatch.alive(); }

private:
  bool FWatched;
  component_watch FWatch;
};
} // namespace detail
