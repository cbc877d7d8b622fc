#pragma once
// Item controls of every drawn kind on a bar that stands for a menu or a toolbar, drawn straight
// through a painter's operations with draw parameters set by the test: the painters' sheets and
// their pixel tests are made of these.

#include <memory>
#include <vector>

#include "BarTestBars.h"
#include "BarTestSupport.h"
#include "bars/qxBarDrawParams.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarToolbarControl.h"
#include "foundation/tests/GraphicsTestSupport.h"

struct ProtocolOperation;

// The painter's protected operations are reached from here.
class TqxBarPainterAccess {
public:
  // Every virtual operation, called on a protocol scene.
  static std::vector<ProtocolOperation> Operations();
  static void PaintGlyphlessCheck(TqxBarPainter& P, TqxBarItemControl* AControl, HDC DC, const TRect& R) {
    P.PaintGlyphlessCheck(AControl, DC, true, ptMenu, R);
  }
  static int SubMenuScrollButtonHeight(TqxBarPainter& P, TCustomqxBarControl* AMenu) {
    return P.SubMenuScrollButtonHeight(AMenu);
  }
  static void SubMenuDrawScrollButton(TqxBarPainter& P, TCustomqxBarControl* AMenu, TkxCanvas* C,
                                      bool ABottom) {
    P.SubMenuDrawScrollButton(AMenu, C, ABottom);
  }
  static TRect CalcCustomColorButtonRect(TqxBarPainter& P, TqxBarItemControlDrawParams* AParams,
                                         const TRect& ABounds) {
    return P.CalcCustomColorButtonRect(AParams, ABounds);
  }
  static void DrawExpandMark(TqxBarPainter& P, TCustomqxBarControl* AMenu, HDC DC, const TRect& R) {
    P.SubMenuDrawExpandButtonFrame(AMenu, DC, R);
    P.PaintExpandChevrons(AMenu, DC, true, R);
  }
};

// What a control draws as.
enum class SheetKind { Button, Static, Separator, InPlace, Edit };

class TSheetItem : public TTestBarItem {
  KX_CLASS(TSheetItem, TTestBarItem)
  using TTestBarItem::TTestBarItem;
  TqxBarItemControlClass GetControlClass(bool) override;
  SheetKind Kind = SheetKind::Button;
  int GlyphLayout = 0;
};

class TSheetButtonControl : public TTestBarItemControl {
  KX_CLASS(TSheetButtonControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;
  int GetGlyphLayout() override { return static_cast<TSheetItem*>(GetItem())->GlyphLayout; }

protected:
  TqxBarItemControlDrawParamsClass GetDrawParamsClass() override;
};

class TSheetStaticControl : public TTestBarItemControl {
  KX_CLASS(TSheetStaticControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;

protected:
  TqxBarItemControlDrawParamsClass GetDrawParamsClass() override;
};

class TSheetSeparatorControl : public TTestBarItemControl {
  KX_CLASS(TSheetSeparatorControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;

protected:
  TqxBarItemControlDrawParamsClass GetDrawParamsClass() override;
};

class TSheetInPlaceControl : public TTestBarItemControl {
  KX_CLASS(TSheetInPlaceControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;

protected:
  TqxBarItemControlDrawParamsClass GetDrawParamsClass() override;
};

// An edit item whose control takes the parts the test lays out.
class TSheetEditItem : public TqxBarEdit {
  KX_CLASS(TSheetEditItem, TqxBarEdit)
  using TqxBarEdit::TqxBarEdit;
  TqxBarItemControlClass GetControlClass(bool) override;
};

class TSheetEditControl : public TTestBarItemControl {
  KX_CLASS(TSheetEditControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;
  void SetParts(const std::vector<TRect>& AParts) { FParts = AParts; }

protected:
  TqxBarItemControlDrawParamsClass GetDrawParamsClass() override;
};

// A bar that answers as a menu (or as a docked toolbar) with the menu's own values set by the test.
class TSheetBar : public TTestLayoutBar, public IqxBarSubMenuPaintInfo {
  KX_CLASS(TSheetBar, TTestLayoutBar)
  TSheetBar(TComponent* AOwner, bool AMenu) : TTestLayoutBar(AOwner, false), Menu(AMenu) {}
  TqxBarKind Kind() override { return Menu ? bkSubMenu : bkBarControl; }
  TqxBarPaintType GetPaintType() override { return Menu ? ptMenu : ptHorz; }
  bool HasDetachCaption() override { return DetachCaption.Bottom > DetachCaption.Top; }
  TRect GetDetachCaptionRect() override { return DetachCaption; }
  bool GetDetachCaptionSelected() override { return DetachCaptionSelected; }
  int GetOwnerBandSize() override { return 0; }
  HBRUSH GetLightBrush() override { return nullptr; }
  TBitmap* GetBackgroundBitmap() override { return nullptr; }
  void SetItemsRect(const TRect& R) { FItemsRect = R; }
  void SetDocking(TqxBarDockingStyle AStyle) { FDockingStyle = AStyle; }
  void SetMark(TqxBarMarkState AState) { FMarkState = AState; }
  // A menu's background comes from its painter, as a menu window's does.
  void DrawNonClient(HDC ADC, const TRect& ARect, bool AFlag, TColor AColor, HBRUSH ABrush) override;

