// The user's bar layout in an INI file, a stream and the registry: what is written, byte for
// byte and value type for value type, what reading it back restores, the reset of a toolbar and
// of the usage data to the stored definition, and layouts that were damaged on the way.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/Registry.h"
#include "platform/framework/Streams.h"
#include "platform/rtl/IntText.h"

namespace {

// Drives the saving and loading of a manager's bar layout through INI files in a temporary folder,
// memory streams and a registry kept in a file. SetUp names the form Form1 and the manager
// BarManager1, and those two names make the prefix of the sections the manager reads and writes,
// so hand-written layouts in the tests must use it too. A typical test builds items and bars,
// saves, then compares raw bytes or loads the layout back and looks at the links. The reset tests
// further down add a stored definition that the user's layout is laid over and later undone.
// Message boxes are answered from a queue and logged, so questions can be checked without a user.
class BarLayoutStoreTest : public BarsTest {
protected:
  // The order matters: the folder must exist before the registry variable points into it, and the
  // variable must be set before the cache is dropped. The test's name and the process id in the
  // folder name keep tests that run at the same time apart.
  void SetUp() override {
    BarsTest::SetUp();
    FFolder =
        std::filesystem::temp_directory_path() /
        ("kx_bar_layout_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "." + std::to_string(::getpid()));
    // A folder of the same name may be left from an earlier process with the same id. Removing it
    // first means that a test starts without old layout or registry files.
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
    ::setenv("KX_REGISTRY_FILE", (FFolder / "registry").c_str(), 1);
    // Values cached from another registry file would otherwise answer the first reads of this
    // test.
    kx::detail::registry_forget_cache();
    // The log and the answers outlive a single test. Both start empty here, because tests count
    // log entries from zero and an unused answer would be given to the wrong question.
    detail::message_box_log().clear();
    detail::message_box_answers().clear();
    // The stored section names begin with this name, as in [Form1.BarManager1.Main]. Another name
    // here would make the literal layouts in the tests match nothing.
    Form->SetName(u"Form1");
    Manager = NewManager();
  }
  // The variable is unset before the cache is dropped, so that nothing read later comes from this
  // test's registry file. The base class is torn down last, as the reverse of SetUp.
  void TearDown() override {
    ::unsetenv("KX_REGISTRY_FILE");
    kx::detail::registry_forget_cache();
    std::filesystem::remove_all(FFolder);
    detail::message_box_log().clear();
    BarsTest::TearDown();
  }
  // The form owns the manager, and the name is the same on each call. A test that wants a second
  // manager frees the first one before it calls this again, so that both store under the same
  // section names.
  TqxBarManager* NewManager() {
    auto* manager = NewObject<TqxBarManager>(Form);
    manager->SetName(u"BarManager1");
    return manager;
  }
  String File(const char* AName) const { return UTF8ToString((FFolder / AName).string()); }
  // Binary mode leaves line ends and the byte order mark as they are on disk, which a
  // byte-for-byte comparison needs. A file that cannot be opened reads as an empty string.
  std::string Read(const char* AName) const {
    std::ifstream in(FFolder / AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stream is a temporary, destroyed at the end of the statement, so the bytes are written and
  // the file is closed before the manager opens it. Earlier content of the file is replaced.
  void Write(const char* AName, const std::string& ABytes) const {
    std::ofstream(FFolder / AName, std::ios::binary) << ABytes;
  }
  // The cast relies on AddItem creating an object of the class it is given. The name is what a
  // stored link refers to, as in ItemName=Open, while the caption is set to the same text for
  // convenience.
  template <class T = TqxBarButton> T* NewItem(TqxBarManager* AManager, const String& AName) {
    auto* item = static_cast<T*>(AManager->AddItem(T::StaticClass()));
    item->SetName(AName);
    item->SetCaption(AName);
    return item;
  }
  // The bar is not shown here. Callers add the links first and then call SetVisible; a bar left
  // alone, like Tools in the first test, is stored with Visible=0.
  TqxBar* NewBar(TqxBarManager* AManager, const String& ACaption, TqxBarDockingStyle AStyle, int ARow) {
    TqxBar* bar = AManager->GetBars()->Add();
    bar->SetCaption(ACaption);
    bar->SetDockingStyle(AStyle);
    bar->SetRow(ARow);
    return bar;
  }
  TqxBarItemLinks* LinksOf(const char16_t* ABar) const { return Manager->BarByCaption(ABar)->GetItemLinks(); }
  // Gives the item names in link order, for example "First,Save,Open,Added". A link without an
  // item shows as "?", and an empty list gives an empty string.
  static String Names(TqxBarItemLinks* ALinks) {
    String text;
    for (int i = 0; i < ALinks->GetCount(); ++i)
      text += (i ? u"," : u"") +
              (ALinks->LinkAt(i)->GetItem() ? ALinks->LinkAt(i)->GetItem()->GetName() : String(u"?"));
    return text;
  }
  // Everything the store keeps, as text, so that two managers can be compared.
  static String Describe(TqxBarManager* AManager) {
    // Writes one bracketed group for each link, hidden ones included, since it walks the full
    // list. Unlike Names it needs an item behind each link. Sets appear as their bits in decimal,
    // so view levels of 0x1F read as "vl31".
    auto links = [](TqxBarItemLinks* ALinks) {
      String text;
      for (int i = 0; i < ALinks->GetCount(); ++i) {
        TqxBarItemLink* link = ALinks->LinkAt(i);
        text += u" [" + link->GetItem()->GetName() + u" d" + IntToStr(link->GetUserDefine().Bits()) + u" " +
                link->GetUserCaption() + u" ps" + IntToStr(link->GetUserPaintStyle()) + u" w" +
                IntToStr(link->GetUserWidth()) + u" g" + IntToStr(link->GetBeginGroup()) + u" bg" +
                IntToStr(link->GetButtonGroup()) + u" p" + IntToStr(link->GetPosition()) + u" vl" +
                IntToStr(link->GetViewLevels().Bits()) + u" v" + IntToStr(link->GetVisible()) + u" u" +
                IntToStr(link->GetUseCount()) + u" r" + IntToStr(link->GetRecentIndex()) + u"]";
      }
      return text;
    };
    String text = u"li" + IntToStr(AManager->GetLargeIcons()) + u" ma" +
                  IntToStr(AManager->GetMenuAnimations()) + u" sh" + IntToStr(AManager->GetShowHint()) +
                  u" sc" + IntToStr(AManager->GetShowShortCutInHint()) + u" rf" +
                  IntToStr(AManager->GetMenusShowRecentItemsFirst()) + u" fd" +
                  IntToStr(AManager->GetShowFullMenusAfterDelay()) + u"\n";
    for (int i = 0; i < AManager->GetBars()->GetCount(); ++i) {
      TqxBar* bar = AManager->GetBars()->BarAt(i);
      // Docks are compared by name, not by address, because a second manager has built-in dock
      // objects of its own. A bar without a dock gives a dash.
      auto name = [](TqxDockControl* ADock) { return ADock != nullptr ? ADock->GetName() : String(u"-"); };
      text += bar->GetCaption() + u" ds" + IntToStr(bar->GetDockingStyle()) + u" " +
              name(bar->GetDockControl()) + u" " + name(bar->GetDockedDockControl()) + u" dds" +
              IntToStr(bar->GetDockedDockingStyle()) + u" row" + IntToStr(bar->GetRow()) + u" dl" +
              IntToStr(bar->GetDockedLeft()) + u" dt" + IntToStr(bar->GetDockedTop()) + u" f" +
              IntToStr(bar->GetFloatLeft()) + u"," + IntToStr(bar->GetFloatTop()) + u"," +
              IntToStr(bar->GetFloatClientWidth()) + u"," + IntToStr(bar->GetFloatClientHeight()) + u" v" +
              IntToStr(bar->GetVisible()) + u" one" + IntToStr(bar->GetOneOnRow()) +
              links(bar->GetItemLinks()) + u"\n";
    }
    // Only items that have a link list of their own add a line: OwnedItemLinks gives null for the
    // others. Sub-items and buttons with a drop-down menu come in here.
    for (int i = 0; i < AManager->GetItemCount(); ++i)
      if (TqxBarItemLinks* own = AManager->GetItem(i)->OwnedItemLinks())
        text += AManager->GetItem(i)->GetName() + u":" + links(own) + u"\n";
    return text;
  }

  // Owned by Form, so TearDown does not free it. The stream test replaces it halfway, which is why
  // helpers read this field at the time of the call.
  TqxBarManager* Manager = nullptr;

private:
  std::filesystem::path FFolder;
};

// Two bars, one with a group start and a caption of the user's, and a sub-item's menu.
struct TSmallLayout {
  TqxBarButton* Open;
  TqxBarButton* Save;
  TqxBarSubItem* Recent;
  TqxBar* Standard;
  TqxBar* Tools;
};

// The whole file is compared, so the order of sections and keys, the line ends and the byte order
// mark are all part of what is checked. A deliberate change of the format has to be made in the
// expected text as well.
TEST_F(BarLayoutStoreTest, AnIniFileHoldsTheLayoutInOrderAndKeepsOtherManagersSections) {
  Manager->SetStyle(bmsStandard); // no recent items: neither their keys nor the links' usage
  TSmallLayout l;
  l.Open = NewItem(Manager, u"Open");
  l.Save = NewItem(Manager, u"Save");
  l.Recent = NewItem<TqxBarSubItem>(Manager, u"Recent");
  // The menu of a sub-item is stored under the item's name, as SubItem_Recent, not under the bar
  // that shows the item. Its links come before the section with their count.
  l.Recent->GetItemLinks()->Add(l.Open);
  l.Standard = NewBar(Manager, u"Standard", dsTop, 0);
  l.Standard->GetItemLinks()->Add(l.Open);
  TqxBarItemLink* save = l.Standard->GetItemLinks()->Add(l.Save);
  // The two settings leave different traces: the group start becomes BeginGroup=1, while the
  // caption sets a bit in UserDefine. The first link has UserDefine=00 and therefore no
  // UserCaption line at all.
  save->SetBeginGroup(true);
  save->SetUserCaption(u"Store");
  l.Standard->SetVisible(true);
  // A floating bar that was never shown is still stored with its place and size. The
  // DockedDockingStyle=2 in its section is the side for docking later, separate from its current
  // style 0.
  l.Tools = NewBar(Manager, u"Tools", dsNone, 0);
  l.Tools->Move(300, 200);
  l.Tools->SetFloatClientWidth(120);
  l.Tools->SetFloatClientHeight(80);

  // The file already holds two sections. The first belongs to another form, although the manager's
  // name is the same, and has to survive. The second has this manager's prefix but a bar number
  // that no longer exists, and has to go.
  Write("layout.ini",
        "[Other.BarManager1.Main]\r\nBarCount=0\r\n\r\n[Form1.BarManager1.Bar7]\r\nCaption=Gone\r\n");
  Manager->SaveToIniFile(File("layout.ini"));
  // Styles are written as ordinals, so dsTop is 2 and dsNone is 0. Sets are written as two hex
  // digits: 1F is five view levels, 01 is the caption bit. The links of a sub-item have a shorter
  // set of keys than those of a bar, without ButtonGroup, Position, ViewLevels and Visible.
  const std::string expected =
      "\xEF\xBB\xBF"
      "[Other.BarManager1.Main]\r\nBarCount=0\r\n\r\n"
      "[Form1.BarManager1.Main]\r\nVersion=20120105\r\nLargeIcons=0\r\nMenuAnimations=0\r\nShowHint=1\r\n"
      "ShowShortCutInHint=0\r\nBarCount=2\r\n\r\n"
      "[Form1.BarManager1.Items]\r\nItemCount=3\r\nOpen=1\r\nSave=1\r\nRecent=1\r\n\r\n"
      "[Form1.BarManager1.Bar0]\r\nCaption=Standard\r\nDockedDockingStyle=2\r\nDockedLeft=0\r\nDockedTop="
      "0\r\n"
      "DockingStyle=2\r\nFloatClientHeight=0\r\nFloatClientWidth=0\r\nFloatLeft=0\r\nFloatTop=0\r\n"
      // alone in its row of the dock
      "OneOnRow=1\r\n"
      "Row=0\r\nVisible=1\r\nItemLinkCount=2\r\n\r\n"
      "[Form1.BarManager1.Bar0.ItemLink0]\r\nItemName=Open\r\nBeginGroup=0\r\nUserDefine=00\r\nButtonGroup="
      "0\r\n"
      "Position=0\r\nViewLevels=1F\r\nVisible=1\r\n\r\n"
      "[Form1.BarManager1.Bar0.ItemLink1]\r\nItemName=Save\r\nBeginGroup=1\r\nUserDefine=01\r\n"
      "UserCaption=Store\r\nButtonGroup=0\r\nPosition=0\r\nViewLevels=1F\r\nVisible=1\r\n\r\n"
      "[Form1.BarManager1.Bar1]\r\nCaption=Tools\r\nDockedDockingStyle=2\r\nDockedLeft=0\r\nDockedTop=0\r\n"
      "DockingStyle=0\r\nFloatClientHeight=80\r\nFloatClientWidth=120\r\nFloatLeft=300\r\nFloatTop=200\r\n"
      "OneOnRow=0\r\nRow=0\r\nVisible=0\r\nItemLinkCount=0\r\n\r\n"
      "[Form1.BarManager1.SubItem_Recent.ItemLink0]\r\nItemName=Open\r\nBeginGroup=0\r\nUserDefine=00\r\n\r\n"
      "[Form1.BarManager1.SubItem_Recent]\r\nItemLinkCount=1\r\n\r\n";
  EXPECT_EQ(Read("layout.ini"), expected);

  // The stream holds the same text; a style with recent items adds their keys.
  TMemoryStream stream;
  // The style is changed only after the file was compared, since it decides whether the
  // recent-item keys are written.
  Manager->SetStyle(bmsEnhanced);
  Manager->SaveToStream(&stream);
  // The length has to be passed along, as the stream's memory is not a string with a terminating
  // zero.
  std::string text(static_cast<const char*>(stream.GetMemory()), static_cast<std::size_t>(stream.GetSize()));
  // A search backwards from position 0 can match only at the very start, so the result is 0 when
  // the text begins with this prefix and npos otherwise.
  EXPECT_EQ(
      text.rfind("\xEF\xBB\xBF[Form1.BarManager1.Main]\r\nVersion=20120105\r\nMenusShowRecentItemsFirst=1\r\n"
                 "ShowFullMenusAfterDelay=1\r\nLargeIcons=0\r\n",
                 0),
      0u);
  // The usage keys follow Visible at the end of a link's section. The searched text stops at the
  // equals sign, so the recent index itself is left open.
  EXPECT_NE(text.find("Visible=1\r\nUseCount=20\r\nRecentIndex="), std::string::npos);
  // The foreign section in the file was kept from the file's earlier content. A fresh stream has
  // none, so only this manager's sections may be in it.
  EXPECT_EQ(text.find("Other"), std::string::npos);

  Manager->SaveToIniFile(String()); // no file, no stream: nothing
  Manager->LoadFromIniFile(String());
}

// Unlike the INI form, the registry form has typed values and nested keys. A wrong path is also
// more dangerous here, because a save clears old content under the path it is given.
TEST_F(BarLayoutStoreTest, TheRegistryFormKeepsValueTypesAndTheUserGlyphAndNeverTouchesTheRoot) {
  TqxBarButton* open = NewItem(Manager, u"Open");
  TqxBar* bar = NewBar(Manager, u"Standard", dsTop, 0);
  TqxBarItemLink* link = bar->GetItemLinks()->Add(open);
  TBitmap glyph;
  // Width and height differ, so a glyph that came back with the two swapped would be noticed.
  glyph.SetSize(4, 3);
  link->SetUserGlyph(&glyph);
  bar->SetVisible(true);
  {
    // The writer lives in a block of its own and is gone before the manager saves. Precious lies
    // directly under the root, where it would be lost if a save ever cleared the root key.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\Vashtrel\\Layout\\Bar9", true)); // an old bar
    reg.WriteInteger(u"Row", 4);
    ASSERT_TRUE(reg.OpenKey(u"\\Precious", true));
    reg.WriteString(u"Keep", u"me");
  }
  // The path is given without a leading backslash here and with one at both ends in the load
  // below. Both spellings have to reach the same key.
  Manager->SaveToRegistry(u"Software\\Vashtrel\\Layout");

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\Vashtrel\\Layout"));
  EXPECT_EQ(reg.GetDataType(u"Version"), rdInteger);
  EXPECT_EQ(reg.ReadInteger(u"Version"), 20120105);
  // Numbers such as Version stay integers, but a flag is stored as the text "1". A reader that
  // asks for the wrong type would miss the value.
  EXPECT_EQ(reg.GetDataType(u"ShowHint"), rdString);
  EXPECT_EQ(reg.ReadString(u"ShowHint"), u"1");
  EXPECT_EQ(reg.GetDataType(u"BarCount"), rdInteger);
  TStringList keys;
  // There is no Main key in the list: what the INI form puts into that section lies as values
  // directly under the path. The links of a bar are keys below the bar's own key.
  reg.GetKeyNames(&keys);
  EXPECT_EQ(keys.GetCommaText(), u"Bar0,Items") << "the old bar is gone";
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\Vashtrel\\Layout\\Bar0\\ItemLink0"));
  EXPECT_EQ(reg.ReadString(u"ItemName"), u"Open");
  EXPECT_EQ(reg.GetDataType(u"UserDefine"), rdBinary);
  EXPECT_EQ(reg.GetDataType(u"ViewLevels"), rdBinary);
  EXPECT_EQ(reg.GetDataType(u"UserGlyph"), rdBinary);
  EXPECT_EQ(reg.GetDataType(u"Position"), rdInteger);

  TMemoryStream stream;
  Manager->SaveToStream(&stream);
  std::string text(static_cast<const char*>(stream.GetMemory()), static_cast<std::size_t>(stream.GetSize()));
  // The glyph bit, 02, is written to the stream even though the picture is not, so the flag alone
  // does not prove that a glyph was stored.
  EXPECT_NE(text.find("UserDefine=02"), std::string::npos);
  EXPECT_EQ(text.find("UserGlyph"), std::string::npos) << "only the registry keeps pictures";

  // Without clearing the flag first, the checks below would pass even if the load did nothing.
  link->SetUserDefine({});
  Manager->LoadFromRegistry(u"\\Software\\Vashtrel\\Layout\\");
  // The link is fetched again because a load may rebuild the list, whereas the bar object is the
  // same one as before.
  link = bar->GetItemLinks()->LinkAt(0);
  EXPECT_TRUE(link->GetUserDefine().Contains(udGlyph));
  EXPECT_EQ(link->GetUserGlyph()->GetWidth(), 4);
  EXPECT_EQ(link->GetUserGlyph()->GetHeight(), 3);

  // A path that names the root, or nothing, reads and writes nothing there.
  for (const char16_t* path : {u"\\", u"\\\\", u""}) {
    Manager->SaveToRegistry(path);
    Manager->LoadFromRegistry(path);
    EXPECT_TRUE(reg.KeyExists(u"\\Precious")) << StringToUTF8(path);
    EXPECT_TRUE(reg.KeyExists(u"\\Software\\Vashtrel\\Layout\\Bar0"));
    // Version is a value that a save puts directly into the key it is given, so its absence at the
    // root shows that nothing was written there. Opening the root does not disturb the next round,
    // since the paths checked are absolute.
    ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\"));
    EXPECT_FALSE(reg.ValueExists(u"Version"));
  }
}

TEST_F(BarLayoutStoreTest, AStreamRestoresTheSameLayoutOnAnotherManagerOfTheSameNameAndOwner) {
  // The same items are made for both managers, because a layout refers to items by name and does
  // not create them. Bars are different: the second manager gets none here and has them made by
  // the load.
  auto items = [this](TqxBarManager* AManager) {
    for (const char16_t* name : {u"Open", u"Save", u"Cut", u"Paste"}) NewItem(AManager, name);
    NewItem<TqxBarSubItem>(AManager, u"Edit");
    auto* paste = static_cast<TqxBarButton*>(AManager->GetItemByName(u"Paste"));
    paste->SetDropDownMenu(NewObject<TqxBarPopupMenu>(Form));
  };
  items(Manager);
  auto item = [this](const char16_t* AName) { return Manager->GetItemByName(AName); };
  // These four options are set away from the values seen in the first test, where animations,
  // shortcut hints and large icons are off and recent items come first. A load that skipped one of
  // them would show up in Describe.
  Manager->SetMenuAnimations(maSlide);
  Manager->SetShowShortCutInHint(true);
  Manager->SetMenusShowRecentItemsFirst(false);
  Manager->SetLargeIcons(true);
  TqxBar* standard = NewBar(Manager, u"Standard", dsTop, 0);
  standard->SetDockedLeft(12);
  standard->GetItemLinks()->Add(item(u"Open"));
  // One link gets a value in nearly each field that Describe prints, so a key that is lost or
  // mixed up changes the text.
  TqxBarItemLink* save = standard->GetItemLinks()->Add(item(u"Save"));
  save->SetUserCaption(u"Store");
  save->SetUserWidth(60);
  save->SetUserPaintStyle(psCaptionGlyph);
  save->SetPosition(ipBeginsNewColumn);
  save->SetButtonGroup(bgpStart);
  save->SetViewLevels({ivlSmallIcon});
  save->SetBeginGroup(true);
  standard->GetItemLinks()->Add(item(u"Cut"))->SetVisible(false);
  // This changes the order of recent use without changing the order of the links, so the two have
  // to be stored apart.
  standard->GetItemLinks()->LinkAt(0)->BringToTopInRecentList(true);
  standard->SetVisible(true);
  auto* dock = NewObject<TqxDockControl>(Form); // a dock of the developer's, found again by name
  dock->SetName(u"UserDock1");
  dock->SetAlign(alBottom);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  TqxBar* format = NewBar(Manager, u"Format", dsTop, 1);
  // The bar was created for the top but now belongs to a named dock at the bottom. Its style alone
  // would not lead back there, so the dock's name has to be stored too.
  format->SetDockControl(dock);
  format->SetDockedLeft(5);
  format->GetItemLinks()->Add(item(u"Edit"));
  format->SetVisible(true);
  TqxBar* tools = NewBar(Manager, u"Tools", dsNone, 0);
  // A negative left edge is a valid place, for instance on a screen to the left of the main one,
  // and has to come back with its sign.
  tools->Move(-20, 40);
  tools->SetFloatClientWidth(120);
  tools->SetFloatClientHeight(80);
  // The bar floats, yet remembers the dock it would go to. This is a second dock reference beside
  // GetDockControl, and Describe prints both.
  tools->SetDockedDockControl(dock);
  tools->SetVisible(true);
  static_cast<TqxBarSubItem*>(item(u"Edit"))->GetItemLinks()->Add(item(u"Cut"));
  static_cast<TqxBarSubItem*>(item(u"Edit"))
      ->GetItemLinks()
      ->Add(item(u"Paste"))
      ->BringToTopInRecentList(true);
  static_cast<TqxBarButton*>(item(u"Paste"))->OwnedItemLinks()->Add(item(u"Open"));
  const String before = Describe(Manager);
  // Other components keep their keys beside the manager's.
  Manager->GetWriteIniFileHandlers()->Add(TkxEventHandler([](TObject*, const void* AData) {
    auto* data = static_cast<const TqxBarIniFileEventData*>(AData);
    data->IniFile->WriteString(data->BaseSection + u"Grid", u"Width", data->Delimiter + u"7");
  }));

  TMemoryStream stream;
  Manager->SaveToStream(&stream);
  // The first manager has to go before the second is made, as both carry the same name under the
  // same form. The dock belongs to the form, survives this and is attached again below.
  Manager->Free();
  Manager = NewManager();
  items(Manager);
  dock->SetBarManager(Manager);
  String grid;
  Manager->GetReadIniFileHandlers()->Add(TkxEventHandler([&grid](TObject*, const void* AData) {
    auto* data = static_cast<const TqxBarIniFileEventData*>(AData);
    grid = data->IniFile->ReadString(data->BaseSection + u"Grid", u"Width", u"");
  }));
  // Saving leaves the position at the end of the stream, so without this the load would find
  // nothing to read.
  stream.SetPosition(0);
  Manager->LoadFromStream(&stream);
  EXPECT_EQ(grid, u".7");
  EXPECT_EQ(Describe(Manager), before);
  EXPECT_EQ(Manager->GetBars()->GetCount(), 3);
  // A dock path is the form's name, a dot and the dock's name. An unknown form, or a name that
  // belongs to some other component, gives null.
  EXPECT_EQ(Manager->FindDockControlByPath(u"Form1.UserDock1"), dock) << "from a form found by name";
  EXPECT_EQ(Manager->FindDockControlByPath(u"Elsewhere.UserDock1"), nullptr);
  EXPECT_EQ(Manager->FindDockControlByPath(u"BarManager1"), nullptr) << "no dock";
}

// The Items section is what separates a new button from one the user removed. First and Added are
// not listed there, so they are new to the layout and stay on the bar. The user's order of the
// listed ones, Save before Open, is kept.
TEST_F(BarLayoutStoreTest, ReadingAnOlderLayoutKeepsWhatTheProgramAddedSince) {
  TqxBarButton* first = NewItem(Manager, u"First");
  TqxBarButton* open = NewItem(Manager, u"Open");
  TqxBarButton* added = NewItem(Manager, u"Added");
  TqxBarButton* save = NewItem(Manager, u"Save");
  TqxBar* standard = NewBar(Manager, u"Standard", dsTop, 0);
  for (TqxBarButton* button : {first, open, added, save}) standard->GetItemLinks()->Add(button);
  standard->SetVisible(true);
  TqxBar* extra = NewBar(Manager, u"Extra", dsTop, 1);
  extra->SetVisible(true);

  // Stored before First and Added existed, by a writer that kept UserDefine as a digit.
  TStringStream layout(u"[Form1.BarManager1.Main]\r\nBarCount=1\r\n"
                       u"[Form1.BarManager1.Items]\r\nItemCount=2\r\nOpen=1\r\nSave=1\r\n"
                       u"[Form1.BarManager1.Bar0]\r\nCaption=Standard\r\nDockingStyle=2\r\nVisible=1\r\n"
                       u"ItemLinkCount=3\r\n"
                       u"[Form1.BarManager1.Bar0.ItemLink0]\r\nItemName=Save\r\nUserDefine=5\r\n"
                       u"UserCaption=Keep\r\nUserPaintStyle=1\r\n"
                       u"[Form1.BarManager1.Bar0.ItemLink1]\r\nItemName=Open\r\n"
                       u"[Form1.BarManager1.Bar0.ItemLink2]\r\nItemName=Removed\r\n");
  Manager->LoadFromStream(&layout);
  // First stays in front, and Added stands behind Open, the button it followed before the load.
  EXPECT_EQ(Names(standard->GetItemLinks()), u"First,Save,Open,Added");
  TqxBarItemLink* kept = standard->GetItemLinks()->LinkAt(1);
  EXPECT_EQ(kept->GetUserDefine(), TqxBarUserDefines({udCaption, udPaintStyle}));
  EXPECT_EQ(kept->GetCaption(), u"Keep");
  EXPECT_EQ(kept->GetPaintStyle(), psCaption);
  EXPECT_TRUE(standard->GetVisible());
  EXPECT_FALSE(extra->GetVisible()) << "a bar the layout does not know is hidden";
  // The list of new items is needed only during the load and must not remain afterwards.
  EXPECT_EQ(Manager->GetNewItems(), nullptr);
}

// Counts and rows from a layout cannot be used as loop limits or sizes as they stand. With two
// billion in BarCount, ItemLinkCount and Row, a loader that believed them would run for a very
// long time or exhaust memory.
TEST_F(BarLayoutStoreTest, DamagedLayoutsLoadQuicklyAndLeaveAManagerToWorkWith) {
  TqxBarButton* open = NewItem(Manager, u"Open");
  TqxBar* bar = NewBar(Manager, u"Standard", dsLeft, 0);
  bar->GetItemLinks()->Add(open);
  bar->SetVisible(true);
  // Set to something other than the default, so that the check below can tell "kept the current
  // value" from "fell back to the default" when the stored 9 is refused.
  Manager->SetMenuAnimations(maFade);
  // Counts far beyond the sections there are, a row far beyond the bars, ordinals beyond their
  // enumerations, sets with bits no value has.
  TStringStream layout(u"[Form1.BarManager1.Main]\r\nBarCount=2000000000\r\nMenuAnimations=9\r\n"
                       u"[Form1.BarManager1.Bar0]\r\nCaption=Standard\r\nDockingStyle=77\r\n"
                       u"DockedDockingStyle=-1\r\nRow=2000000000\r\nVisible=1\r\nItemLinkCount=2000000000\r\n"
                       u"[Form1.BarManager1.Bar0.ItemLink0]\r\nItemName=Open\r\nUserDefine=FF\r\n"
                       u"UserPaintStyle=99\r\nPosition=-1\r\nButtonGroup=3\r\nViewLevels=FF\r\n"
                       u"RecentIndex=2000000000\r\n"
                       u"[Form1.BarManager1.Bar1]\r\nRow=2000000000\r\n"
                       u"[Form1.BarManager1.Bar3]\r\nCaption=After a gap\r\n");
  // Bar0 matches Standard, Bar1 has no caption but does exist, and Bar2 is missing. The load stops
  // there, which gives two bars and leaves Bar3 unread despite the stored count.
  Manager->LoadFromStream(&layout);
  EXPECT_EQ(Manager->GetBars()->GetCount(), 2) << "bars up to the first missing section";
  EXPECT_LE(Manager->GetBuiltInDockControl(dsLeft)->GetRowCount(), 2);
  EXPECT_EQ(bar->GetDockingStyle(), dsLeft);
  // The stored ordinal is out of range: the bar keeps the side its window is docked on.
  EXPECT_EQ(bar->GetDockedDockingStyle(), dsLeft);
  EXPECT_EQ(Manager->GetMenuAnimations(), maFade);
  ASSERT_EQ(bar->GetItemLinks()->GetCount(), 1);
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(0);
  // FF has eight bits set, but only the lowest four stand for something, so 0F remains. The view
  // levels are cut in the same way from FF to 1F.
  EXPECT_EQ(link->GetUserDefine(), TqxBarUserDefines({udCaption, udGlyph, udPaintStyle, udWidth}));
  // Ordinals out of range, 99, -1 and 3, end as the plain values of a link, so later code can rely
  // on having a real enumeration value.
  EXPECT_EQ(link->GetUserPaintStyle(), psStandard);
  EXPECT_EQ(link->GetPosition(), ipBeginsNewRow);
  EXPECT_EQ(link->GetButtonGroup(), bgpNone);
  EXPECT_EQ(link->GetViewLevels().Bits(), 0x1Fu);
  EXPECT_EQ(Manager->BarByCaption(u"After a gap"), nullptr);

  // The manager has to be usable after the damaged load, not merely alive. Two bars and the new
  // one make three, and a save followed by a load neither loses nor doubles any.
  TqxBar* added = Manager->AddToolBar();
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->GetVisible());
  TMemoryStream again;
  Manager->SaveToStream(&again);
  again.SetPosition(0);
  Manager->LoadFromStream(&again);
  EXPECT_EQ(Manager->GetBars()->GetCount(), 3);
}

// Too large and negative sizes are both tried, because an upper limit alone would let the height
// of minus two billion through.
TEST_F(BarLayoutStoreTest, StoredSizesBeyondTheScreenAreCutToIt) {
  TqxBarButton* open = NewItem(Manager, u"Open");
  auto* find = NewItem<TqxBarEdit>(Manager, u"Find");
  TqxBar* bar = NewBar(Manager, u"Standard", dsNone, 0);
  bar->GetItemLinks()->Add(open);
  bar->GetItemLinks()->Add(find);
  // UserDefine=08 is the bit for the width. It marks the stored UserWidth as set by the user, so
  // the huge number really is under test.
  TStringStream layout(u"[Form1.BarManager1.Main]\r\nBarCount=1\r\n"
                       u"[Form1.BarManager1.Bar0]\r\nCaption=Standard\r\nDockingStyle=0\r\n"
                       u"FloatLeft=100\r\nFloatTop=100\r\nFloatClientWidth=2000000000\r\n"
                       u"FloatClientHeight=-2000000000\r\nVisible=1\r\nItemLinkCount=2\r\n"
                       u"[Form1.BarManager1.Bar0.ItemLink0]\r\nItemName=Open\r\n"
                       u"[Form1.BarManager1.Bar0.ItemLink1]\r\nItemName=Find\r\nUserDefine=08\r\n"
                       u"UserWidth=2000000000\r\n");
  Manager->LoadFromStream(&layout);
  ASSERT_EQ(bar->GetItemLinks()->GetCount(), 2);
  EXPECT_GT(bar->GetItemLinks()->LinkAt(1)->GetUserWidth(), 0);
  // This metric is the width of all monitors together, so a bar may still span several screens.
  EXPECT_LE(bar->GetItemLinks()->LinkAt(1)->GetUserWidth(), GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_LE(bar->GetFloatClientWidth(), GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_GE(bar->GetFloatClientHeight(), 0);
  ASSERT_TRUE(bar->GetVisible());
  ASSERT_NE(bar->GetControl(), nullptr);
  RECT window{};
  GetWindowRect(bar->GetControl()->GetHandle(), &window);
  EXPECT_GT(window.right - window.left, 0);
  // The window is wider than its client area by the content offset on the left and on the right,
  // hence the limit of the screen's width plus twice that offset.
  EXPECT_LE(window.right - window.left,
            GetSystemMetrics(SM_CXVIRTUALSCREEN) + 2 * bar->GetHorzContentOffsets(dsNone));
  EXPECT_GT(window.bottom - window.top, 0);
}

// A manager as its form's loading leaves it: the stored definition's layout is the snapshot.
class BarLayoutResetTest : public BarLayoutStoreTest {
protected:
  // With csLoading set, what is built here counts as being read from the form, not as changes by
  // the user. Tests set up their storage next and then call Load.
  void SetUp() override {
    BarLayoutStoreTest::SetUp();
    Manager->IncludeState(csLoading);
    Open = NewItem(Manager, u"Open");
    Save = NewItem(Manager, u"Save");
    Recent = NewItem<TqxBarSubItem>(Manager, u"Recent");
    Recent->GetItemLinks()->Add(Open);
    // Save is marked as not recently used both in the menu and on the bar, while Open keeps its
    // default. A usage reset therefore has a difference to restore in each list.
    Recent->GetItemLinks()->Add(Save)->SetMostRecentlyUsed(false);
    Standard = NewBar(Manager, u"Standard", dsTop, 0);
    Standard->GetItemLinks()->Add(Open);
    Standard->GetItemLinks()->Add(Save)->SetMostRecentlyUsed(false);
    Standard->SetVisible(true);
  }
  // Ends the loading. The definition is remembered before a stored layout is applied, so the INI
  // settings must be made before this call. That is why a reset can bring back a button that the
  // user's file no longer has.
  void Load() { Manager->Loaded(); }
  TqxBarButton* Open = nullptr;
  TqxBarButton* Save = nullptr;
  TqxBarSubItem* Recent = nullptr;
  TqxBar* Standard = nullptr;
};

// Save is absent from the stored bar, and this layout has no Items section that could mark it as
// new, so it stays off the bar until a reset.
TEST_F(BarLayoutResetTest, AToolbarResetsToTheDefinitionAfterTheUserAgrees) {
  // The user's layout from the last run: the save button dropped, the bar floating.
  Write("user.ini",
        "[Form1.BarManager1.Main]\r\nBarCount=1\r\n[Form1.BarManager1.Bar0]\r\nCaption=Standard\r\n"
        "DockingStyle=0\r\nFloatLeft=70\r\nVisible=1\r\nItemLinkCount=1\r\n"
        "[Form1.BarManager1.Bar0.ItemLink0]\r\nItemName=Open\r\nUserDefine=01\r\nUserCaption=Go\r\n");
  Manager->SetIniFileName(File("user.ini"));
  Manager->SetStoreInIniFile(true);
  Load();
  ASSERT_EQ(Names(Standard->GetItemLinks()), u"Open");
  ASSERT_EQ(Standard->GetDockingStyle(), dsNone);
  EXPECT_TRUE(Standard->GetIsPredefined());
  std::vector<String> events;
  // Both handlers write to one list, so their order and their number can be checked at the end.
  Manager->SetOnBarBeforeReset(TqxBarEvent([&](TqxBarManager*, TqxBar*) { events.push_back(u"before"); }));
  Manager->SetOnBarAfterReset(TqxBarEvent([&](TqxBarManager*, TqxBar*) { events.push_back(u"after"); }));

  auto& log = detail::message_box_log();
  // Cancelling has to leave the bar as it is and raise no events: the list checked after the
  // second question holds a single before and after pair.
  detail::message_box_answers().assign({IDCANCEL});
  Standard->ResetWithConfirmation();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Text, u"Are you sure you want to reset the changes made to the 'Standard' toolbar?");
  EXPECT_EQ(log[0].Caption, Application->GetTitle());
  // 0x31 is 0x30 for the exclamation icon plus 0x01 for the OK and Cancel buttons.
  EXPECT_EQ(log[0].Type, 0x31u);
  EXPECT_EQ(Names(Standard->GetItemLinks()), u"Open");

  detail::message_box_answers().assign({IDOK});
  Standard->ResetWithConfirmation();
  EXPECT_EQ(Names(Standard->GetItemLinks()), u"Open,Save");
  // The user's caption "Go" is gone as well, so the reset replaces the links' own settings and not
  // just the list of buttons.
  EXPECT_TRUE(Standard->GetItemLinks()->LinkAt(0)->GetUserDefine().Empty());
  EXPECT_EQ(Standard->GetDockingStyle(), dsNone) << "without a full reset the bar stays where it is";
  EXPECT_EQ(events, (std::vector<String>{u"before", u"after"}));

  Manager->SetUseFullReset(true);
  // Reset does not ask. With the full reset switched on, it also takes the floating bar back to
  // the top dock it was defined with.
  Standard->Reset();
  EXPECT_EQ(Standard->GetDockingStyle(), dsTop);
  EXPECT_TRUE(Standard->GetVisible());

  // The application may reset the bar itself; a bar the definition does not have is left alone.
  Manager->SetOnBarReset(
      TqxBarResetEvent([](TqxBarManager*, TqxBar*, bool& AHandled, bool&) { AHandled = true; }));
  // Save is taken off again so that a reset would be visible. As the handler reports the work as
  // done, the bar keeps just Open, and no question is asked.
  Standard->GetItemLinks()->LinkAt(1)->Free();
  Standard->ResetWithConfirmation();
  Manager->SetOnBarReset(TqxBarResetEvent());
  Manager->AddToolBar()->Reset();
  EXPECT_EQ(Names(Standard->GetItemLinks()), u"Open");
  EXPECT_EQ(log.size(), 2u);
  // Four events are two resets with two events each: the confirmed one and the full one. Neither
  // the reset handled by the application nor the one of the added bar contributes any.
  EXPECT_EQ(events.size(), 4u);

  // The manager resets a toolbar the same way, asking first.
  detail::message_box_answers().assign({IDOK});
  // A null bar is ignored without a question, so only the second call adds to the log, which goes
  // from two entries to three.
  Manager->ResetToolBar(nullptr);
  Manager->ResetToolBar(Standard);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(Names(Standard->GetItemLinks()), u"Open,Save");
}

TEST_F(BarLayoutResetTest, UsageDataGoesBackToTheDefinitionOnlyWhenTheUserSaysYes) {
  Load();
  TqxBarItemLink* bar_save = Standard->GetItemLinks()->LinkAt(1);
  TqxBarItemLink* menu_save = Recent->GetItemLinks()->LinkAt(1);
  bar_save->SetMostRecentlyUsed(true);
  menu_save->SetMostRecentlyUsed(true);
  // Usage is now the reverse of the definition on the bar: Open unused, Save used. The reset has
  // to change flags in both directions, not simply clear them.
  Standard->GetItemLinks()->LinkAt(0)->SetMostRecentlyUsed(false);

  auto& log = detail::message_box_log();
  Manager->ResetUsageDataWithConfirmation(); // No is the default
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Text,
            u"This will delete the record of the commands you've used in this application and "
            u"restore the default set of visible commands to the menus and toolbars. It will not "
            u"undo any explicit customizations.   Are you sure you want to proceed?");
  EXPECT_EQ(log[0].Caption, Application->GetTitle());
  EXPECT_EQ(log[0].Type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
  EXPECT_TRUE(bar_save->GetMostRecentlyUsed());

  // The earlier call found no queued answer and changed nothing. This one is answered with Yes,
  // and the same links, still valid, go back to their defined flags.
  detail::message_box_answers().assign({IDYES});
  Manager->ResetUsageDataWithConfirmation();
  EXPECT_FALSE(bar_save->GetMostRecentlyUsed());
  EXPECT_FALSE(menu_save->GetMostRecentlyUsed());
  EXPECT_TRUE(Standard->GetItemLinks()->LinkAt(0)->GetMostRecentlyUsed());
  EXPECT_EQ(bar_save->GetRecentIndex(), 1) << "the links not used lead no more";
}

// The definition a form was read with is what a reset goes back to, the menus of its sub-items
// included: the manager is loaded before the items that own those menus.
TEST_F(BarLayoutStoreTest, AFormsToolbarResetsToTheSubMenusItWasReadWith) {
  // Reading a form from a stream creates components by class name, which works only for registered
  // classes. The registration is shared by the whole process, so the end of the test takes it
  // back.
  RegisterClasses({TqxBarManager::StaticClass(), TqxBarButton::StaticClass(), TqxBarSubItem::StaticClass()});
  auto* open = NewObject<TqxBarButton>(Form);
  open->SetName(u"Open");
  auto* save = NewObject<TqxBarButton>(Form);
  save->SetName(u"Save");
  auto* recent = NewObject<TqxBarSubItem>(Form);
  recent->SetName(u"Recent");
  recent->GetItemLinks()->Add(open);
  recent->GetItemLinks()->Add(save)->SetMostRecentlyUsed(false);
  NewBar(Manager, u"Standard", dsTop, 0)->GetItemLinks()->Add(recent);
  TMemoryStream stream;
  stream.WriteComponent(Form);
  stream.SetPosition(0);
  // The copy has no owner, so the test has to free it. It does so before the classes are
  // unregistered.
  auto* copy = NewObject<TForm>(nullptr);
  stream.ReadComponent(copy);
  TqxBarManager* read = qxBarManagerOfOwner(copy);
  ASSERT_NE(read, nullptr);
  auto* menu = static_cast<TqxBarSubItem*>(copy->FindComponent(u"Recent"))->GetItemLinks();
  ASSERT_EQ(Names(menu), u"Open,Save");

  menu->LinkAt(1)->SetMostRecentlyUsed(true); // the user took the command
  // The usage data has to match what was read from the stream, where Save was marked as not used.
  read->ResetUsageData();
  EXPECT_FALSE(menu->LinkAt(1)->GetMostRecentlyUsed()) << "back to the definition";
  // Open is removed from the sub-item's menu, but it is the bar showing the sub-item that is
  // reset. The reset has to go down into the menus of the items on the bar.
  menu->LinkAt(0)->Free();
  read->BarByCaption(u"Standard")->Reset(false);
  EXPECT_EQ(Names(menu), u"Open,Save");
  copy->Free();
  UnRegisterClasses(
      {TqxBarManager::StaticClass(), TqxBarButton::StaticClass(), TqxBarSubItem::StaticClass()});
}

// Freeing the form destroys its windows and makes the manager save. A bar whose window went away
// with the form must not be stored as hidden, whereas one that was hidden before must be.
TEST_F(BarLayoutStoreTest, TheOwnerGoingSavesTheBarsItsWindowTookAsShown) {
  Form->SetBounds(100, 100, 600, 400);
  Form->Show();
  NewBar(Manager, u"Docked", dsTop, 0)->SetVisible(true);
  NewBar(Manager, u"Floating", dsNone, 0)->SetVisible(true);
  NewBar(Manager, u"Hidden", dsTop, 1);
  Manager->SetStoreInIniFile(true);
  Manager->SetIniFileName(File("layout.ini"));
  Form->Free();
  // The form is gone, and clearing the pointer keeps it from being used again during the teardown.
  Form = nullptr;
  TMemIniFile ini(File("layout.ini"));
  const struct {
    const char16_t* Section;
    const char16_t* Caption;
    bool Visible;
  } cases[] = {{u"Form1.BarManager1.Bar0", u"Docked", true},
               {u"Form1.BarManager1.Bar1", u"Floating", true},
               {u"Form1.BarManager1.Bar2", u"Hidden", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(UTF8Encode(c.Caption));
    EXPECT_EQ(ini.ReadString(c.Section, u"Caption", String()), c.Caption);
    // The default passed is the opposite of the expected value, so a missing key fails the check
    // instead of passing by chance.
    EXPECT_EQ(ini.ReadBool(c.Section, u"Visible", !c.Visible), c.Visible);
  }
}

// While an owner is being destroyed there is no caller left to handle an exception, so the failure
// goes to the application's handler.
TEST_F(BarLayoutStoreTest, TheSaveAsTheOwnerGoesReportsItsErrorInsteadOfRaisingIt) {
  NewBar(Manager, u"Standard", dsTop, 0)->SetVisible(true);
  Manager->SetStoreInRegistry(true);
  Manager->SetRegistryPath(u"Software\\Vashtrel\\Shut");
  Manager->SetStoreInIniFile(true);
  // The folder was never created, so writing this file has to fail while the registry path next to
  // it works.
  Manager->SetIniFileName(File("missing-folder/layout.ini"));
  std::vector<String> errors;
  Application->SetOnException(
      TExceptionEvent([&](TObject*, Exception* E) { errors.push_back(E->Message()); }));
  Manager->SaveLayoutOnOwnerDestroy();
  // The handler refers to the local list of errors, so it is removed before the list goes out of
  // scope.
  Application->SetOnException(TExceptionEvent());
  EXPECT_EQ(errors.size(), 1u);
  TRegistry reg;
  EXPECT_TRUE(reg.KeyExists(u"\\Software\\Vashtrel\\Shut\\Bar0")) << "the registry was saved first";
}

} // namespace
