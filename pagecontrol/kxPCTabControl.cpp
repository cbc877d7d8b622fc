// The tab control: its parts made by class getters, the work each weight of change needs, the
// painter of its style, closing and new-tab requests passed on as its own events, the page area
// its children are aligned in and stored in form definitions, and its messages.

#include <utility>

#include "foundation/kxGraphics.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCConsts.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Filer.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winuser.h"

// Joins the parts of the tab control: the properties hold the settings and tabs, the view info the
// layout, the painter draws and the controller takes input. Property changes return through the
// handlers set in AfterConstruction and end in a repaint, a new layout or a new painter. While
// FPaintingCount is above 0, RequestLayout and RecreatePainter just set a pending flag, which
// EndPainting works off after the outermost paint. User events may free the control in the middle
// of a call, so methods that raise them hold a component_watch and stop touching fields once it
// reports the control gone.
KX_CLASS_INFO(TkxCustomTabControl) {
  C.Message(WM_GETDLGCODE, &TkxCustomTabControl::WMGetDlgCode);
  C.Message(CM_DIALOGKEY, &TkxCustomTabControl::CMDialogKey);
  C.Message(CM_DIALOGCHAR, &TkxCustomTabControl::CMDialogChar);
  C.Message(CM_DESIGNHITTEST, &TkxCustomTabControl::CMDesignHitTest);
  C.Message(CM_ENABLEDCHANGED, &TkxCustomTabControl::CMEnabledChanged);
  C.Message(CM_PARENTCOLORCHANGED, &TkxCustomTabControl::CMParentColorChanged);
}

namespace {

const String kClassName = u"TkxCustomTabControl";

// Holds the change-event lock for its lifetime, unless a handler frees the control meanwhile.
class change_event_lock {
public:
  change_event_lock(const TComponent* AControl, int& ACount) : FControl(AControl), FCount(ACount) {
    ++FCount;
  }
  // FCount refers to a field of the control, so it may be lowered only while the control still
  // exists.
  ~change_event_lock() {
    if (FControl.alive()) --FCount;
  }
  // A copy would lower the count a second time for a single raise.
  change_event_lock(const change_event_lock&) = delete;
  change_event_lock& operator=(const change_event_lock&) = delete;

private:
  detail::component_watch FControl;
  int& FCount;
};

} // namespace

// --- creation -----------------------------------------------------------------------------------------

TkxCustomTabControl::TkxCustomTabControl(TComponent* AOwner) : TkxControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                   csOpaque,          csDoubleClicks, csParentBackground};
  SetBounds(0, 0, 289, 193);
}

// The parts are made here and not in the constructor, where C++ would not yet reach a descendant's
// override of the class getters. The order matters: the properties come first with their handlers,
// then the view info, the painter and last the controller.
void TkxCustomTabControl::AfterConstruction() {
  inherited::AfterConstruction();
  FProperties = GetPropertiesClass().Create(this);
  FProperties->SetOnChanged(
      TkxCustomTabControlPropertiesChangedEvent(this, &TkxCustomTabControl::PropertiesChanged));
  FProperties->SetOnStyleChanged(TNotifyEvent(this, &TkxCustomTabControl::PropertiesStyleChanged));
  FProperties->SetOnCanClose(TkxPCCanCloseEventEx(this, &TkxCustomTabControl::PropertiesCanClose));
  FProperties->SetOnChange(TNotifyEvent(this, &TkxCustomTabControl::PropertiesChange));
  FProperties->SetOnChanging(TkxTabChangingEvent(this, &TkxCustomTabControl::PropertiesChanging));
  FProperties->SetOnDrawTab(TkxPCPropertiesDrawTabEvent(this, &TkxCustomTabControl::PropertiesDrawTab));
  FProperties->SetOnDrawTabEx(TkxPCPropertiesDrawTabExEvent(this, &TkxCustomTabControl::PropertiesDrawTabEx));
  FProperties->SetOnGetImageIndex(TkxGetTabImageEvent(this, &TkxCustomTabControl::PropertiesGetImageIndex));
  FProperties->SetOnGetTabHint(TkxGetTabHintEvent(this, &TkxCustomTabControl::PropertiesGetTabHint));
  FProperties->SetOnNewTabButtonClick(
      TkxPCNewTabButtonClickEvent(this, &TkxCustomTabControl::PropertiesNewTabButtonClick));
  FProperties->SetOnNewTabCreate(TkxPCNewTabCreateEvent(this, &TkxCustomTabControl::PropertiesNewTabCreate));
  FProperties->SetOnPaintDragImage(
      TkxPCPaintDragImageEvent(this, &TkxCustomTabControl::PropertiesPaintDragImage));
  FFocusable = true;
  SetTabStop(true);
  // RecreatePainter asks the view info for the painter class and creates the painter on it, so the
  // view info has to exist by then.
  FViewInfo = GetViewInfoClass().Create(this);
  RecreatePainter();
  FController = NewObject<TkxCustomTabControlController>(this);
}

