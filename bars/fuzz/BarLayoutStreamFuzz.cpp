// Any bytes as a stored bar layout read into a manager with bars, buttons and a sub-item: the
// manager reads what it can and stays usable, however large the counts, rows and ordinals are.
#include <cstdint>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarUnits.h"
#include "bars/qxBars.h"
#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxEditorsUnits.h"
#include "foundation/qxUnits.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Streams.h"
#include "platform/win/clock.h"

namespace {

struct Environment {
  Environment() {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(800, 600);
    TqxUnitTable units = qxFoundationUnits();
    units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
    units.insert(units.end(), kxEditorsUnits().begin(), kxEditorsUnits().end());
    units.insert(units.end(), qxBarUnits().begin(), qxBarUnits().end());
    Units = new TqxUnitsScope(units);
  }
  TqxUnitsScope* Units; // lives as long as the process
};

TqxBarItem* add_item(TqxBarManager* AManager, TqxBarItemClass AClass, const String& AName) {
  TqxBarItem* item = AManager->AddItem(AClass);
  item->SetName(AName);
  return item;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  static Environment environment;
  auto* form = NewObject<TForm>(Application);
  form->SetName(u"Form1");
  auto* manager = NewObject<TqxBarManager>(form);
  manager->SetName(u"BarManager1");
  TqxBarItem* open = add_item(manager, TqxBarButton::StaticClass(), u"Open");
  TqxBarItem* save = add_item(manager, TqxBarButton::StaticClass(), u"Save");
  auto* recent = static_cast<TqxBarSubItem*>(add_item(manager, TqxBarSubItem::StaticClass(), u"Recent"));
  recent->GetItemLinks()->Add(open);
  for (int i = 0; i < 2; ++i) {
    TqxBar* bar = manager->GetBars()->Add();
    bar->SetCaption(i == 0 ? u"Standard" : u"Tools");
    bar->SetDockingStyle(i == 0 ? dsTop : dsNone);
    bar->GetItemLinks()->Add(open);
    bar->GetItemLinks()->Add(save);
    bar->GetItemLinks()->Add(recent);
    bar->SetVisible(true);
  }
  TMemoryStream stream;
  if (ASize) stream.WriteBuffer(AData, static_cast<std::int64_t>(ASize));
  stream.SetPosition(0);
  try {
    manager->LoadFromStream(&stream);
  } catch (const Exception&) {
  }
  // Still a manager to work with: it writes its layout and reads it back.
  TMemoryStream again;
  manager->SaveToStream(&again);
  again.SetPosition(0);
  manager->LoadFromStream(&again);
  form->Free();
  return 0;
}
