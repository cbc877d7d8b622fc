#pragma once
// The library's own multi-line text drawing: a text is broken into rows that fit a rectangle, the
// rows are placed by horizontal and vertical alignment, and painted with an end ellipsis,
// justification, a highlighted range and a pattern in place of unreadably small text. Layout and
// painting are separate steps, so a caller can measure (row count, needed rectangle) without
// painting, or measure with its own routine.

#include <vector>

#include "foundation/qxUnits.h"
#include "platform/framework/Colors.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Types.h"
#include "platform/gdi/wingdi.h"

KX_ENUM(TkxTextAlignX, taLeft, taCenterX, taRight, taJustifyX, taDistributeX);
KX_ENUM(TkxTextAlignY, taTop, taCenterY, taBottom, taDistributeY);

// The text layout flags; bits 0-2 hold a TkxTextAlignX, bits 4-5 a TkxTextAlignY.
constexpr DWORD kxtoLeft = 0x0, kxtoCenterX = 0x1, kxtoRight = 0x2, kxtoJustifyX = 0x3, kxtoDistributeX = 0x4;
constexpr DWORD kxtoTop = 0x00, kxtoCenterY = 0x10, kxtoBottom = 0x20, kxtoDistributeY = 0x30;
constexpr DWORD kxtoWordBreak = 0x100;
constexpr DWORD kxtoSingleLine = 0x200;
constexpr DWORD kxtoExpandTabs = 0x400;
constexpr DWORD kxtoEndEllipsis = 0x800;
constexpr DWORD kxtoPatternedText = 0x1000;
constexpr DWORD kxtoExternalLeading = 0x2000;
constexpr DWORD kxtoEditControl = 0x4000;
constexpr DWORD kxtoNoClip = 0x8000;
constexpr DWORD kxtoAutoIndents = 0x10000;
constexpr DWORD kxtoCharBreak = 0x20000;
constexpr DWORD kxtoPreventLeftExceed = 0x40000;
constexpr DWORD kxtoPreventTopExceed = 0x80000;
constexpr DWORD kxtoCalcRect = 0x100000;
constexpr DWORD kxtoCalcRowCount = 0x200000;
constexpr DWORD kxtoHidePrefix = 0x1000000;
constexpr DWORD kxtoExcelStyle = 0x2000000;

struct TkxTextParams {
  int RowHeight;         // the font's height
  int tmExternalLeading; // 0 unless asked for
  int FullRowHeight;     // the step from one row to the next
  int EndEllipsisWidth;  // of "...", or 0
  bool Bold;
  WCHAR BreakChar;
  TkxTextAlignX TextAlignX;
  TkxTextAlignY TextAlignY;
  bool WordBreak, SingleLine, ExpandTabs, EndEllipsis, ExternalLeading, EditControl, ExcelStyle, NoClip,
      AutoIndents, PatternedText, PreventLeftExceed, PreventTopExceed, CharBreak, CalcRowCount, CalcRect;
  int MaxCharWidth;
  BYTE CharSet;
  int OnePixel; // one device pixel in logical units
  bool HidePrefix;
};

struct TkxTextRow {
  const WCHAR* Text; // into the text the rows were built from
  int TextLength;
  TSize TextExtents;
  int BreakCount; // spaces and tabs inside the row, for justification
  int TextOriginX;
  int TextOriginY;
  int StartOffset; // of the row's first character in the whole text
};
using TkxDynamicTextRows = std::vector<TkxTextRow>;

// The first 32 rows live inline, so the common case allocates nothing.
struct TkxTextRows {
  int Count = 0;
  String Text; // the text the rows point into, when the layout had to change it
  TkxTextRow StaticRows[32] = {};
  TkxDynamicTextRows DynamicRows;

  TkxTextRow& Row(int AIndex) { return AIndex < 32 ? StaticRows[AIndex] : DynamicRows[AIndex - 32]; }
  const TkxTextRow& Row(int AIndex) const {
    return AIndex < 32 ? StaticRows[AIndex] : DynamicRows[AIndex - 32];
  }
  // Grows the dynamic part with four spare rows and clears row ACount - 1.
  void SetCount(int ACount);
  // Drops the rows and the dynamic part.
  void Clear();
};

using TkxCalcTextExtentsProc = void (*)(HDC ADC, const WCHAR* AText, int ALength, TSize& ASize,
                                        void* AUserData, bool AExpandTabs);

// With AExpandTabs the tabs are expanded at the default stops.
void kxMeasureText(HDC ADC, const WCHAR* AText, int ALength, TSize& ASize, bool AExpandTabs);

void kxTextParamsForDC(HDC ADC, DWORD AFlags, TkxTextParams& AParams, double ALineSpacing = 1.0);
void kxTextParamsForCanvas(TCanvas* ACanvas, DWORD AFlags, TkxTextParams& AParams, double ALineSpacing = 1.0);
// R less the automatic indents and ALeftIndent, ARightIndent pixels; kxTextOuterRect adds them back.
TRect kxTextAreaRect(const TRect& R, const TkxTextParams& AParams, int ALeftIndent = 0, int ARightIndent = 0);
TRect kxTextOuterRect(const TRect& R, const TkxTextParams& AParams, int ALeftIndent = 0,
                      int ARightIndent = 0);

// True when the whole text fits R (measuring always answers true). A null ACalcTextExtentsProc
// measures with kxMeasureText.
bool kxBuildTextRows(HDC ADC, const WCHAR* AText, int ATextLength,
                     TkxCalcTextExtentsProc ACalcTextExtentsProc, void* AUserData, int AMaxLineCount,
                     int& ACount, TkxTextRows& ATextRows, const TkxTextParams& AParams, const TRect& R);
// Distributed rows change AParams' row step.
void kxPlaceTextRows(HDC ADC, const TRect& R, TkxTextParams& AParams, int ARowCount, TkxTextRows& ATextRows);
void kxPaintTextRows(HDC ADC, const TRect& R, const TkxTextParams& AParams, bool ATextCut,
                     TColor AHighlightTextColor, TColor AHighlightColor, int AHighlightLength,
                     int AHighlightStart, int ARowCount, const TkxTextRows& ATextRows);
int kxWidestTextRow(const TkxTextRows& ATextRows, int ARowCount);

// The whole pipeline. Answers the row count with kxtoCalcRowCount, else the height used (the row
// count when that is 0); with kxtoCalcRect R becomes the rectangle the text needs.
int kxDrawTextBlock(HDC ADC, const String& AText, TRect& R, double ALineSpacing, TColor ATextColor,
                    int ALeftIndent, int ARightIndent, int AMaxLineCount, TColor AHighlightTextColor,
                    TColor AHighlightColor, TFont* AFont, int AHighlightLength, int AHighlightStart,
                    DWORD AFlags);

// A copy of the DC's clip region (null without one); the clip is narrowed to R.
HRGN kxSaveAndIntersectClip(HDC ADC, const TRect& R);
// Selects the saved region back (null removes the clip) and deletes it.
void kxRestoreSavedClip(HDC ADC, HRGN& ARegion);

extern const TqxUnit kxDrawTextUtilsUnit;
