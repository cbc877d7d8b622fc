// The sweep of the bars' merged menus: a frame of documents with a manager and a main menu, and
// documents with managers and menus of their own that join the frame's menu while they are active;
// the user opens documents, uses the merged entries by clicks and keys, goes from one document to
// the other and closes them, with a handler at every event that frees, hides or waits
// (testing/EventSweep.h).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BarSweepSupport.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"
#include "platform/rtl/IntText.h"
#include "testing/EventSweep.h"
#include "testing/SweepScripts.h"

namespace {

// Names an item, gives it its caption and links it at the end of the links.
TqxBarItem* AddItem(TqxBarItemLinks* ALinks, TqxBarItem* AItem, const String& AName, const String& ACaption) {
  AItem->SetName(AName);
  AItem->SetCaption(ACaption);
  ALinks->Add(AItem);
  return AItem;
}

// The program's frame of documents.
class TMergeSweepFrame : public TForm {
  KX_CLASS(TMergeSweepFrame, TForm)
  explicit TMergeSweepFrame(TComponent* AOwner) : TForm(AOwner) { SetFormStyle(fsMDIForm); }
};

// A document: its own manager, and a main menu whose File adds Save to the frame's File and whose
// Document stands between the frame's File and Help. The frame owns it; closing it frees it.
class TMergeSweepDocument : public TForm {
  KX_CLASS(TMergeSweepDocument, TForm)
  explicit TMergeSweepDocument(TComponent* AOwner) : TForm(AOwner) {
    SetFormStyle(fsMDIChild);
    SetOnClose([](TObject*, TCloseAction& AAction) { AAction = caFree; });
    auto* manager = NewObject<TqxBarManager>(this);
    manager->SetStyle(bmsStandard);
    manager->SetMenuAnimations(maNone);
    TqxBar* menu = manager->AddToolBar(true);
    auto* file = static_cast<TqxBarSubItem*>(
        AddItem(menu->GetItemLinks(), NewObject<TqxBarSubItem>(this), u"FileOfDocument", u"&File"));
    file->SetMergeKind(mkMergeByCaption);
    AddItem(file->GetItemLinks(), NewObject<TqxBarButton>(this), u"Save", u"&Save");
    auto* document = static_cast<TqxBarSubItem*>(
        AddItem(menu->GetItemLinks(), NewObject<TqxBarSubItem>(this), u"Document", u"&Document"));
    document->SetMergeOrder(1);
    AddItem(document->GetItemLinks(), NewObject<TqxBarButton>(this), u"Bold", u"&Bold");
    AddItem(document->GetItemLinks(), NewObject<TqxBarButton>(this), u"Italic", u"&Italic");
    menu->SetVisible(true);
  }
};

} // namespace

KX_CLASS_INFO(TMergeSweepFrame) {}
KX_CLASS_INFO(TMergeSweepDocument) {}

