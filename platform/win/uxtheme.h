#pragma once
// The types of the visual-styles library. The library itself is absent from this platform
// (loading "UxTheme.dll" fails); callers bind its functions by name and find none, but they keep
// its types in their signatures.

#include "platform/rtl/windef.h"

KX_DECLARE_HANDLE(HTHEME);
KX_DECLARE_HANDLE(HPAINTBUFFER);

struct MARGINS {
  int cxLeftWidth;
  int cxRightWidth;
  int cyTopHeight;
  int cyBottomHeight;
};

// GetThemePartSize
enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

// Buffered painting
enum BP_BUFFERFORMAT {
  BPBF_COMPATIBLEBITMAP = 0,
  BPBF_DIB = 1,
  BPBF_TOPDOWNDIB = 2,
  BPBF_TOPDOWNMONODIB = 3
};
struct BLENDFUNCTION;
struct BP_PAINTPARAMS {
  DWORD cbSize;
  DWORD dwFlags;
  const RECT* prcExclude;
  const BLENDFUNCTION* pBlendFunction;
};
constexpr DWORD BPPF_ERASE = 0x0001;
constexpr DWORD BPPF_NOCLIP = 0x0002;
constexpr DWORD BPPF_NONCLIENT = 0x0004;

// Parts of the tab class and the colour properties.
constexpr int TABP_TABITEM = 1;
constexpr int TABP_PANE = 9;
constexpr int TMT_BORDERCOLOR = 3801;
constexpr int TMT_FILLCOLOR = 3802;
constexpr int TMT_TEXTCOLOR = 3803;
