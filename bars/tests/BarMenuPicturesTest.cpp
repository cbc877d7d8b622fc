// Real menu windows, opened as their openers open them, drawn by a painter and compared with the
// references beside this file: what a user sees of a menu, frame included.

#include <gtest/gtest.h>

#include <memory>

#include "BarPainterScene.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarLabel.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarStandardPainter.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "testing/ReferenceImage.h"

namespace {

// The base painter leaves a menu item's background to its descendants: this one fills it with the
// selection brush or the item's own, as a descendant at its plainest would.
class TBaseWithItemBackgrounds : public TqxBarPainter {
public:
  using TqxBarPainter::TqxBarPainter;
  void DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) override {
    TqxBarItemControl* control = ADrawParams->GetBarItemControl();
    const bool selected = ADrawParams->DrawSelected;
    DrawBackground(control, ADrawParams->Canvas->GetHandle(), selected || control->GetNonRecent(),
                   selected ? control->GetParent()->GetToolbarSelBrush() : control->GetBkBrush(), R);
  }
};

class BarMenuPicturesTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetMenuAnimations(maNone);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Pump();
    Glyph = SheetGlyph();
    Owner = NewObject<TTestLinksOwner>(Form, Manager);
  }

  template <class TItem>
  TItem* Add(const String& ACaption, bool ABeginGroup = false) {
    auto* item = static_cast<TItem*>(Manager->AddItem(TItem::StaticClass()));
    item->SetCaption(ACaption);
    TqxBarItemLink* link = Owner->Links->Add(item);
    link->SetBeginGroup(ABeginGroup);
    return item;
  }

  // Opens the menu of the owner's links at (60, 40) with the painter, steps ADowns links down with
  // the keyboard and pictures its window.
  std::unique_ptr<kx::gdi::Surface> Picture(TqxBarPainter* APainter, int ADowns) {
    auto* menu = NewObject<TqxBarSubMenuControl>(Manager);
    menu->SetItemLinks(Owner->Links.get());
    Owner->Links->SetBarControl(menu);
    menu->SetPainter(APainter);
    menu->SetLeft(60);
    menu->SetTop(40);
    menu->Show();
    Pump();
    for (int i = 0; i < ADowns; ++i) {
      kx::win::InjectKey(VK_DOWN, true);
      kx::win::InjectKey(VK_DOWN, false);
      Pump();
    }
    auto picture = kx::win::CaptureWindow(menu->GetHandle());
    menu->Hide();
    Pump();
    return picture;
  }

  TqxBarManager* Manager = nullptr;
  TTestLinksOwner* Owner = nullptr;
  std::unique_ptr<TBitmap> Glyph;
};

// Labels, a captioned separator, a begin-group line and buttons, the one with a glyph hot,
// drawn by the base painter (the item backgrounds by its plainest descendant).
TEST_F(BarMenuPicturesTest, LabelsSeparatorsAndItemsInTheBasePainter) {
  Add<TqxBarLabel>(u"Documents");
  Add<TqxBarButton>(u"&New");
  Add<TqxBarButton>(u"&Open")->SetGlyph(Glyph.get());
  Add<TqxBarButton>(u"&Close");
  Add<TqxBarSeparator>(u"Recent");
  Add<TqxBarButton>(u"&Report.txt");
  Add<TqxBarLabel>(u"Nothing else");
  Add<TqxBarButton>(u"E&xit", true);
  TBaseWithItemBackgrounds painter(nullptr);
  kx::testing::ExpectMatchesReference(*Picture(&painter, 2), "bars_menu_base_labels_separators");
}

// A pop-up menu of buttons with and without glyph, a sub-item, a group line and a checked entry,
// drawn by the Standard painter with the checked entry hot.
TEST_F(BarMenuPicturesTest, APopupMenuOfButtonsInTheStandardPainter) {
  Add<TqxBarButton>(u"&Copy")->SetGlyph(Glyph.get());
  Add<TqxBarButton>(u"&Paste");
  auto* more = Add<TqxBarSubItem>(u"&More");
  auto* inner = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
  inner->SetCaption(u"Inner");
  more->GetItemLinks()->Add(inner);
  auto* wrap = Add<TqxBarButton>(u"&Word wrap", true);
  wrap->SetButtonStyle(bsChecked);
  wrap->SetDown(true);
  Add<TqxBarButton>(u"&Disabled")->SetEnabled(false);
  TqxBarStandardPainter painter(nullptr);
  kx::testing::ExpectMatchesReference(*Picture(&painter, 4), "bars_menu_standard_popup");
}

} // namespace