// Mouse tracking was started with this control as its target, so it has to end before the control
// starts to go.
void TkxCustomTabControl::BeforeDestruction() {
  StopMouseTracking(this);
  inherited::BeforeDestruction();
}

// Frees the parts in the reverse order of their making, since the painter was built on the view
// info. FreeAndNil also clears each field, which is what the null checks in the other methods look
// at.
TkxCustomTabControl::~TkxCustomTabControl() {
  FreeAndNil(FController);
  FreeAndNil(FPainter);
  FreeAndNil(FViewInfo);
  FreeAndNil(FProperties);
}

TkxCustomTabControlPropertiesClass TkxCustomTabControl::GetPropertiesClass() {
  return TkxCustomTabControlProperties::StaticClass();
}

TkxCustomTabControlViewInfoClass TkxCustomTabControl::GetViewInfoClass() {
  return TkxCustomTabControlViewInfo::StaticClass();
}

void TkxCustomTabControl::SetupWindowParams(TCreateParams& AParams) {
  inherited::SetupWindowParams(AParams);
  // With these class styles Windows would invalidate the whole client area at every change of
  // width or height. HandleResize asks for a layout instead, and RequestLayout does the
  // invalidating.
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

// --- the painter -----------------------------------------------------------------------------------

void TkxCustomTabControl::RecreatePainter() {
  // The present painter may be on the call stack, so replacing it now would destroy it in the
  // middle of its own drawing. EndPainting calls this method again once the painting is over.
  if (FPaintingCount > 0) {
    FPainterPending = true;
    return;
  }
  const TkxPCPainterClass painterClass = FViewInfo->GetPainterClass();
  // With the class unchanged the painter stays and no layout is requested here, so a caller that
  // needs one in any case must ask for it itself.
  if (FPainter && painterClass && FPainter->ClassType() == painterClass.Class()) return;
  FreeAndNil(FPainter);
  // FPainter is already null here, so a failure leaves the control without a painter; Paint and
  // RequestLayout return early in that state.
  if (!painterClass) kxPCRaise(kClassName, u"GetPainterInstance", &skxPCPainterClassError);
  FPainter = painterClass.Create(FViewInfo);
  SetDoubleBuffered(FPainter->RequiresDoubleBuffer());
  RequestLayout();
  InvalidateWithChildren();
}

// Looks up the painter registered for the style but stores just its ID in the properties. The
// painter is replaced later, when the properties report the new style to PropertiesStyleChanged.
// Without a factory or a painter for the style the call raises and the old style stays.
void TkxCustomTabControl::SetStandardStyle(TkxPCStandardStyle AStandardStyle) {
  TkxPCPaintersFactory* factory = PaintersFactory();
  const TkxPCPainterClass painterClass = factory ? factory->GetPainterClass(AStandardStyle) : nullptr;
  if (!painterClass)
    kxPCRaise(kClassName, u"SetStandardStyle", &skxPCStandardStyleError,
              {GetEnumName(TypeInfo<TkxPCStandardStyle>(), AStandardStyle)});
  FProperties->SetStyle(painterClass.GetStyleID());
}

void TkxCustomTabControl::SetStyleByStyleName(const String& AStyleName) {
  // "Default" is matched exactly and means style 0, without asking the factory, so it works even
  // when no painter is registered.
  if (AStyleName == u"Default") {
    FProperties->SetStyle(0);
    return;
  }
  TkxPCPaintersFactory* factory = PaintersFactory();
  const TkxPCPainterClass painterClass = factory ? factory->GetPainterClass(AStyleName) : nullptr;
  if (!painterClass) kxPCRaise(kClassName, u"SetStyleByName", &skxPCStyleNameError, {AStyleName});
  FProperties->SetStyle(painterClass.GetStyleID());
}

void TkxCustomTabControl::ApplyLookAndFeelChange(TkxLookAndFeel* ASender,
                                                 TkxLookAndFeelValues AChangedValues) {
  inherited::ApplyLookAndFeelChange(ASender, AChangedValues);
  // A change of look can arrive before AfterConstruction has made the view info; there is nothing
  // to lay out then.
  if (!FViewInfo) return;
  RecreatePainter();
  // RecreatePainter leaves early when the class stays the same, yet that painter may measure
  // differently under the new look, so the layout is asked for here as well.
  RequestLayout();
  if (AChangedValues.Contains(lfvNativeStyle)) InvalidateWithChildren();
}

// --- changes -----------------------------------------------------------------------------------------

void TkxCustomTabControl::RequestLayout() {
  // Counted even when the layout is skipped or put off below. Code that raises events while
  // measuring compares this counter before and after, and takes a difference to mean that its tab
  // view infos may be out of date.
  if (FViewInfo) ++FViewInfo->FLayoutRequests;
  // FUpdating is on while a layout runs, so a request from inside one does not nest. The measuring
  // code notices the raised counter and sets FRelayoutNeeded instead.
  if (IsLoading() || IsDestroying() || !FViewInfo || !FPainter || FViewInfo->FUpdating) return;
  if (FPaintingCount > 0) {
    // The painter is working with the present rectangles, and a new layout would replace them
    // under it.
    FLayoutPending = true;
    return;
  }
  FViewInfo->Calculate();
  // Realign leads to AdjustClientRect, which asks the painter for the page area, so it has to
  // follow the calculation.
  Realign();
  Invalidate();
}

void TkxCustomTabControl::PropertiesChanged(TObject*, TkxCustomTabControlPropertiesChangedType AType) {
  // The weight picks the cheapest sufficient work: pctHard a full layout, pctMedium the visible
  // rows and the alignment of the children, pctLight just a repaint.
  switch (AType) {
  case pctHard:
    RequestLayout();
    break;
  case pctMedium:
    // During painting the rows must not move, so a full layout is put off instead; it covers the
    // row calculation too.
    if (FPaintingCount > 0)
      FLayoutPending = true;
    else if (FViewInfo && FPainter)
      FViewInfo->CalculateVisibleRows();
    Invalidate();
    Realign();
    break;
  case pctLight:
    Invalidate();
    break;
  }
}

void TkxCustomTabControl::PropertiesStyleChanged(TObject*) { RecreatePainter(); }

void TkxCustomTabControl::SetModified() {
  if (!IsLoading()) NotifyDesignerModified();
}

// --- events passed on as the control's own ---------------------------------------------------------

// The extended question is asked for any tab; the plain one only for the selected tab.
void TkxCustomTabControl::PropertiesCanClose(TObject*, int AIndex, bool& ACanClose) {
  // When both events are assigned, just FOnCanCloseEx is asked, even for the selected tab. With
  // neither, ACanClose keeps the value the caller gave it.
  if (FOnCanCloseEx)
    FOnCanCloseEx(this, AIndex, ACanClose);
  else if (FOnCanClose && AIndex == FProperties->GetTabIndex())
    FOnCanClose(this, ACanClose);
}

void TkxCustomTabControl::PropertiesChange(TObject*) {
  // The lock is held while OnChanging runs and while Loaded takes the stored selection again;
  // OnChange stays silent in both cases.
  if (FChangeEventLockCount == 0) InvokeEvent(FOnChange, this);
}

void TkxCustomTabControl::PropertiesChanging(TObject*, bool& AAllowChange) {
  if (!FOnChanging) return;
  // With OnChanging assigned, a change requested while the lock is held is refused. A handler that
  // sets another tab from inside OnChanging therefore does not end up calling itself.
  if (FChangeEventLockCount > 0) {
    AAllowChange = false;
    return;
  }
  change_event_lock lock(this, FChangeEventLockCount);
  FOnChanging(this, AAllowChange);
}

void TkxCustomTabControl::PropertiesDrawTab(TkxCustomTabControlProperties*, TkxTab* ATab,
                                            bool& ADefaultDraw) {
  InvokeEvent(FOnDrawTab, this, ATab, ADefaultDraw);
}

void TkxCustomTabControl::PropertiesDrawTabEx(TkxCustomTabControlProperties*, TkxTab* ATab, TFont* AFont) {
  InvokeEvent(FOnDrawTabEx, this, ATab, AFont);
}

void TkxCustomTabControl::PropertiesGetImageIndex(TObject*, int ATabIndex, int& AImageIndex) {
  InvokeEvent(FOnGetImageIndex, this, ATabIndex, AImageIndex);
}

void TkxCustomTabControl::PropertiesGetTabHint(TObject*, int ATabIndex, String& AHint, bool& ACanShow) {
  InvokeEvent(FOnGetTabHint, this, ATabIndex, AHint, ACanShow);
}

void TkxCustomTabControl::PropertiesNewTabButtonClick(TObject*, bool& AHandled) {
  InvokeEvent(FOnNewTabButtonClick, this, AHandled);
}

void TkxCustomTabControl::PropertiesNewTabCreate(TObject*, int AIndex) {
  InvokeEvent(FOnNewTabCreate, this, AIndex);
}

void TkxCustomTabControl::PropertiesPaintDragImage(TObject*, TBitmap* ABitmap, bool& ADone) {
  InvokeEvent(FOnPaintDragImage, this, ABitmap, ADone);
}

// --- what the layout answers -------------------------------------------------------------------------

void TkxCustomTabControl::CloseTab(int AIndex) { FProperties->CloseTab(AIndex); }
int TkxCustomTabControl::GetOptimalSize() { return FViewInfo->GetOptimalSize(); }
int TkxCustomTabControl::IndexOfTabAt(int X, int Y) { return FViewInfo->IndexOfTabAt(X, Y); }
int TkxCustomTabControl::VisibleIndexOfTabAt(int X, int Y) { return FViewInfo->VisibleIndexOfTabAt(X, Y); }

bool TkxCustomTabControl::CanFocus() { return inherited::CanFocus() && FFocusable; }

void TkxCustomTabControl::GetTabOrderList(std::vector<TWinControl*>& AList) {
  inherited::GetTabOrderList(AList);
  // Just the control itself leaves the list; the controls on its pages stay reachable with the Tab
  // key.
  if (!FFocusable) std::erase(AList, this);
}

bool TkxCustomTabControl::FocusOnClickAllowedAt(int X, int Y) {
  return inherited::FocusOnClickAllowedAt(X, Y) && FViewInfo->IsActiveTabAt(X, Y);
}

bool TkxCustomTabControl::RedrawOnResizeNeeded() {
  // The null checks cover a call made before AfterConstruction has created the properties and the
  // painter. The option has to be on, and then either the painter's wish or active visual themes
  // is enough.
  return FProperties && FPainter && FProperties->GetOptions().Contains(pcoRedrawOnResize) &&
         (FPainter->NeedsRedrawOnResize() || kxVisualThemesEnabled());
}

// --- the page area -----------------------------------------------------------------------------------

TRect TkxCustomTabControl::GetPageClientRect() {
  // While loading, the sides read from the form stand in for the painter's answer, so children are
  // aligned as they were when saved. If none were read, the area is the whole control, (0, 0, 289,
  // 193) at the initial size.
  if (!IsLoading() && FPainter) {
    TRect result = FPainter->CalculatePageClientRect();
    return kxPCNormalizeRect(result);
  }
  return FIsClientRectLoaded ? FClientRect : TRect(0, 0, GetWidth(), GetHeight());
}

void TkxCustomTabControl::AdjustClientRect(TRect& ARect) { ARect = GetPageClientRect(); }

// Without an ancestor Left and Bottom are left out while they are 0; with one, each side that
// differs from it is written.
void TkxCustomTabControl::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  auto* ancestor = dynamic_cast<TkxCustomTabControl*>(AFiler->GetAncestor());
  const TRect r = GetPageClientRect();
  const TRect a = ancestor ? ancestor->GetPageClientRect() : TRect();
  struct side {
    const char16_t* Name;
    int TRect::*Side;
    TScalingFlag Flag;
    bool AlwaysWithoutAncestor;
  };
  static const side sides[] = {{u"ClientRectBottom", &TRect::Bottom, sfHeight, false},
                               {u"ClientRectLeft", &TRect::Left, sfLeft, false},
                               {u"ClientRectRight", &TRect::Right, sfWidth, true},
                               {u"ClientRectTop", &TRect::Top, sfTop, true}};
  for (const side& s : sides) {
    // Without an ancestor, an area of (0, 24, 289, 193) stores Bottom 193, Right 289 and Top 24
    // but no Left. Against an ancestor with (0, 24, 200, 193) just Right is stored.
    const bool hasData = ancestor ? r.*s.Side != a.*s.Side : s.AlwaysWithoutAncestor || r.*s.Side != 0;
    const int value = r.*s.Side;
    // Both procedures capture copies, so they do not depend on the loop's variables, and the
    // writer stores the very number that hasData was decided on.
    AFiler->DefineProperty(
        s.Name, TReaderProc([this, s](TReader* AReader) { ReadClientRect(AReader, s.Side, s.Flag); }),
        TWriterProc([value](TWriter* AWriter) { AWriter->WriteInteger(value); }), hasData);
  }
}

