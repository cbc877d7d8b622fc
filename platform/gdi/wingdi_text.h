/*
 * Extends the drawing interface with text: drawing strings through a device context, measuring
 * them, describing the selected font and finding installed ones. Font, colours, alignment and
 * spacing come from the context, so measuring agrees with drawing when both run with the same
 * state. A LOGFONTW is the request; the metric structures report what was actually chosen. The
 * enumeration structures begin with the simpler ones, which lets one callback type receive the
 * longer records.
 */
#pragma once
// Text under the platform's names: the font and text structures, the text drawing and measuring
// functions, DrawTextW and its flags, font enumeration and private fonts.

#include "platform/gdi/wingdi.h"
#include "platform/rtl/windef.h"

// ---------------------------------------------------------------------------------------------
// Structures

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  // Part of tmHeight, which is ascent plus descent; external leading is extra space between lines.
  // Height less internal leading is the em size: 16 - 3 = 13, the size that an lfHeight of -13
  // requests.
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

struct NEWTEXTMETRICW {
  // The fields down to tmCharSet repeat TEXTMETRICW in the same order, so an enumeration callback
  // can read this record through its TEXTMETRICW pointer. Keep the two lists in step.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};

struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXW {
  NEWTEXTMETRICW ntmTm;
  FONTSIGNATURE ntmFontSig;
};

constexpr int LF_FULLFACESIZE = 64;
struct ENUMLOGFONTEXW {
  // Must stay first: the callback is given a LOGFONTW pointer and casts it to reach the full name,
  // style and script.
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
  WCHAR elfScript[LF_FACESIZE];
};

struct PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
};

// Name fields hold byte offsets from the structure's start to strings that follow it.
struct OUTLINETEXTMETRICW {
  UINT otmSize;
  TEXTMETRICW otmTextMetrics;
  BYTE otmFiller;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection;
  UINT otmfsType;
  int otmsCharSlopeRise;
  int otmsCharSlopeRun;
  int otmItalicAngle;
  UINT otmEMSquare;
  int otmAscent;
  int otmDescent;
  UINT otmLineGap;
  UINT otmsCapEmHeight;
  UINT otmsXHeight;
  RECT otmrcFontBox;
  int otmMacAscent;
  int otmMacDescent;
  UINT otmMacLineGap;
  UINT otmusMinimumPPEM;
  POINT otmptSubscriptSize;
  POINT otmptSubscriptOffset;
  POINT otmptSuperscriptSize;
  POINT otmptSuperscriptOffset;
  UINT otmsStrikeoutSize;
  int otmsStrikeoutPosition;
  int otmsUnderscoreSize;
  int otmsUnderscorePosition;
  // Despite the pointer type, add this value to the structure's address to reach the name.
  // Following it directly would read from a tiny, invalid address.
  char* otmpFamilyName;
  char* otmpFaceName;
  char* otmpStyleName;
  char* otmpFullName;
};

struct ABC {
  // The advance is A + B + C, where A and C may be negative when ink overhangs the cell. With A =
  // -1, B = 9 and C = 1 the pen moves 9 and the ink starts one pixel left of it.
  int abcA;
  UINT abcB;
  int abcC;
};

struct DRAWTEXTPARAMS {
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
};

