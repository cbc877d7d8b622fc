/*
 * Declares a painter that stands in for the Office 11 painter through the same virtual interface,
 * so callers need not know whether a skin lies behind it. A caller asks for colours, sizes and
 * offsets, lays out its control with them, then passes the resulting rectangles to the matching
 * Draw methods. What the painter keeps is a resource name, a module handle and two lazily filled
 * pointers, one to the whole skin and one to its details alone. SkinInfo() moves the painter from
 * the second state to the first, so any call that reaches it can be the one that loads the skin. A
 * free function at the end answers which single colour an element gives an area, for callers that
 * can use a plain fill.
 */
#pragma once
// The skin painter: the whole painter interface answered from one skin. Each operation reads its
// element, colour or property from the painter's skin information object and draws the element;
// where the skin lacks it, the Office 11 look is drawn instead, so a partial skin still paints a
// complete control. The skin is read from its module resource on first use; until then only its
// details (name and icons) may be read, which lets skin lists show it without decoding images.

#include "controls/kxLookAndFeelPaintersOffice11.h"
#include "skins/qxSkinInfo.h"

// Adds no members to its base; what it adds is a type of its own, so that a class reference can be
// limited to information classes meant for this painter. The inherited constructors let it be
// created with the same arguments as TqxSkinInfo.
class TqxSkinLookAndFeelPainterInfo : public TqxSkinInfo {
  KX_CLASS(TqxSkinLookAndFeelPainterInfo, TqxSkinInfo)
  using TqxSkinInfo::TqxSkinInfo;
};
using TqxSkinLookAndFeelPainterInfoClass = TClassOf<TqxSkinLookAndFeelPainterInfo>;

// Overrides the Office 11 painter method by method, so an operation not declared here keeps the
// inherited behaviour. The size and offset methods and the Draw methods form pairs: a change to
// what one draws usually needs the same change in the one that measures it, or controls reserve
// the wrong space.
class TqxSkinLookAndFeelPainter : public TkxOffice11LookAndFeelPainter {
  KX_CLASS(TqxSkinLookAndFeelPainter, TkxOffice11LookAndFeelPainter)
  using TCreateArgs = std::tuple<String, HMODULE>;
  // Stores the resource's name and module; reads nothing. An empty name: a painter without a skin.
  TqxSkinLookAndFeelPainter(const String& ASkinResName, HMODULE ASkinResInstance);
  // Overrides a virtual destructor, so deleting the painter through a pointer to one of its base
  // classes still runs this one.
  ~TqxSkinLookAndFeelPainter() override;

  // Returns a class reference, not an object, so a descendant can name its own information class
  // by overriding this. The return type limits the choice to TqxSkinLookAndFeelPainterInfo and its
  // descendants. A virtual call made while the base constructor runs would not reach such an
  // override, which is one more reason to keep loading out of the constructor.
  virtual TqxSkinLookAndFeelPainterInfoClass GetSkinInfoClass();
  // Loads the whole skin on first call and drops the separately read details.
  TqxSkinLookAndFeelPainterInfo* SkinInfo();
  // The loaded skin's details, else the details read alone from the resource; nil without one.
  TqxSkinDetails* SkinDetails();
  // Returns a reference to the field, so it must not be held longer than the painter lives.
  // Reading it does not load the skin, and an empty result marks a painter without one.
  const String& GetSkinResName() const { return FSkinResName; }
  HMODULE GetSkinResInstance() const { return FSkinResInstance; }

  // The object comes back through the reference parameter as a plain TObject, so the caller must
  // know the real class before casting it. Check the result before using AData.
  bool GetPainterData(TObject*& AData) override;
  // Has the same shape as GetPainterData but hands out the details, which can be had without
  // loading the whole skin. Keep it that way: a list of skins that asked for the full data would
  // decode the images of each one.
  bool GetPainterDetails(TObject*& ADetails) override;
  String LookAndFeelName() override;
  TkxLookAndFeelStyle LookAndFeelStyle() override;