void TkxCustomTabControl::ReadClientRect(TReader* AReader, int TRect::*ASide, TScalingFlag AFlag) {
  FClientRect.*ASide = AReader->ReadInteger();
  // Notes which sides came from the form, because ChangeScale scales those and no others.
  FScalingFlags += AFlag;
  FIsClientRectLoaded = true;
}

void TkxCustomTabControl::ChangeScale(int AM, int AD) {
  // Scales the sides read from the form once; the flags are cleared below, so a later call leaves
  // them alone. With AM 120 and AD 96 a stored Top of 24 becomes 30. Right goes by the width flag
  // and Bottom by the height flag.
  if (AM != AD && (!IsLoading() || !FScalingFlags.Empty())) {
    if (FScalingFlags.Contains(sfLeft)) FClientRect.Left = MulDiv(FClientRect.Left, AM, AD);
    if (FScalingFlags.Contains(sfTop)) FClientRect.Top = MulDiv(FClientRect.Top, AM, AD);
    if (FScalingFlags.Contains(sfWidth)) FClientRect.Right = MulDiv(FClientRect.Right, AM, AD);
    if (FScalingFlags.Contains(sfHeight)) FClientRect.Bottom = MulDiv(FClientRect.Bottom, AM, AD);
  }
  FScalingFlags = {};
  inherited::ChangeScale(AM, AD);
}