namespace {

class BarMergeSweepTest : public BarsTest {};
class BarMergeSweepParts : public BarMergeSweepTest, public ::testing::WithParamInterface<int> {};

namespace merge_sweep {

using bar_sweep_support::ManagerOf;
using bar_sweep_support::ScreenCentre;
using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepFixture;
using kx::testing::TSweepScript;
using kx::testing::sweep::Click;
using kx::testing::sweep::Keys;
using kx::testing::sweep::Step;
using TNamed = std::vector<std::pair<std::string, TObject*>>;

// The frame of the scene, watched: a handler may free it.
struct TFrame {
  TForm* Form = nullptr;
  std::unique_ptr<detail::component_watch> Watch;
  int Opened = 0;
  TForm* Alive() const { return Watch != nullptr && Watch->alive() ? Form : nullptr; }
};
TFrame Frame;

TMergeSweepDocument* DocumentOf(TObject* AObject) {
  for (auto* component = dynamic_cast<TComponent*>(AObject); component != nullptr;
       component = component->GetOwner())
    if (auto* document = dynamic_cast<TMergeSweepDocument*>(component)) return document;
  if (auto* link = dynamic_cast<TqxBarItemLink*>(AObject)) return DocumentOf(link->GetItem());
  return nullptr;
}

// A new document, placed down and right of the last, as the program's File > New opens it.
void OpenDocument() {
  TForm* frame = Frame.Alive();
  if (frame == nullptr) return;
  const int n = Frame.Opened++;
  auto* document = NewObject<TMergeSweepDocument>(frame);
  document->SetName(u"Document" + IntToStr(n + 1));
  document->SetCaption(u"Document " + IntToStr(n + 1));
  document->SetBounds(10 + 110 * (n % 2), 10 + 60 * (n % 2), 200, 130);
  document->Show();
}

TComponent* BuildFrame(TForm* AForm) {
  Frame.Form = AForm;
  Frame.Watch = std::make_unique<detail::component_watch>(AForm);
  Frame.Opened = 0;
  auto* manager = NewObject<TqxBarManager>(AForm);
  manager->SetStyle(bmsStandard);
  manager->SetMenuAnimations(maNone);
  // The active document's menu joins the frame's whether the document is maximised or not.
  manager->SetAlwaysMerge(true);
  // The program merges the document's menu into the frame's itself when it is told to.
  manager->SetOnMenuMerge([](TqxBarManager* ASender, TqxBarManager* AChild, bool AAddItems) {
    TqxBar* menu = ASender->GetMainMenuBar();
    TqxBar* childMenu = AChild->GetMainMenuBar();
    // The merge raises the manager's link events, whose handlers may free it.
    const detail::component_watch manager(ASender);
    if (AAddItems && menu != nullptr && childMenu != nullptr &&
        childMenu->GetMergeData()->MergedWith == nullptr)
      menu->Merge(childMenu);
    // What else a program's handler may do here is swept after the merge.
    if (manager.alive()) kx::testing::SweepProgramHandler(ASender, "OnMenuMerge");
  });
  TqxBar* menu = manager->AddToolBar(true);
  auto* file = static_cast<TqxBarSubItem*>(
      AddItem(menu->GetItemLinks(), NewObject<TqxBarSubItem>(AForm), u"File", u"&File"));
  file->SetMergeKind(mkMergeByCaption);
  AddItem(file->GetItemLinks(), NewObject<TqxBarButton>(AForm), u"New", u"&New")->SetOnClick([](TObject*) {
    OpenDocument();
  });
  AddItem(file->GetItemLinks(), NewObject<TqxBarButton>(AForm), u"CloseDocument", u"&Close")
      ->SetOnClick([](TObject*) {
        if (TForm* frame = Frame.Alive())
          if (TCustomForm* active = frame->GetActiveMDIChild()) active->Close();
      });
  auto* help = static_cast<TqxBarSubItem*>(
      AddItem(menu->GetItemLinks(), NewObject<TqxBarSubItem>(AForm), u"Help", u"&Help"));
  help->SetMergeOrder(2);
  AddItem(help->GetItemLinks(), NewObject<TqxBarButton>(AForm), u"About", u"&About");
  menu->SetVisible(true);
  return manager;
}

// A link of the list shown now, by its item's caption.
TqxBarItemLink* ShownLink(TqxBarItemLinks* ALinks, const String& ACaption) {
  if (ALinks == nullptr) return nullptr;
  for (int i = 0; i < ALinks->GetCount(); ++i) {
    TqxBarItemLink* link = ALinks->LinkAt(i);
    if (link->GetItem() != nullptr && link->GetItem()->GetCaption() == ACaption &&
        link->GetControl() != nullptr)
      return link;
  }
  return nullptr;
}

// The title of the frame's main menu of that caption, merged ones included, where it stands now.
TqxBarItemLink* Title(const String& ACaption) {
  TqxBarManager* manager = ManagerOf(Frame.Alive());
  TqxBar* menu = manager != nullptr ? manager->GetMainMenuBar() : nullptr;
  return menu != nullptr ? ShownLink(menu->GetItemLinks(), ACaption) : nullptr;
}

// The entry of the menu open under that title.
TqxBarItemLink* Entry(const String& ATitle, const String& ACaption) {
  TqxBarItemLink* title = Title(ATitle);
  auto* sub = title != nullptr ? dynamic_cast<TqxBarSubItem*>(title->GetItem()) : nullptr;
  TCustomqxBarControl* open = sub != nullptr ? sub->GetItemLinks()->GetBarControl() : nullptr;
  return open != nullptr ? ShownLink(open->GetItemLinks(), ACaption) : nullptr;
}

std::optional<POINT> PointOf(TqxBarItemLink* ALink) {
  if (ALink == nullptr || ALink->GetControl() == nullptr) return std::nullopt;
  return ScreenCentre(ALink->GetControl()->GetParent(), ALink->GetItemRect());
}

// The menu under the title opened by a click, and its entry clicked; Esc when a handler took the
// entry away.
void ChooseByClicks(const String& ATitle, const String& AEntry) {
  const std::optional<POINT> title = PointOf(Title(ATitle));
  if (!title) return;
  Click(*title);
  if (const std::optional<POINT> entry = PointOf(Entry(ATitle, AEntry)))
    Click(*entry);
  else
    Keys({VK_ESCAPE, VK_ESCAPE});
}

// A click inside the document's client area, where the other document does not cover it: the
// first's top left, the second's bottom right.
void ClickInside(const String& ADocument, bool ABottomRight) {
  TForm* frame = Frame.Alive();
  auto* document = frame != nullptr ? dynamic_cast<TForm*>(frame->FindComponent(ADocument)) : nullptr;
  if (document == nullptr || !document->HandleAllocated() || !IsWindowVisible(document->GetHandle())) return;
  RECT client{};
  GetClientRect(document->GetHandle(), &client);
  POINT at = ABottomRight ? POINT{client.right - 20, client.bottom - 20} : POINT{20, 20};
  ClientToScreen(document->GetHandle(), &at);
  Click(at);
}

TSweepScript MergeScript(TComponent*) {
  TSweepScript s;
  s.push_back(Step("File, New by clicks: a document opens, its menu merged",
                   [] { ChooseByClicks(u"&File", u"&New"); }));
  s.push_back(
      Step("the merged Document's Bold chosen by clicks", [] { ChooseByClicks(u"&Document", u"&Bold"); }));
  s.push_back(Step("the merged Save of File chosen by clicks", [] { ChooseByClicks(u"&File", u"&Save"); }));
  s.push_back(Step("the merged Document opened by a click and closed by Esc", [] {
    if (const std::optional<POINT> title = PointOf(Title(u"&Document"))) {
      Click(*title);
      SweepWait(300);
      Keys({VK_ESCAPE, VK_ESCAPE});
    }
  }));
  s.push_back(Step("Alt, D, I: the merged Italic by keys", [] { Keys({VK_MENU, 'D', 'I'}); }));
  s.push_back(Step("Alt, F, S: the merged Save by keys", [] { Keys({VK_MENU, 'F', 'S'}); }));
  s.push_back(Step("Alt, F, N: a second document opens", [] { Keys({VK_MENU, 'F', 'N'}); }));
  s.push_back(Step("F10, Right, Down, Enter: the second document's entry by keys", [] {
    Keys({VK_F10, VK_RIGHT, VK_DOWN, VK_RETURN});
    Keys({VK_ESCAPE, VK_ESCAPE});
  }));
  s.push_back(
      Step("the first document activated by a click inside it", [] { ClickInside(u"Document1", false); }));
  s.push_back(Step("the first document's merged Bold chosen by clicks",
                   [] { ChooseByClicks(u"&Document", u"&Bold"); }));
  s.push_back(
      Step("the second document activated by a click inside it", [] { ClickInside(u"Document2", true); }));
  s.push_back(Step("Alt, D, B: the second document's merged Bold by keys", [] {
    Keys({VK_MENU, 'D', 'B'});
  }));
  s.push_back(Step("File, Close by clicks: the active document closes, its menu unmerged", [] {
    ChooseByClicks(u"&File", u"&Close");
    SweepPump();
  }));
  s.push_back(Step("the remaining document's merged Italic chosen by clicks",
                   [] { ChooseByClicks(u"&Document", u"&Italic"); }));
  s.push_back(Step("Alt, F, C: the last document closes", [] {
    Keys({VK_MENU, 'F', 'C'});
    SweepPump();
  }));
  s.push_back(Step("File opened by a click with no document, and closed by Esc", [] {
    if (const std::optional<POINT> title = PointOf(Title(u"&File"))) {
      Click(*title);
      Keys({VK_ESCAPE, VK_ESCAPE});
    }
  }));
  s.push_back(Step("time passes", [] { SweepWait(2000); }));
  return s;
}

// What a handler may free besides the raiser and its holders: the manager it belongs to, for an
// item its first link and the bar that link stands on, and the document it belongs to.
TNamed MergeOwners(TObject* ARaiser) {
  TNamed named;
  TqxBarManager* manager = nullptr;
  if (auto* item = dynamic_cast<TqxBarItem*>(ARaiser)) manager = item->GetBarManager();
  if (auto* bar = dynamic_cast<TqxBar*>(ARaiser)) manager = bar->GetBarManager();
  if (manager == nullptr) manager = ManagerOf(DocumentOf(ARaiser));
  if (manager == nullptr) manager = ManagerOf(Frame.Alive());
  if (manager != nullptr && ARaiser != manager) named.emplace_back("the manager", manager);
  if (auto* item = dynamic_cast<TqxBarItem*>(ARaiser); item != nullptr && item->GetLinkCount() > 0) {
    TqxBarItemLink* link = item->GetLink(0);
    named.emplace_back("the link", link);
    if (auto* bar = dynamic_cast<TqxBar*>(link->GetOwnerLinks()->GetOwnerComponent()))
      named.emplace_back("the bar", bar);
  }
  if (TMergeSweepDocument* document = DocumentOf(ARaiser); document != nullptr && document != ARaiser)
    named.emplace_back("the document", document);
  return named;
}

} // namespace merge_sweep

// Documents whose menus merge into their frame's: opened, used by clicks and keys, switched and
// closed. Played in 8 parts, each its own test: its scenes take longer than most (documents open and
// close, and time passes), and a part stays well within the time a test may run.
TEST_P(BarMergeSweepParts, DocumentMenusMergedIntoTheFrames) {
  using namespace merge_sweep;
  TSweepFixture fixture{.Folder = "bars", .Name = "merged menus", .Build = BuildFrame, .Script = MergeScript};
  fixture.MakeForm = [] {
    // The program's main form, as a frame of documents is.
    TMergeSweepFrame* frame = nullptr;
    Application->CreateForm(frame);
    return static_cast<TForm*>(frame);
  };
  // The documents' managers and items are theirs: reached through the document.
  fixture.Held = [](TObject* AObject, TNamed& AHeld) {
    if (auto* document = dynamic_cast<TMergeSweepDocument*>(AObject))
      for (int i = 0; i < document->GetComponentCount(); ++i) {
        TComponent* component = document->GetComponent(i);
        AHeld.emplace_back(
            StringToUTF8(component->GetName().empty() ? component->ClassName() : component->GetName()),
            component);
      }
  };
  fixture.Owners = MergeOwners;
  // The items a manager makes for its own use (a maximised document's system menu) are not the
  // program's.
  fixture.Internal = [](TComponent* AComponent) {
    auto* item = dynamic_cast<TqxBarItem*>(AComponent);
    TqxBarManager* manager = item != nullptr ? item->GetBarManager() : nullptr;
    return manager != nullptr && manager->IndexOfItem(item) < 0;
  };
  fixture.Shard = GetParam();
  fixture.Shards = 8;
  kx::testing::RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, BarMergeSweepParts, ::testing::Range(0, 8));

} // namespace