  // --- colours
  TColor DefaultContentColor() override;
  TColor DefaultContentEvenColor() override;
  TColor DefaultContentOddColor() override;
  TColor DefaultContentTextColor() override;
  // The edit state arrives as AKind, so one method serves each state. The text colour below takes
  // the same kind; ask both with the same value, or text and background may not suit each other.
  TColor DefaultEditorBackgroundColorEx(TkxEditStateColorKind AKind) override;
  TColor DefaultEditorTextColorEx(TkxEditStateColorKind AKind) override;
  TColor DefaultFilterBoxTextColor() override;
  TColor DefaultFixedSeparatorColor() override;
  TColor DefaultFooterColor() override;
  TColor DefaultFooterTextColor() override;
  TColor DefaultGridDetailsSiteColor() override;
  TColor DefaultGridLineColor() override;
  TColor DefaultGroupByBoxTextColor() override;
  TColor DefaultGroupColor() override;
  TColor DefaultGroupTextColor() override;
  TColor DefaultHeaderBackgroundColor() override;
  TColor DefaultHeaderBackgroundTextColor() override;
  TColor DefaultHeaderColor() override;
  TColor DefaultHeaderTextColor() override;
  TColor DefaultHyperlinkTextColor() override;
  TColor DefaultPreviewTextColor() override;
  TColor DefaultRecordSeparatorColor() override;
  TColor DefaultSizeGripAreaColor() override;
  TColor DefaultTreeListGridLineColor() override;
  TColor DefaultTreeListTreeLineColor() override;
  TColor DefaultVGridBandLineColor() override;
  TColor DefaultVGridCategoryColor() override;
  TColor DefaultVGridCategoryTextColor() override;
  TColor DefaultVGridHeaderColor() override;
  TColor DefaultVGridHeaderTextColor() override;
  TColor DefaultVGridLineColor() override;
  TColor DefaultDateNavigatorHeaderColor() override;
  // Only this one of the date navigator colours takes a flag, because the header text has a
  // separate highlighted look.
  TColor DefaultDateNavigatorHeaderTextColor(bool AIsHighlight) override;
  TColor DefaultDateNavigatorHolydayTextColor() override;
  TColor DefaultDateNavigatorInactiveTextColor() override;
  TColor DefaultDateNavigatorSelectionColor() override;
  TColor DefaultDateNavigatorSelectionTextColor() override;
  TColor DefaultDateNavigatorSeparator1Color() override;
  TColor DefaultDateNavigatorSeparator2Color() override;
  TColor DefaultDateNavigatorTextColor() override;
  TColor DefaultDateNavigatorTodayFrameColor() override;
  TColor DefaultDateNavigatorTodayTextColor() override;
  TColor DefaultSchedulerBackgroundColor() override;
  TColor DefaultSchedulerBorderColor() override;
  // The colour depends on the resource's index, so a caller must not reuse the answer for one
  // resource when painting another.
  TColor DefaultSchedulerContentColor(int AResourceIndex) override;
  TColor DefaultSchedulerControlColor() override;
  TColor DefaultSchedulerNavigatorColor() override;
  TColor DefaultSchedulerTimeRulerColor() override;
  TColor DefaultSchedulerTimeRulerTextColor() override;
  TColor DefaultSchedulerViewContentColor() override;
  TColor DefaultSchedulerViewSelectedTextColor() override;
  TColor DefaultSchedulerViewTextColor() override;
  TColor DefaultSchedulerYearViewUnusedContentColor(bool AIsWorkTime) override;
  TColor DefaultSelectionColor() override;
  TColor DefaultSelectionTextColor() override;
  TColor DefaultSeparatorColor() override;
  TColor DefaultTimeGridMajorScaleTextColor() override;
  TColor DefaultTimeGridMinorScaleTextColor() override;
  TColor DefaultChartHistogramPlotColor() override;
  TColor DefaultLayoutViewContentTextColor() override;
  TColor DefaultLayoutViewSelectionTextColor() override;
  // Category background and category text both take ASelected; pass the same value to both, so
  // that the text is coloured for the background it lies on.
  TColor DefaultGridOptionsTreeViewCategoryColor(bool ASelected) override;
  TColor DefaultGridOptionsTreeViewCategoryTextColor(bool ASelected) override;
  TColor GridGroupRowStyleOffice11ContentColor(bool AHasData) override;
  TColor GridGroupRowStyleOffice11SeparatorColor() override;
  TColor GridGroupRowStyleOffice11TextColor() override;
  TColor PivotGridHeadersAreaColor() override;
  TColor PivotGridHeadersAreaTextColor() override;
  TColor FooterSeparatorColor() override;
  TColor GetHintBorderColor() override;
  TColor ScreenTipGetDescriptionTextColor() override;
  TColor ScreenTipGetTitleTextColor() override;
  // ADefaultColor is the caller's own colour, handed in so that the answer can fall back on it.
  // The colour also depends on the direction and state of the button, so ask again when the state
  // changes.
  TColor SchedulerNavigationButtonTextColor(bool AIsNextButton, TkxButtonState AState,
                                            TColor ADefaultColor) override;
  TColor EditButtonTextColor() override;
  TColor GetContainerBorderColor(bool AIsHighlightBorder) override;
  // Text on a progress bar can lie partly over the filled area and partly over the empty one, so
  // it may need two colours. For a bar 200 wide at 50 percent, text from 80 to 120 crosses the
  // edge at 100: its left half asks with true, its right half with false.
  TColor ProgressBarTextColorEx(bool AIsFilledArea) override;
  TColor GroupBoxTextColor(bool AEnabled, TkxGroupBoxCaptionPosition ACaptionPosition) override;
  TColor PanelTextColor() override;
  TColor TrackBarTicksColor(bool AText) override;
  TColor LayoutControlEmptyAreaColor() override;
  TColor CalcEditButtonTextColor(TkxCalcButtonKind AButtonKind) override;
  TColor GetCustomizationFormListBackgroundColor() override;
  // Takes the state of the whole edit, while the node text colour takes the state of a button. The
  // two are different enumerations and cannot stand in for each other.
  TColor BreadcrumbEditBackgroundColor(TqxBreadcrumbEditState AState) override;
  // The borders' colour of the state, else of the normal state; clDefault when the skin has none.
  virtual TColor BreadcrumbEditBordersColor(TqxBreadcrumbEditState AState);
  TColor BreadcrumbEditNodeTextColor(TqxBreadcrumbEditButtonState AState) override;
  TColor DropDownListBoxItemTextColor(bool ASelected) override;
  TColor AlertWindowNavigationPanelTextColor() override;
  TColor AlertWindowTextColor() override;
  // AState is a non-const reference, so the argument must be a variable and may be changed by the
  // call. DrawGalleryItemSelection takes the same type as const.
  TColor GetGalleryItemTextColor(TqxGalleryItemViewState& AState) override;
  TColor GetColorGalleryGlyphFrameColor() override;
  // Both colours come back through the parameters, so neither needs a meaningful value before the
  // call.
  void GetBevelShapeColors(TColor& AColor1, TColor& AColor2) override;

