#pragma once
// The process-wide registry of painters, one per visual style or skin, and the drawing resources
// all painters share: the check-box glyph size, the row-indicator glyphs, the scroll-bar page
// patterns and the radio-button images. Look-and-feels find their painter here by style, or by
// name for skins.

#include <array>
#include <memory>
#include <vector>

#include "controls/kxLookAndFeelPainters.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/kxClassesLists.h"
#include "foundation/qxUnits.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/Interfaces.h"

// Told of every registration and removal; the painter is alive during both calls.
class IkxLookAndFeelPainterListener {
  KX_INTERFACE(IkxLookAndFeelPainterListener, "{51C0B227-502F-44CA-9D6A-18E4A519291F}")
  virtual void PainterRegistered(TkxCustomLookAndFeelPainter* APainter) = 0;
  virtual void PainterUnregistered(TkxCustomLookAndFeelPainter* APainter) = 0;

protected:
  virtual ~IkxLookAndFeelPainterListener() = default;
};

struct TkxPainterFree {
  void operator()(TkxCustomLookAndFeelPainter* APainter) const { TObject::Free(APainter); }
};
// A painter on its way to the manager: whoever registers it gives it up.
using TkxPainterOwner = std::unique_ptr<TkxCustomLookAndFeelPainter, TkxPainterFree>;
template <class T, class... A> TkxPainterOwner NewPainter(A&&... AArgs) {
  return TkxPainterOwner(NewObject<T>(std::forward<A>(AArgs)...));
}

class TkxLookAndFeelPaintersManager : public TObject {
  KX_CLASS(TkxLookAndFeelPaintersManager, TObject)
  TkxLookAndFeelPaintersManager();
  ~TkxLookAndFeelPaintersManager() override;

  void AddListener(IkxLookAndFeelPainterListener* AListener);
  void RemoveListener(IkxLookAndFeelPainterListener* AListener);
  // False, and the painter is freed, when a painter of its name (in any case) is registered.
  bool Register(TkxPainterOwner APainter);
  // Removes and frees the painter of that name; false when there is none.
  bool Unregister(const String& AName);
  // In name order, the first painter of that style: of several skins, the one named first.
  bool GetPainter(TkxLookAndFeelStyle AStyle, TkxCustomLookAndFeelPainter*& APainter);
  // Names compare without case.
  bool GetPainter(const String& AName, TkxCustomLookAndFeelPainter*& APainter);
  TkxCustomLookAndFeelPainter* GetPainter(TkxLookAndFeelStyle AStyle);
  TkxCustomLookAndFeelPainter* GetPainter(const String& AName);
  int GetCount() const { return FPainters->GetCount(); }
  // In name order.
  TkxCustomLookAndFeelPainter* GetItem(int AIndex) const {
    return static_cast<TkxCustomLookAndFeelPainter*>(FPainters->GetItem(AIndex));
  }
  TkxCustomLookAndFeelPainter* operator[](int AIndex) const { return GetItem(AIndex); }

private:
  void Changed(TkxCustomLookAndFeelPainter* APainter, bool ARegistered);

  std::vector<IkxLookAndFeelPainterListener*> FListeners;
  TkxObjectList* FPainters;
};

// The user locale's case-sensitive order of the painters' names.
int ComparePaintersByName(TkxCustomLookAndFeelPainter* APainter1, TkxCustomLookAndFeelPainter* APainter2);

// Null before the painters unit starts and after it stops.
TkxLookAndFeelPaintersManager* PaintersManager();
// A check-box glyph's size, from the system's bitmap of check boxes (4 columns by 3 rows).
TSize CheckButtonGlyphSize();
// The row-indicator glyphs, in TkxIndicatorKind order from ikArrow.
TImageList* IndicatorImages();
// 8 x 8 page-area patterns of scroll bars: [0] normal, [1] pressed.
const std::array<TBitmap*, 2>& ScrollBarPatternBitmaps();
// Fills the patterns with the current system colours (made first when they do not exist).
void UpdateScrollBarCheckerBitmaps();

// The radio-button images every non-native painter draws: made pixel by pixel from the platform's
// radio shape, one per look-and-feel kind, button state, checked, focused and designing, and made
// again when the system colours change. The shape is measured once.
class TkxRadioButtonImageList : public TObject {
  KX_CLASS(TkxRadioButtonImageList, TObject)
  TkxRadioButtonImageList();
  ~TkxRadioButtonImageList() override;

  // ABrushColor clDefault draws through the button's mask; any other colour fills the image's
  // square around the button.
  void Draw(TkxCanvas* ACanvas, int X, int Y, TColor ABrushColor, TkxLookAndFeelKind ALookAndFeelKind,
            TkxButtonState AButtonState, bool AChecked, bool AFocused, bool AIsDesigning);
  TSize GetSize() const { return {FRadioButtonRect.Width(), FRadioButtonRect.Height()}; }
  // Makes the images when there are none.
  void Prepare();
  // Makes the images again in the current colours.
  void Reset();
  // Where the image of that look is in the list; kxbsDefault looks like kxbsNormal.
  int GetImageIndex(TkxLookAndFeelKind ALookAndFeelKind, TkxButtonState AButtonState, bool AChecked,
                    bool AFocused, bool AIsDesigning) const;
  // The class of each pixel of the button's square, [row][column]: 0 outside, 1 and 2 the outer
  // ring's upper-left and lower-right halves, 3 and 4 the inner ring's, 5 the body, 6 the dot.
  const std::vector<std::vector<int>>& GetPattern() const { return FRadioButtonPattern; }

private:
  TColor PixelColor(int AClass, TkxLookAndFeelKind AKind, TkxButtonState AState, bool AChecked, bool AFocused,
                    bool AIsDesigning) const;

  TBitmap* FButtonMask = nullptr;
  TImageList* FList = nullptr;
  TRect FRadioButtonCheckRect;
  std::vector<std::vector<int>> FRadioButtonPattern;
  TRect FRadioButtonRect;
  std::array<int, 128> FIndexMap{};
};

// Made on first use; freed when the painters unit stops.
TkxRadioButtonImageList* RadioButtonImagesInstance();

// Runs before the look-and-feel unit: the manager, the palette notifier that refreshes the
// painters' own images, the shared resources; and registers the built-in painters.
extern const TqxUnit kxLookAndFeelPaintersUnit;