  bool Menu;
  TRect DetachCaption{};
  bool DetachCaptionSelected = false;
};

// An entry of a sheet bar.
struct SheetEntry {
  const char16_t* Caption;
  SheetKind Kind = SheetKind::Button;
  bool Glyph = false;
};

// The state a control is drawn in.
struct SheetState {
  bool Selected = false;
  bool Pressed = false;
  bool Down = false;
  bool Enabled = true;
};

class BarPainterScene : public BarsTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // A bar of the entries, its controls made, drawn by APainter, with the test metrics.
  TSheetBar* NewSheetBar(const std::vector<SheetEntry>& AEntries, bool AMenu, TqxBarPainter* APainter);
  TqxBarItemControl* ControlAt(TSheetBar* ABar, int AIndex);
  // The control's draw parameters for R on ACanvas in the state; the item takes the state's
  // enabling too.
  TqxBarItemControlDrawParams* Prepare(TqxBarItemControl* AControl, TkxCanvas* ACanvas,
                                       TqxBarPaintType APaintType, const SheetState& AState);

  TqxBarManager* Manager = nullptr;
  std::unique_ptr<TBitmap> Glyph;
};

// A shown pop-up window at AWindow (screen) whose client area is AClient (window coordinates): the
// rest is its non-client frame and panel. The caller destroys it.
HWND NewNonClientPopup(const TRect& AWindow, const TRect& AClient);

// The glyph of the sheets: a blue square with a yellow diagonal and a magenta corner on white.
std::unique_ptr<TBitmap> SheetGlyph();

// A toolbar window the test shows for a bar, drawn by a painter of the test's choosing, with the
// mark state and the MDI buttons the test gives it.
class TSheetToolbar : public TqxBarControl {
  KX_CLASS(TSheetToolbar, TqxBarControl)
  using TqxBarControl::TqxBarControl;
  void SetMark(TqxBarMarkState AState) { FMarkState = AState; }
  bool ShowsMDIButtons() override { return MDIButtons != 0; }
  bool HasMDIButtons() override { return MDIButtons == 3; }
  // 0: none, 1: the close button alone, 3: all three.
  int MDIButtons = 0;
};

// A hidden bar of buttons with the captions; the third begins a group.
TqxBar* NewSheetToolbarBar(TqxBarManager* AManager, const String& ACaption,
                           std::initializer_list<const char16_t*> AButtons);
// ABar (its docking and position values set) shown in a sheet toolbar drawn by APainter.
TSheetToolbar* ShowSheetToolbar(TqxBarManager* AManager, TqxBar* ABar, TqxBarPainter* APainter);