// The stored selection is taken again now that the tabs are there, without telling anybody.
void TkxCustomTabControl::Loaded() {
  inherited::Loaded();
  // While the form was loading, RequestLayout did nothing but count. Reporting a layout change now
  // marks the tab view infos for rebuilding and brings on the layout that was skipped.
  FProperties->GetTabs()->Changed(nullptr, tcLayout);
  change_event_lock lock(this, FChangeEventLockCount);
  FProperties->SetTabIndex(FProperties->GetTabIndex());
}

// --- painting ----------------------------------------------------------------------------------------

// Owner drawing may free the control, or its form, while it paints: the canvas goes with it.
void TkxCustomTabControl::Paint() {
  if (IsDestroying() || !FPainter) return;
  detail::component_watch self(this);
  TkxCanvas* canvas = GetCanvas();
  canvas->SaveClipRegion();
  // From here until EndPainting a new painter or layout is put off, even if an owner-draw handler
  // changes the style or the tabs.
  ++FPaintingCount;
  try {
    FPainter->Paint(canvas);
  } catch (...) {
    if (self.alive()) {
      canvas->RestoreClipRegion();
      EndPainting();
    }
    throw;
  }
  if (!self.alive()) return;
  // The clip region goes back first, since EndPainting may replace the painter and lay out again.
  canvas->RestoreClipRegion();
  EndPainting();
}