using FONTENUMPROCW = int (*)(const LOGFONTW* lpelfe, const TEXTMETRICW* lpntme, DWORD FontType, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Constants

constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
// Vertical centring and DT_BOTTOM take effect together with DT_SINGLELINE.
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
// In DrawTextW this turns bits 8 to 15 of the format into the tab width, the same bits as
// DT_NOCLIP to DT_END_ELLIPSIS. DT_TABSTOP | (4 << 8) is 0x480, whose 0x400 would otherwise mean
// DT_CALCRECT, so those flags cannot be combined with it.
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
// Computes the rectangle and draws nothing; lprc is changed to fit the text.
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
constexpr UINT ETO_GLYPH_INDEX = 0x0010;
constexpr UINT ETO_RTLREADING = 0x0080;
constexpr UINT ETO_IGNORELANGUAGE = 0x1000;
// The spacing array then holds pairs of x and y advances, so it needs 2 * c entries instead of c.
constexpr UINT ETO_PDY = 0x2000;

constexpr UINT VTA_BASELINE = TA_BASELINE;
constexpr UINT VTA_LEFT = TA_BOTTOM;
constexpr UINT VTA_RIGHT = TA_TOP;
constexpr UINT VTA_CENTER = TA_CENTER;
constexpr UINT VTA_BOTTOM = TA_RIGHT;
constexpr UINT VTA_TOP = TA_LEFT;
// Combines to 0x11F. The remaining alignments are subsets of these bits, so this mask covers them
// too.
constexpr UINT TA_MASK = TA_BASELINE | TA_CENTER | TA_UPDATECP | TA_RTLREADING;

// The sense is the reverse of the name: the bit is set for a variable-pitch font and clear for a
// fixed-pitch one.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_DEVICE = 0x08;
constexpr BYTE TMPF_TRUETYPE = 0x04;

constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;
constexpr BYTE MONO_FONT = 8;

constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGEUL_CHARSET = 129;
constexpr BYTE HANGUL_CHARSET = 129;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE JOHAB_CHARSET = 130;
constexpr BYTE HEBREW_CHARSET = 177;
constexpr BYTE ARABIC_CHARSET = 178;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE TURKISH_CHARSET = 162;
constexpr BYTE VIETNAMESE_CHARSET = 163;
constexpr BYTE THAI_CHARSET = 222;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE MAC_CHARSET = 77;
constexpr BYTE BALTIC_CHARSET = 186;

constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_OUTLINE_PRECIS = 8;
constexpr BYTE OUT_SCREEN_OUTLINE_PRECIS = 9;
constexpr BYTE OUT_PS_ONLY_PRECIS = 10;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE CLIP_LH_ANGLES = 0x10;
constexpr BYTE CLIP_TT_ALWAYS = 0x20;
constexpr BYTE CLEARTYPE_NATURAL_QUALITY = 6;

constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
constexpr DWORD NTM_REGULAR = 0x00000040;
constexpr DWORD NTM_BOLD = 0x00000020;
constexpr DWORD NTM_ITALIC = 0x00000001;
constexpr DWORD NTM_PS_OPENTYPE = 0x00020000;
constexpr DWORD NTM_TT_OPENTYPE = 0x00040000;

constexpr DWORD FR_PRIVATE = 0x10;
constexpr DWORD FR_NOT_ENUM = 0x20;

constexpr DWORD GCP_REORDER = 0x0002;

// ---------------------------------------------------------------------------------------------
// Functions

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
// The length is explicit, so the string need not be terminated. A zero length with ETO_OPAQUE
// simply fills lprect with the background colour.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const INT* lpDx);
LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int chCount, int nTabPositions,
                    const INT* lpnTabStopPositions, int nTabOrigin);
// Packs the height in the high word and the width in the low word: 0x00100064 is 16 high and 100
// wide. Widths above 65535 do not fit.
DWORD GetTabbedTextExtentW(HDC hdc, LPCWSTR lpString, int chCount, int nTabPositions,
                           const INT* lpnTabStopPositions);
// Returns the height of the text, and a cchText of -1 means the string is terminated.
int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
// With DT_MODIFYSTRING the text is written back: lpchText must then have room for cchText + 4.
int DrawTextExW(HDC hdc, LPWSTR lpchText, int cchText, LPRECT lprc, UINT format, DRAWTEXTPARAMS* lpdtp);

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, SIZE* psizl);
BOOL GetTextExtentPointW(HDC hdc, LPCWSTR lpString, int c, SIZE* lpsz);
// lpnDx receives running totals from the start, not single widths: advances of 7, 5 and 6 give 7,
// 12 and 18. lpnFit tells how many characters stay within nMaxExtent.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, INT* lpnFit, INT* lpnDx,
                           SIZE* lpSize);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm);
// The size varies with the names, so call with a null potm first, allocate that many bytes and
// call again.
UINT GetOutlineTextMetricsW(HDC hdc, UINT cjCopy, OUTLINETEXTMETRICW* potm);
// iLast is included, so the buffer needs iLast - iFirst + 1 entries: 26 for A to Z.
BOOL GetCharWidth32W(HDC hdc, UINT iFirst, UINT iLast, INT* lpBuffer);
BOOL GetCharWidthW(HDC hdc, UINT iFirst, UINT iLast, INT* lpBuffer);
BOOL GetCharABCWidthsW(HDC hdc, UINT wFirst, UINT wLast, ABC* lpABC);
int GetTextCharsetInfo(HDC hdc, FONTSIGNATURE* lpSig, DWORD dwFlags);
int GetTextCharset(HDC hdc);
int GetTextFaceW(HDC hdc, int c, LPWSTR lpName);
// Spreads extra over count break characters in later text calls, and the setting stays in the
// context. Measure first, set it, draw, then reset with zeros, or the next line is stretched too.
BOOL SetTextJustification(HDC hdc, int extra, int count);

// The callback returns non-zero to continue and zero to stop; its last value is the result here.
int EnumFontFamiliesExW(HDC hdc, LOGFONTW* lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD dwFlags);
// Returns the number of fonts added, so zero means failure.
int AddFontResourceExW(LPCWSTR name, DWORD fl, void* res);

namespace kx::gdi {

// The fonts of the non-client metrics and the icon titles, for SystemParametersInfoW.
enum class SystemFont { Caption, SmallCaption, Menu, Status, Message, IconTitle };
// Returns the description by value; a caller still has to create the font from it and delete that
// font afterwards.
LOGFONTW SystemFontLog(SystemFont AKind);

} // namespace kx::gdi
