#pragma once
// Colour schemes and colour tones, and the two interfaces through which a style coordinator
// recolours the components that support them.

#include "platform/framework/Colors.h"
#include "platform/framework/Interfaces.h"
#include "platform/framework/TypInfo.h"

KX_ENUM(TOrvelStyle, tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic,
        tsOffice2007Luna, tsOffice2007Obsidian, tsWindowsXP, tsWhidbey, tsCustom, tsOffice2007Silver,
        tsWindowsVista, tsWindows7, tsTerminal, tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black,
        tsWindows8, tsOffice2013White, tsOffice2013LightGray, tsOffice2013Gray);

struct TColorTone {
  TColor BrushColor = clNone;
  TColor BorderColor = clNone;
  TColor TextColor = clNone;
};

struct TColorTones {
  TColorTone Background;
  TColorTone Foreground;
  TColorTone Selected;
  TColorTone Hover;
  TColorTone Disabled;
};

// The component answers for its own lifetime: these are never reference-counted.
class IOrvelColorTones {
  KX_INTERFACE(IOrvelColorTones, "{FCC6FA62-D3F0-4EAB-8713-90A3178E5B48}")
  virtual void SetColorTones(TColorTones ATones) = 0;

protected:
  ~IOrvelColorTones() = default;
};

class IOrvelComponentStyle {
  KX_INTERFACE(IOrvelComponentStyle, "{50FE5015-2477-4C45-98BC-C772FD208439}")
  virtual void SetComponentStyle(TOrvelStyle AStyle) = 0;

protected:
  ~IOrvelComponentStyle() = default;
};