// The plain form for any implementer of the interface; the tab control's own version below adds
// the painting count and the watch.
void IkxTabControl::PaintTabDragImage(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  GetPainter()->PaintTabDragImage(ACanvas, ATabVisibleIndex);
}

void TkxCustomTabControl::PaintTabDragImage(TkxCanvas* ACanvas, int ATabVisibleIndex) {
  detail::component_watch self(this);
  // Counts as painting for the same reason as in Paint: the painter must outlive its own call.
  ++FPaintingCount;
  try {
    FPainter->PaintTabDragImage(ACanvas, ATabVisibleIndex);
  } catch (...) {
    if (self.alive()) EndPainting();
    throw;
  }
  if (self.alive()) EndPainting();
}

void TkxCustomTabControl::EndPainting() {
  // Nested painting returns here: with a count of 2 the inner call lowers it to 1 and leaves the
  // pending work to the outer one.
  if (--FPaintingCount > 0) return;
  // The painter comes before the layout, which measures with it. Each flag is cleared before its
  // call, so a request put off again during that call is kept for the next time.
  if (std::exchange(FPainterPending, false)) RecreatePainter();
  if (std::exchange(FLayoutPending, false)) RequestLayout();
}

void TkxCustomTabControl::PaintPageBackground(HDC ADC) {
  TkxPaintCanvas* canvas = kxSharedPaintCanvas();
  if (!canvas || !FPainter) return;
  // The device context belongs to the caller, so its state is saved here and put back on both ways
  // out, after the shared canvas has let go of it.
  const int saved = SaveDC(ADC);
  canvas->BeginPaint(ADC);
  ++FPaintingCount;
  try {
    FPainter->PaintPageBackground(canvas);
  } catch (...) {
    canvas->EndPaint();
    RestoreDC(ADC, saved);
    EndPainting();
    throw;
  }
  canvas->EndPaint();
  RestoreDC(ADC, saved);
  EndPainting();
}