  // --- sizes, offsets and fixed answers
  int SeparatorSize() override;
  // Default arguments are taken from the static type at the call, not from the override that runs.
  // The default here must therefore equal the one in the base declaration, or the same call would
  // mean different things through different pointer types. This holds for every default argument
  // on the overrides below.
  int ButtonBorderSize(TkxButtonState AState = kxbsNormal) override;
  int ExpandButtonSize() override;
  int ScreenTipGetFooterLineSize() override;
  int TrackBarTrackSize() override;
  TSize SizeGripSize() override;
  TSize RadioButtonSize() override;
  TSize CheckButtonSize() override;
  TSize EditButtonSize() override;
  TSize NavigatorButtonGlyphSize() override;
  TSize GetZoomInButtonSize() override;
  TSize GetZoomOutButtonSize() override;
  TSize SliderButtonSize(TkxArrowDirection ADirection) override;
  // The orientation is that of the track bar. Pass the same AHorizontal here as to
  // DrawTrackBarThumb, otherwise width and height are those of the turned thumb.
  TSize TrackBarThumbSize(bool AHorizontal) override;
  TSize ClockSize() override;
  // The flag here is AVertical, while DrawScrollBarPart and DrawScrollBarBackground take
  // AHorizontal. Both are plain bool, so passing one where the other is wanted compiles without a
  // word.
  int ScrollBarMinimalThumbSize(bool AVertical) override;
  int LabelLineHeight() override;
  int DropDownListBoxSeparatorSize() override;
  int BreadcrumbEditButtonAreaSeparatorSize() override;
  int BreadcrumbEditDropDownButtonWidth() override;
  TSize SmallCloseButtonSize() override;
  TSize BreadcrumbEditProgressChunkOverlaySize() override;
  // A size held in a TPoint, unlike most of its neighbours: X is the width and Y the height.
  // SummarySortingMarkSize does the same.
  TPoint FilterCloseButtonSize() override;
  TSize FilterSmartTagSize() override;
  TSize GetSplitterSize(bool AHorizontal) override;
  // The TRect holds four border widths, not a place on the canvas. With widths (2, 18, 2, 2), a
  // box of (0, 0, 100, 80) keeps (2, 18, 98, 78) for its content. The side that holds the caption
  // depends on ACaptionPosition, so widths got for one position do not fit another.
  TRect GroupBoxBorderSize(bool ACaption, TkxGroupBoxCaptionPosition ACaptionPosition) override;
  int GroupBoxCaptionTailSize(TkxGroupBoxCaptionPosition ACaptionPosition) override;
  int LayoutViewRecordCaptionTailSize(TkxGroupBoxCaptionPosition ACaptionPosition) override;
  bool IsGroupBoxTransparent(bool AIsCaption, TkxGroupBoxCaptionPosition ACaptionPosition) override;
  // Takes the same border rectangle, caption position and borders as DrawGroupBoxContent. Pass
  // exactly what the drawing call gets, since the answer describes that picture and no other.
  TRect GroupBoxOpaqueContentRect(const TRect& ABorderRect, TkxGroupBoxCaptionPosition ACaptionPosition,
                                  TkxBorders ABorders = kxBordersAll) override;
  // ABox is the area asked about, inside the picture that the first three arguments describe. They
  // must match the drawing call, or a caller that fills with the returned colour paints something
  // DrawGroupBoxContent would not have.
  DWORD GroupBoxContentFill(const TRect& ABorderRect, TkxGroupBoxCaptionPosition ACaptionPosition,
                            TkxBorders ABorders, const TRect& ABox) override;
  TRect ProgressBarBorderSize(bool AVertical) override;
  // Offsets from each side, again not a rectangle to draw in. The other offset, padding and
  // spacing methods that return a TRect are read the same way.
  TRect SchedulerEventProgressOffsets() override;
  TRect BreadcrumbEditNodeTextOffsets() override;
  TRect AlertWindowContentOffsets() override;
  TRect AlertWindowButtonContentOffsets(TqxAlertWindowButtonKind AKind) override;
  TRect NavigatorButtonGlyphPadding() override;
  TRect PrintPreviewPageBordersWidth() override;
  // The offsets depend on whether the button is first or last in its row. A lone button is both,
  // so both flags are true; DrawBreadcrumbEditButton takes the same pair and must be given the
  // same values.
  TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) override;
  TRect BreadcrumbEditProgressChunkPadding() override;
  TRect LayoutViewGetPadding(TkxLayoutElement AElement) override;
  TRect LayoutViewGetSpacing(TkxLayoutElement AElement) override;
  int FooterCellBorderSize() override;
  int AlertWindowCornerRadius() override;
  TRect DropDownListBoxItemImageOffsets() override;
  TRect DropDownListBoxItemTextOffsets() override;
  // Gives three answers through its reference parameters: border widths, arrow size and whether
  // there is room set apart for text. A layout should look at AHasTextArea before it measures or
  // places a caption.
  void SchedulerNavigationButtonSizes(bool AIsNextButton, TRect& ABorders, TSize& AArrowSize,
                                      bool& AHasTextArea) override;
  // ABounds goes in and may come out changed, so use the value after the call for drawing and hit
  // testing. The sizes of both buttons' texts are passed although AIsNextButton names a single
  // button; supply both even when laying out one.
  void CalculateSchedulerNavigationButtonRects(bool AIsNextButton, bool ACollapsed,
                                               const TSize& APrevButtonTextSize,
                                               const TSize& ANextButtonTextSize, TRect& ABounds,
                                               TRect& ATextRect, TRect& AArrowRect) override;
  int GetContainerBorderWidth(TkxContainerBorderStyle ABorderStyle) override;
  // The border and the client edge inside it are measured by separate methods. A popup that shows
  // a client edge has to reserve both widths, and DrawEditPopupWindowBorder must then get
  // AClientEdge as true.
  int GetEditPopupWindowBorderWidth(TkxEditPopupBorderStyle AStyle) override;
  int GetEditPopupWindowClientEdgeWidth(TkxEditPopupBorderStyle AStyle) override;
  int DropDownListBoxBordersSize() override;
  int EditButtonTextOffset() override;
  bool NavigatorBorderOverlap() override;
  // A shift, not a position: add X and Y to the glyph's place while the button is pressed. At (1,
  // 1) a glyph at (10, 6) is drawn at (11, 7).
  TPoint NavigatorButtonPressedGlyphOffset() override;
  // Answers a question of order and draws nothing. Whatever is painted later covers what was
  // painted before it, so a caller must ask before painting either the cells or the area around
  // them. The footer, indicator and gallery methods below settle the same question for their own
  // parts.
  bool HeaderDrawCellsFirst() override;
  bool FooterDrawCellsFirst() override;
  bool IndicatorDrawItemsFirst() override;
  bool DrawGalleryItemSelectionFirst() override;
  bool BreadcrumbEditIsFadingSupports() override;
  int GridBordersOverlapSize() override;
  TPoint SummarySortingMarkSize() override;
  // A separate question from HeaderDrawCellsFirst, although the names are close. Changing the
  // answer of one leaves the other as it was.
  bool GridDrawHeaderCellsFirst() override;
  // The borders depend on which neighbours a header has, so they must be worked out again when
  // columns are moved, hidden or added beside it.
  TkxBorders HeaderBorders(TkxNeighbors ANeighbors) override;

  // --- drawing
  TColor ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor = clDefault) override;
  // clDefault for AColor or ATextColor means that the caller asks for no colour of its own, which
  // leaves the choice to the painter.
  void DrawButton(TkxCanvas* ACanvas, const TRect& R, const String& ACaption, TkxButtonState AState,
                  bool ADrawBorder = true, TColor AColor = clDefault, TColor ATextColor = clDefault,
                  bool AWordWrap = false, bool AIsToolButton = false) override;
  void DrawBorder(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawContainerBorder(TkxCanvas* ACanvas, const TRect& R, TkxContainerBorderStyle AStyle, int AWidth,
                           TColor AColor, TkxBorders ABorders) override;
  void DrawLabelLine(TkxCanvas* ACanvas, const TRect& R, TColor AOuterColor, TColor AInnerColor,
                     bool AIsVertical) override;
  // R is a non-const reference and may be changed by the call. Pass a copy when the original
  // rectangle is still needed afterwards.
  void DrawEditPopupWindowBorder(TkxCanvas* ACanvas, TRect& R, TkxEditPopupBorderStyle ABorderStyle,
                                 bool AClientEdge) override;
  void DrawLayoutControlBackground(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawScrollBoxBackground(TkxCanvas* ACanvas, const TRect& R, TColor AColor) override;
  void DrawWindowContent(TkxCanvas* ACanvas, const TRect& ARect) override;
  void DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                        TColor AColor = clDefault) override;
  void DrawExpandButtonEx(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState, bool AExpanded,
                          TkxRotationAngle ARotationAngle = ra0) override;
  void DrawSmallExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                             TColor AColor = clDefault) override;
  void DrawScrollBarBackground(TkxCanvas* ACanvas, const TRect& R, bool AHorizontal) override;
  // The flag comes before the rectangle here but after it in DrawScrollBarBackground; mind the
  // order when editing calls to both.
  void DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R, TkxScrollBarPart APart,
                         TkxButtonState AState) override;
  void DrawSliderButton(TkxCanvas* ACanvas, const TRect& ARect, TkxArrowDirection ADirection,
                        TkxButtonState AState) override;
  void DrawSmallButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawSmallCloseButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  using TkxOffice11LookAndFeelPainter::DrawCheckButton;
  // Declaring one overload in a derived class hides the others of that name in the base. The using
  // declaration above brings them back, and without it calls to the inherited forms through this
  // type would not compile or would pick the wrong one.
  void DrawCheckButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                       TkxCheckBoxState ACheckState) override;
  // Takes a corner instead of a rectangle, so the extent has to come from RadioButtonSize. A
  // caller that reserves some other size gets a button that does not fit its space.
  void DrawRadioButton(TkxCanvas* ACanvas, int X, int Y, TkxButtonState AButtonState, bool AChecked,
                       bool AFocused, TColor ABrushColor, bool AIsDesigning = false) override;
  void DrawEditorButton(TkxCanvas* ACanvas, const TRect& ARect, TkxEditBtnKind AButtonKind,
                        TkxButtonState AState, TkxEditBtnPosition APosition = kxbpRight) override;
  void DrawNavigatorButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                           TColor ABackgroundColor) override;
  void DrawNavigatorBorder(TkxCanvas* ACanvas, const TRect& R, bool ASelected) override;
  void DrawProgressBarBorder(TkxCanvas* ACanvas, const TRect& ARect, bool AVertical) override;
  void DrawProgressBarChunk(TkxCanvas* ACanvas, const TRect& ARect, bool AVertical) override;
  void DrawGroupBoxBackground(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ARect) override;
  void DrawGroupBoxCaption(TkxCanvas* ACanvas, const TRect& ACaptionRect, const TRect& ATextRect,
                           TkxGroupBoxCaptionPosition ACaptionPosition) override;
  void DrawGroupBoxContent(TkxCanvas* ACanvas, const TRect& ABorderRect,
                           TkxGroupBoxCaptionPosition ACaptionPosition,
                           TkxBorders ABorders = kxBordersAll) override;
  void DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TkxGroupBoxCaptionPosition ACaptionPosition,
                         TkxBorders ABorders = kxBordersAll) override;
  void DrawPanelBorders(TkxCanvas* ACanvas, const TRect& ABorderRect) override;
  // The part of ABorderRect that DrawPanelBorders leaves untouched; empty where it cannot tell.
  TRect PanelBordersClearRect(const TRect& ABorderRect);
  void DrawPanelContent(TkxCanvas* ACanvas, const TRect& ABorderRect, bool ABorder) override;
  // The whole header in one call. AIsLast and AIsGroup exist only here, so DrawHeaderEx cannot be
  // told about either. AOnDrawBackground may be empty, so it must be tested before it is called.
  void DrawHeader(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                  TkxNeighbors ANeighbors, TkxBorders ABorders, TkxButtonState AState,
                  TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                  bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                  TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr,
                  bool AIsLast = false, bool AIsGroup = false) override;
  void DrawHeaderEx(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                    TkxNeighbors ANeighbors, TkxBorders ABorders, TkxButtonState AState,
                    TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                    bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                    TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawHeaderSeparator(TkxCanvas* ACanvas, const TRect& ABounds, int AIndentSize, TColor AColor,
                           const TkxViewParams& AViewParams) override;
  // The rectangle belongs to the caller. The summary mark below has a size of its own, given by
  // SummarySortingMarkSize, and the two are not interchangeable.
  void DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawGroupByBox(TkxCanvas* ACanvas, const TRect& ARect, bool ATransparent, TColor ABackgroundColor,
                      TBitmap* ABackgroundBitmap) override;
  void DrawFilterPanel(TkxCanvas* ACanvas, const TRect& ARect, bool ATransparent, TColor ABackgroundColor,
                       TBitmap* ABackgroundBitmap) override;
  void DrawHintBackground(TkxCanvas* ACanvas, const TRect& ARect, TColor AColor = clDefault) override;
  void ScreenTipDrawBackground(TkxCanvas* ACanvas, const TRect& ARect) override;
  void ScreenTipDrawFooterLine(TkxCanvas* ACanvas, const TRect& ARect) override;
  void DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect, bool AHasBorders) override;
  void DrawDropDownListBoxGutterBackground(TkxCanvas* ACanvas, const TRect& ARect) override;
  // The selection and the gutter come as two rectangles, because the item's image and its text lie
  // on different backgrounds. Both must be in the same canvas coordinates.
  void DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect,
                                    const TRect& AGutterRect) override;
  void DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                    const TRect& AGutterRect) override;
  void DrawZoomInButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawZoomOutButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawGalleryBackground(TkxCanvas* ACanvas, const TRect& ABounds) override;
  void DrawGalleryItemImageFrame(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawAlertWindowNavigationPanel(TkxCanvas* ACanvas, const TRect& ABounds) override;
  void DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawSplitter(TkxCanvas* ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                    bool AHorizontal) override;

  void DrawGroupBoxExpandButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState, bool AExpanded,
                                TkxRotationAngle ARotationAngle = ra0) override;
  // ASelection is passed whether or not a selection is shown, so AShowSelection, not an empty
  // rectangle, is what says that there is one.
  void DrawTrackBarTrack(TkxCanvas* ACanvas, const TRect& ARect, const TRect& ASelection, bool AShowSelection,
                         bool AEnabled, bool AHorizontal, TColor ATrackColor) override;
  void DrawTrackBarThumb(TkxCanvas* ACanvas, const TRect& ARect, TkxButtonState AState, bool AHorizontal,
                         TkxTrackBarTicksAlign ATicks, TColor AThumbColor) override;
  void DrawFooterCellBorder(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawFooterCellContent(TkxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                             TkxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText,
                             TFont* AFont, TColor ATextColor, TColor ABkColor,
                             const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawFooterContent(TkxCanvas* ACanvas, const TRect& ARect, const TkxViewParams& AViewParams) override;
  void DrawFooterBorderEx(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders) override;
  void DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                bool AIsFilterActive) override;
  void DrawFilterCloseButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawFilterSmartTag(TkxCanvas* ACanvas, const TRect& R, TkxFilterSmartTagState AState,
                          bool AIsFilterActive) override;
  void DrawIndicatorImage(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind) override;
  void DrawIndicatorCustomizationMark(TkxCanvas* ACanvas, const TRect& R, TColor AColor) override;
  void DrawIndicatorItem(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind, TColor AColor,
                         const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawIndicatorItemEx(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind, TColor AColor,
                           const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds, const String& AText, TkxNeighbors ANeighbors,
                       const TkxViewParams& AViewParams, TkxArrowDirections AArrows, int ASideWidth,
                       const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  // R is a non-const reference, so the header may change it. Lay out what follows from the value
  // after the call.
  void DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R) override;
  // ABounds is the whole progress area and AProgress the finished part, both as rectangles on the
  // canvas. In bounds 100 wide starting at 20, 40 percent gives a part from 20 to 60.
  void DrawSchedulerEventProgress(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& AProgress,
                                  const TkxViewParams& AViewParams, bool ATransparent) override;
  void DrawSchedulerMilestone(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawPrintPreviewBackground(TkxCanvas* ACanvas, const TRect& R) override;
  // Takes border and content rectangles apart; the distance between them should come from
  // PrintPreviewPageBordersWidth, so that the frame fits around the page.
  void DrawPrintPreviewPageBackground(TkxCanvas* ACanvas, const TRect& ABorderRect, const TRect& AContentRect,
                                      bool ASelected, bool ADrawContent) override;
  void DrawGalleryGroupHeader(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                              const String& AText, TFont* AFont, TColor ATextColor) override;
  void DrawGalleryItemSelection(TkxCanvas* ACanvas, const TRect& R,
                                const TqxGalleryItemViewState& AViewState) override;
  // The default for ABorders is the empty set, while LayoutViewDrawRecordContent defaults to all
  // borders. Leaving the argument out therefore means opposite things in the two.
  void LayoutViewDrawItem(TkxCanvas* ACanvas, const TRect& ABounds, TkxButtonState AState,
                          TkxBorders ABorders = {}) override;
  void LayoutViewDrawRecordCaption(TkxCanvas* ACanvas, const TRect& ABounds,
                                   TkxGroupBoxCaptionPosition APosition, TkxButtonState AState) override;
  void LayoutViewDrawRecordContent(TkxCanvas* ACanvas, const TRect& ABounds,
                                   TkxGroupBoxCaptionPosition ACaptionPosition, TkxButtonState AState,
                                   TkxBorders ABorders = kxBordersAll) override;
  void LayoutViewDrawRecordExpandButton(TkxCanvas* ACanvas, const TRect& ABounds, TkxButtonState AState,
                                        bool AExpanded) override;
  void DrawAlertWindowBackground(TkxCanvas* ACanvas, const TRect& ABounds) override;
  // ADown is given apart from AState, so a button that stays down can still be shown as hot or
  // disabled.
  void DrawAlertWindowButton(TkxCanvas* ACanvas, const TRect& ABounds, TkxButtonState AState,
                             TqxAlertWindowButtonKind AKind, bool ADown = false) override;
  void DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect, TkxBorders ABorders,
                                 TqxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditButtonAreaSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                             TqxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect, TqxBreadcrumbEditButtonState AState,
                                bool AIsFirst, bool AIsLast) override;
  void DrawBreadcrumbEditDropDownButton(TkxCanvas* ACanvas, const TRect& ARect,
                                        TqxBreadcrumbEditButtonState AState, bool AIsInEditor) override;
  // The glyph can be drawn without its button. Use the same state and AIsInEditor as for
  // DrawBreadcrumbEditDropDownButton, so that the two belong together.
  void DrawBreadcrumbEditDropDownButtonGlyph(TkxCanvas* ACanvas, const TRect& ARect,
                                             TqxBreadcrumbEditButtonState AState, bool AIsInEditor) override;
  void DrawBreadcrumbEditNode(TkxCanvas* ACanvas, const TRect& R, TqxBreadcrumbEditButtonState AState,
                              bool AHasDelimiter) override;
  void DrawBreadcrumbEditNodeDelimiter(TkxCanvas* ACanvas, const TRect& R,
                                       TqxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditNodeDelimiterGlyph(TkxCanvas* ACanvas, const TRect& R,
                                            TqxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditNodeMoreButtonGlyph(TkxCanvas* ACanvas, const TRect& R,
                                             TqxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditProgressChunk(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawBreadcrumbEditProgressChunkOverlay(TkxCanvas* ACanvas, const TRect& R) override;
  // The group's colour fills the shape of the element's second image.
  void DrawSchedulerGroup(TkxCanvas* ACanvas, const TRect& R, TColor AColor) override;
  // A disabled glyph is turned grey, weighted by its alpha so that faint pixels stay light.
  void DrawNavigatorButtonGlyph(TkxCanvas* ACanvas, TCustomImageList* AImageList, int AImageIndex,
                                const TRect& AGlyphRect, bool AEnabled, bool AUserGlyphs) override;
  // A TDateTime counts days, and its fraction is the time of day: 0.75 is 18:00, which a
  // twelve-hour dial shows as six. The date part has no bearing on where the hands stand.
  void DrawClock(TkxCanvas* ACanvas, const TRect& ARect, TDateTime ADateTime,
                 TColor ABackgroundColor) override;

protected:
  // The header's or footer cell's element is the background: only the text goes on it.
  void DrawHeaderCellContent(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                             TkxButtonState AState, TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                             bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont,
                             TColor ATextColor, TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground,
                             bool AIsFooter) override;
  // Only the text: the header's element is the background.
  void DrawHeaderContent(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                         TkxButtonState AState, TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                         bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont,
                         TColor ATextColor, TColor ABkColor,
                         const TkxDrawBackgroundEvent& AOnDrawBackground) override;
  // Draws the button's body and arrow. AArrowRect should be the one worked out by
  // CalculateSchedulerNavigationButtonRects for the same button, as the text is placed to keep
  // clear of it.
  void DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect, const TRect& AArrowRect,
                                         bool AIsNextButton, TkxButtonState AState) override;
  // Protected, as is the size grip hook below: outside callers come in through the base class, and
  // only the drawing step is replaced here.
  void DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  void DoDrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect) override;

private:
  // Holds the details while they have been read on their own. SkinInfo() drops them when it loads
  // the skin, so a pointer got earlier from SkinDetails() must not be kept across that call; ask
  // again instead.
  TqxSkinDetails* FSkinDetails = nullptr;
  // Null until the first call of SkinInfo(). Go through that method rather than the field, or code
  // that runs before the first load finds nothing here.
  TqxSkinLookAndFeelPainterInfo* FSkinInfo = nullptr;
  // Only the handle is stored, and the resource is read later, so the module must stay loaded at
  // least until the skin has been read.
  HMODULE FSkinResInstance = nullptr;
  String FSkinResName;
};
using TqxSkinLookAndFeelPainterClass = TClassOf<TqxSkinLookAndFeelPainter>;
// The one opaque colour (ARGB) AElement drawn over R gives every pixel of ABox; 0 where it gives
// more than that colour there.
DWORD qxSkinElementPlainFill(TqxSkinElement* AElement, const TRect& R, const TRect& ABox);
