#pragma once
// The painter base: one stateless object per visual style that answers the sizes and colours of
// the library's visual elements and draws them. The base class is a complete plain painter; the
// concrete painters (Standard, Flat, UltraFlat, Office11, Native and the skins) override what
// differs. Controls never make painters: their look-and-feel takes one from the painters
// manager, and any number of controls share it.

#include "platform/framework/Colors.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/Sets.h"
#include "platform/framework/TypInfo.h"

// The vocabulary in which controls ask painters to draw.
KX_ENUM(TkxLookAndFeelStyle, lfsFlat, lfsStandard, lfsUltraFlat, lfsNative, lfsOffice11, lfsSkin);
KX_ENUM(TkxButtonState, kxbsDefault, kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled);
KX_ENUM(TkxArrowDirection, adUp, adDown, adLeft, adRight);
KX_ENUM(TkxCheckBoxState, cbsUnchecked, cbsChecked, cbsGrayed);
KX_ENUM(TkxNeighbor, nLeft, nTop, nRight, nBottom);
using TkxNeighbors = TSet<TkxNeighbor>;
KX_ENUM(TkxScrollBarPart, sbpNone, sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown);
KX_ENUM(TkxEditBtnPosition, kxbpLeft, kxbpRight);
KX_ENUM(TkxEditBtnKind, kxbkCloseBtn, kxbkComboBtn, kxbkEditorBtn, kxbkEllipsisBtn, kxbkSpinUpBtn,
        kxbkSpinDownBtn, kxbkSpinLeftBtn, kxbkSpinRightBtn);
KX_ENUM(TkxEditStateColorKind, esckNormal, esckDisabled, esckInactive, esckReadOnly);
KX_ENUM(TkxGroupBoxCaptionPosition, kxgpTop, kxgpBottom, kxgpLeft, kxgpRight, kxgpCenter);
KX_ENUM(TkxTrackBarTicksAlign, tbtaUp, tbtaDown, tbtaBoth);
KX_ENUM(TkxLayoutElement, leGroup, leGroupWithoutBorders, leTabbedGroup, leRootGroup,
        leRootGroupWithoutBorders, leItem);
KX_ENUM(TqxBevelShape, qxbsNone, qxbsBox, qxbsFrame, qxbsLineTop, qxbsLineBottom, qxbsLineLeft, qxbsLineRight,
        qxbsLineCenteredHorz, qxbsLineCenteredVert);
KX_ENUM(TqxBevelStyle, qxbsLowered, qxbsRaised);
KX_ENUM(TqxBreadcrumbEditButtonState, qxbcbsNormal, qxbcbsFocused, qxbcbsHot, qxbcbsPressed, qxbcbsDisabled);
KX_ENUM(TqxBreadcrumbEditState, qxbcsNormal, qxbcsFocused, qxbcsHot, qxbcsDisabled);
KX_ENUM(TkxCalcButtonKind, cbBack, cbCancel, cbClear, cbMC, cbMR, cbMS, cbMP, cbNum0, cbNum1, cbNum2, cbNum3,
        cbNum4, cbNum5, cbNum6, cbNum7, cbNum8, cbNum9, cbSign, cbDecimal, cbDiv, cbMul, cbSub, cbAdd, cbSqrt,
        cbPercent, cbRev, cbEqual, cbNone);
KX_ENUM(TkxIndicatorKind, ikNone, ikArrow, ikEdit, ikInsert, ikMultiDot, ikMultiArrow, ikFilter);
KX_ENUM(TqxAlertWindowButtonKind, awbkClose, awbkPin, awbkDropdown, awbkPrevious, awbkNext, awbkCustom);
KX_ENUM(TkxFilterSmartTagState, fstsNormal, fstsHot, fstsPressed, fstsParentHot);
KX_ENUM(TkxContainerBorderStyle, cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11);
KX_ENUM(TkxEditPopupBorderStyle, epbsDefault, epbsSingle, epbsFrame3D, epbsFlat);
KX_ENUM(TkxPopupBorderStyle, pbsNone, pbsUltraFlat, pbsFlat, pbs3D);

class TkxCustomLookAndFeelPainter : public TPersistent {
  KX_CLASS(TkxCustomLookAndFeelPainter, TPersistent)
  TkxCustomLookAndFeelPainter() = default;

  // Identity. A skin painter answers its skin information and details objects.
  virtual bool GetPainterData(TObject*& AData);
  virtual bool GetPainterDetails(TObject*& ADetails);
  virtual bool IsInternalPainter();
  // The name the painters manager knows the painter by ("Standard", ..., or a skin's name).
  virtual String LookAndFeelName();
  virtual TkxLookAndFeelStyle LookAndFeelStyle();
  // Whether controls must repaint wholly when resized.
  virtual bool NeedRedrawOnResize();