// --- messages and input ------------------------------------------------------------------------------

void TkxCustomTabControl::CreateWnd() {
  inherited::CreateWnd();
  RequestLayout();
}

void TkxCustomTabControl::HandleResize() {
  // OnResize may free the control, or its form with it.
  detail::component_watch self(this);
  inherited::HandleResize();
  if (self.alive()) RequestLayout();
}

void TkxCustomTabControl::NotifyFontChanged() {
  inherited::NotifyFontChanged();
  RequestLayout();
}

// OnMouseEnter may free the control.
void TkxCustomTabControl::NotifyMouseEnter(TControl* AControl) {
  detail::component_watch self(this);
  inherited::NotifyMouseEnter(AControl);
  if (self.alive()) StartMouseTracking(this, GetBounds(), this);
}

void TkxCustomTabControl::HandleMouseMove(TShiftState AShift, int X, int Y) {
  detail::component_watch self(this);
  inherited::HandleMouseMove(AShift, X, Y);
  if (!self.alive()) return;
  StartMouseTracking(this, GetBounds(), this);
  if (FController) FController->MouseMove(AShift, X, Y);
}

void TkxCustomTabControl::MouseLeave() {
  StopMouseTracking(this);
  if (FController) FController->MouseLeave();
}

void TkxCustomTabControl::WMGetDlgCode(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // Without this flag dialog navigation would use the arrow keys to move the focus to another
  // control, and KeyDown would not get them.
  AMessage.Result |= DLGC_WANTARROWS;
}

// In a form designer a click on a scrolling arrow or on a tab not selected is the control's.
void TkxCustomTabControl::CMDesignHitTest(TCMDesignHitTest& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  if (!FViewInfo) return;
  // Done before the result is looked at, so the hot tab follows the mouse in the designer even
  // when the inherited handler has already claimed the point.
  FViewInfo->SyncHotTrack(KeyboardStateToShiftState());
  if (AMessage.Result != 0) return;
  const TPoint p{AMessage.XPos, AMessage.YPos};
  for (TkxPCNavigatorButton button : {nbTopLeft, nbBottomRight})
    if (TkxPCNavigatorButtonViewInfo* info = FViewInfo->GetNavigatorButtonInfo(button))
      if (info->PtInElement(p)) AMessage.Result = 1;
  const int index = FViewInfo->IndexOfTabAt(p.X, p.Y);
  // On the selected tab the result stays 0, which leaves the click to the designer, for selecting
  // or moving the control itself.
  if (index != -1 && index != FProperties->GetTabIndex()) AMessage.Result = 1;
}

void TkxCustomTabControl::CMEnabledChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  Invalidate();
}

void TkxCustomTabControl::CMParentColorChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  Invalidate();
}