  // Default colours. clDefault: the painter has none and the caller decides. A default given
  // through another of these follows a descendant that overrides that one.
  virtual TColor DefaultContentColor();
  virtual TColor DefaultContentEvenColor();
  virtual TColor DefaultContentOddColor();
  virtual TColor DefaultContentTextColor();
  virtual TColor DefaultEditorBackgroundColor(bool AIsDisabled);
  virtual TColor DefaultEditorBackgroundColorEx(TkxEditStateColorKind AKind);
  virtual TColor DefaultEditorTextColor(bool AIsDisabled);
  virtual TColor DefaultEditorTextColorEx(TkxEditStateColorKind AKind);
  virtual TColor DefaultFilterBoxColor();
  virtual TColor DefaultFilterBoxTextColor();
  virtual TColor DefaultFixedSeparatorColor();
  virtual TColor DefaultFooterColor();
  virtual TColor DefaultFooterTextColor();
  virtual TColor DefaultGridDetailsSiteColor();
  virtual TColor DefaultGridLineColor();
  virtual TColor DefaultGroupByBoxColor();
  virtual TColor DefaultGroupByBoxTextColor();
  virtual TColor DefaultGroupColor();
  virtual TColor DefaultGroupTextColor();
  virtual TColor DefaultHeaderBackgroundColor();
  virtual TColor DefaultHeaderBackgroundTextColor();
  virtual TColor DefaultHeaderColor();
  virtual TColor DefaultHeaderTextColor();
  virtual TColor DefaultHyperlinkTextColor();
  virtual TColor DefaultInactiveColor();
  virtual TColor DefaultInactiveTextColor();
  virtual TColor DefaultPreviewTextColor();
  virtual TColor DefaultRecordSeparatorColor();
  virtual TColor DefaultSizeGripAreaColor();
  virtual TColor DefaultTreeListGridLineColor();
  virtual TColor DefaultTreeListTreeLineColor();
  virtual TColor DefaultVGridBandLineColor();
  virtual TColor DefaultVGridCategoryColor();
  virtual TColor DefaultVGridCategoryTextColor();
  virtual TColor DefaultVGridHeaderColor();
  virtual TColor DefaultVGridHeaderTextColor();
  virtual TColor DefaultVGridLineColor();
  virtual TColor DefaultDateNavigatorContentColor();
  virtual TColor DefaultDateNavigatorHeaderColor();
  virtual TColor DefaultDateNavigatorHeaderTextColor(bool AIsHighlight);
  virtual TColor DefaultDateNavigatorHolydayTextColor();
  virtual TColor DefaultDateNavigatorInactiveTextColor();
  virtual TColor DefaultDateNavigatorSelectionColor();
  virtual TColor DefaultDateNavigatorSelectionTextColor();
  virtual TColor DefaultDateNavigatorSeparator1Color();
  virtual TColor DefaultDateNavigatorSeparator2Color();
  virtual TColor DefaultDateNavigatorTextColor();
  virtual TColor DefaultDateNavigatorTodayFrameColor();
  virtual TColor DefaultDateNavigatorTodayTextColor();
  virtual TColor DefaultSchedulerBackgroundColor();
  virtual TColor DefaultSchedulerBorderColor();
  virtual TColor DefaultSchedulerContentColor(int AResourceIndex);
  virtual TColor DefaultSchedulerControlColor();
  virtual TColor DefaultSchedulerNavigatorColor();
  virtual TColor DefaultSchedulerTextColor();
  virtual TColor DefaultSchedulerTimeRulerColor();
  virtual TColor DefaultSchedulerTimeRulerTextColor();
  virtual TColor DefaultSchedulerViewContentColor();
  virtual TColor DefaultSchedulerViewSelectedTextColor();
  virtual TColor DefaultSchedulerViewTextColor();
  virtual TColor DefaultSchedulerYearViewUnusedContentColor(bool AIsWorkTime);
  virtual TColor DefaultSelectionColor();
  virtual TColor DefaultSelectionTextColor();
  virtual TColor DefaultSeparatorColor();
  virtual TColor DefaultTabColor();
  virtual TColor DefaultTabTextColor();
  virtual TColor DefaultTabsBackgroundColor();
  virtual TColor DefaultRootTabsBackgroundColor();
  virtual TColor DefaultTimeGridMajorScaleColor();
  virtual TColor DefaultTimeGridMajorScaleTextColor();
  virtual TColor DefaultTimeGridMinorScaleColor();
  virtual TColor DefaultTimeGridMinorScaleTextColor();
  virtual TColor DefaultTimeGridSelectionBarColor();
  virtual TColor DefaultChartDiagramValueBorderColor();
  virtual TColor DefaultChartDiagramValueCaptionTextColor();
  virtual TColor DefaultChartHistogramAxisColor();
  virtual TColor DefaultChartHistogramGridLineColor();
  virtual TColor DefaultChartHistogramPlotColor();
  virtual TColor DefaultChartPieDiagramSeriesSiteBorderColor();
  virtual TColor DefaultChartPieDiagramSeriesSiteCaptionColor();
  virtual TColor DefaultChartPieDiagramSeriesSiteCaptionTextColor();
  virtual TColor DefaultChartToolBoxDataLevelInfoBorderColor();
  virtual TColor DefaultChartToolBoxItemSeparatorColor();
  virtual TColor DefaultLayoutViewContentColor();
  virtual TColor DefaultLayoutViewContentTextColor();
  virtual TColor DefaultLayoutViewSelectionTextColor();
  virtual TColor DefaultGridOptionsTreeViewCategoryColor(bool ASelected);
  virtual TColor DefaultGridOptionsTreeViewCategoryTextColor(bool ASelected);

protected:
  // Text on a highlighted date-navigator header.
  virtual TColor HighlightedTextColor();
};
using TkxCustomLookAndFeelPainterClass = TClassOf<TkxCustomLookAndFeelPainter>;
