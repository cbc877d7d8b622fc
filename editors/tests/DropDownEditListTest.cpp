// The drop-down editor with a list in its pop-up: posting once the pop-up is gone, in-place
// activation with a remembered pop-up size, the button glyph, events of a repository item's
// properties, and the look the pop-up's controls are given.

#include <functional>
#include <string>
#include <vector>

#include "editors/kxDropDownEdit.h"
#include "editors/kxEditRepository.h"
#include "editors/kxTextEditLookupData.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// Supplies the list box class that the lookup data creates its list from, so the pop-up has a real
// list to show and to focus.
class TListedLookupData : public TkxCustomTextEditLookupData {
  KX_CLASS(TListedLookupData, TkxCustomTextEditLookupData)
  using TkxCustomTextEditLookupData::TkxCustomTextEditLookupData;
  TkxCustomEditListBoxClass GetListBoxClass() const override { return TkxCustomEditListBox::StaticClass(); }
};
KX_CLASS_INFO(TListedLookupData) {}

// The two overridden questions are answered from plain public fields, so a test can change the
// behaviour of a living editor between two openings.
class TListedDropDownProperties : public TkxCustomDropDownEditProperties {
  KX_CLASS(TListedDropDownProperties, TkxCustomDropDownEditProperties)
  using TkxCustomDropDownEditProperties::TkxCustomDropDownEditProperties;
  TClass GetLookupDataClass() const override { return TListedLookupData::StaticClass(); }
  bool PostOnPopupClosed() const override { return PostAfterClosing; }
  bool PopupTakesFocus() const override { return TakesFocus; }
  bool PostAfterClosing = false;
  bool TakesFocus = false;
};
KX_CLASS_INFO(TListedDropDownProperties) {}

// Its pop-up shows the lookup list at a fixed size; posts and look changes are logged.
class TListedDropDownEdit : public TkxCustomDropDownEdit {
  KX_CLASS(TListedDropDownEdit, TkxCustomDropDownEdit)
  using TkxCustomDropDownEdit::TkxCustomDropDownEdit;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override {
    return TListedDropDownProperties::StaticClass();
  }
  // The cast holds because the editor's properties class and that of the repository item below are
  // both TListedDropDownProperties.
  TListedDropDownProperties* Listed() const { return static_cast<TListedDropDownProperties*>(GetProperties()); }
  bool HasPopupContent() override { return true; }
  void PopupContentSize(TSize& ASize) override { ASize = {150, 60}; }
  void PositionPopupContent(const TRect& R) override { GetILookupData()->PositionVisualArea(R); }
  TkxCustomEditListBox* List() const { return static_cast<TListedLookupData*>(FLookupData)->GetList(); }
  TWinControl* FocusTarget() { return PopupFocusTarget(); }
  // Null until NewEdit sets it, so a post that happens earlier is simply not logged.
  std::vector<std::string>* Log = nullptr;
  TkxLookAndFeelValues LookChanges;

protected:
  // Logged before the inherited call, so the entry marks the start of posting and its place
  // relative to "closeup" can be compared.
  void BeginPosting() override {
    if (Log) Log->push_back("post");
    inherited::BeginPosting();
  }
  void PopupControlsLookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues AValues) override {
    // Adds up the changes of all notifications, so a test can look for one flag however many calls
    // brought it.
    LookChanges += AValues;
  }
};
KX_CLASS_INFO(TListedDropDownEdit) {}

class TListedRepositoryItem : public TkxEditRepositoryItem {
  KX_CLASS(TListedRepositoryItem, TkxEditRepositoryItem)
  using TkxEditRepositoryItem::TkxEditRepositoryItem;
  TkxCustomEditPropertiesClass GetEditPropertiesClass() const override {
    return TListedDropDownProperties::StaticClass();
  }
};
KX_CLASS_INFO(TListedRepositoryItem) {}

class DropDownEditListTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 500, 300);
    Edit = NewEdit(false);
    Edit->SetBounds(10, 10, 200, 24);
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
  }
  // Makes a standalone editor, or one that a grid-like owner would activate in a cell; both are
  // owned by Form and have the same three items. OnCloseUp and BeginPosting write into the one
  // Log, which gives their order.
  TListedDropDownEdit* NewEdit(bool AInplace) {
    auto* edit = AInplace ? static_cast<TListedDropDownEdit*>(kxCreateInplaceEdit(TListedDropDownEdit::StaticClass(), Form))
                          : NewObject<TListedDropDownEdit>(Form);
    edit->SetParent(Form);
    for (const char16_t* item : {u"Apple", u"Banana", u"Cherry"}) edit->GetProperties()->GetLookupItems()->Add(item);
    edit->Log = &Log;
    edit->GetProperties()->SetOnCloseUp(TNotifyEvent(std::function<void(TObject*)>([this](TObject*) {
      Log.push_back("closeup");
    })));
    return edit;
  }
  TListedDropDownProperties* Properties() const { return Edit->Listed(); }
  // Dropping down only posts a message to the pop-up; the window shows when Pump handles it.
  // Without the Pump the editor would not count as dropped down yet.
  void Open() {
    Edit->SetDroppedDown(true);
    Pump();
    ASSERT_TRUE(Edit->GetDroppedDown());
  }
  void Press(UINT AKey, UINT AModifier = 0) {
    if (AModifier) kx::win::InjectKey(AModifier, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (AModifier) kx::win::InjectKey(AModifier, false);
    Pump();
  }
  TForm* Form = nullptr;
  TListedDropDownEdit* Edit = nullptr;
  std::vector<std::string> Log;
};

// An editor whose properties post only once the pop-up is gone posts after OnCloseUp, and only
// for a reason that takes the value.
TEST_F(DropDownEditListTest, AnEditorPostingOnClosedPostsAfterTheCloseUp) {
  // With immediate posting on, taking a value by closing the pop-up leads straight to a post,
  // which is what the log has to show.
  Properties()->SetImmediatePost(true);
  Properties()->PostAfterClosing = true;
  struct Case {
    TkxEditCloseUpReason Reason;
    bool Taken;
  } cases[] = {{crEnter, true}, {crClose, true}, {crTab, true}, {crCancel, false}, {crUnknown, false}};
  for (const Case& c : cases) {
    // Each case starts from Apple. The log is cleared after this, so that only the opening and
    // closing count.
    Edit->SetItemIndex(0);
    Log.clear();
    Open();
    // Highlights Cherry in the list without taking it. ClosePopupWindow decides: crTab turns the
    // text into Cherry and logs "closeup", "post"; crCancel leaves Apple and logs "closeup" alone.
    Edit->GetILookupData()->SetListItemIndex(2);
    Edit->ClosePopupWindow(c.Reason);
    EXPECT_FALSE(Edit->GetDroppedDown());
    EXPECT_EQ(Edit->GetText(), c.Taken ? u"Cherry" : u"Apple") << c.Reason;
    const std::vector<std::string> expected =
        c.Taken ? std::vector<std::string>{"closeup", "post"} : std::vector<std::string>{"closeup"};
    EXPECT_EQ(Log, expected) << c.Reason;
  }
}

// A pop-up that takes the focus gives it to the list it shows; otherwise the text keeps it.
TEST_F(DropDownEditListTest, AFocusTakingPopupFocusesItsList) {
  // Opened and closed once so that the list exists; FocusTarget can then be asked without a pop-up
  // on the screen.
  Open();
  Edit->SetDroppedDown(false);
  Pump();
  ASSERT_NE(Edit->List(), nullptr);
  EXPECT_EQ(Edit->FocusTarget(), Edit->GetInnerControl());
  Properties()->TakesFocus = true;
  EXPECT_EQ(Edit->FocusTarget(), Edit->List());
}

// The size belongs to the edit data that Activate is given, not to the editor: one editor serves
// several columns, and each keeps the height the user dragged for it.
TEST_F(DropDownEditListTest, AnInPlacePopupComesBackWithTheSizeTheUserGaveIt) {
  TListedDropDownEdit* inplace = NewEdit(true);
  inplace->SetBounds(10, 50, 200, 22);
  inplace->GetProperties()->SetPopupSizeable(true);
  inplace->GetProperties()->SetPopupAutoSize(false);
  inplace->GetProperties()->SetPopupHeight(90);
  inplace->GetProperties()->SetImmediateDropDownWhenActivated(true);
  // The cell's border in the editor's coordinates. The pop-up aligns with this and not with the
  // editor: 3 pixels to the left, and its top at 26 although the editor is only 22 high.
  inplace->ContentParams.ExternalBorderBounds = {-3, -2, 203, 26};
  // Starts as null; the first Activate creates the data and the test frees it at the end.
  TkxCustomEditData* column = nullptr;
  inplace->Activate(column, true);
  Pump();
  ASSERT_TRUE(inplace->GetDroppedDown()) << "activation drops down";
  const TPoint origin = inplace->ClientToScreen({0, 0});
  EXPECT_EQ(inplace->GetPopupWindow()->GetLeft(), origin.X - 3) << "it opens against the cell's border";
  EXPECT_EQ(inplace->GetPopupWindow()->GetTop(), origin.Y + 26);
  auto* data = dynamic_cast<TkxCustomDropDownEditData*>(column);
  ASSERT_TRUE(data);
  // Until a size has been stored the data is marked uninitialized, and its height is just the 90
  // from the properties.
  EXPECT_FALSE(data->Initialized);
  EXPECT_EQ(data->Height, 90);

  const TRect before = inplace->GetPopupWindow()->GetBoundsRect();
  // Takes the bottom border at its last pixel row and moves it down by 40, from Bottom - 1 to
  // Bottom + 39, so 90 becomes 130. The Pump after the press starts the sizing before the mouse
  // moves.
  kx::win::InjectMouseMove({before.Left + 40, before.Bottom - 1});
  kx::win::InjectMouseButton(0x01, true);
  Pump();
  kx::win::InjectMouseMove({before.Left + 40, before.Bottom + 39});
  Pump();
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  ASSERT_EQ(inplace->GetPopupWindow()->GetHeight(), 130);
  // Deactivating closes the pop-up and stores its size in the column's data, from which the next
  // Activate restores it.
  EXPECT_TRUE(inplace->Deactivate());
  EXPECT_FALSE(inplace->GetDroppedDown());
  EXPECT_TRUE(data->Initialized);
  EXPECT_EQ(data->Height, 130);
  EXPECT_EQ(inplace->GetProperties()->GetPopupHeight(), 90) << "in place the properties keep their size";

  inplace->Activate(column, true);
  Pump();
  ASSERT_TRUE(inplace->GetDroppedDown());
  EXPECT_EQ(inplace->GetPopupWindow()->GetHeight(), 130);
  EXPECT_TRUE(inplace->PopupSizeChanged());
  inplace->Deactivate();

  TkxCustomEditData* otherColumn = nullptr;
  inplace->Activate(otherColumn, true);
  Pump();
  EXPECT_EQ(inplace->GetPopupWindow()->GetHeight(), 90) << "another column has its own size";
  inplace->Deactivate();
  TObject::Free(otherColumn);
  TObject::Free(column);
}

TEST_F(DropDownEditListTest, DeactivatingCancelsAShowStillWaitingAndEndsTheCycle) {
  TListedDropDownEdit* inplace = NewEdit(true);
  inplace->SetBounds(10, 50, 200, 22);
  int finalized = 0;
  inplace->GetProperties()->SetOnFinalizePopup(
      TNotifyEvent(std::function<void(TObject*)>([&](TObject*) { ++finalized; })));
  TkxCustomEditData* column = nullptr;
  inplace->Activate(column, true);
  Pump();
  // Not pumped on purpose: the show message is still in the queue when Deactivate runs.
  inplace->SetDroppedDown(true);
  Log.clear();
  EXPECT_TRUE(inplace->Deactivate());
  MSG msg;
  // Looks for the show message without removing it. Were it left in the queue, the next Pump would
  // open the pop-up of an editor that is no longer active.
  EXPECT_FALSE(PeekMessageW(&msg, inplace->GetPopupWindow()->GetHandle(), kxRepeatPopupMessage,
                            kxRepeatPopupMessage, PM_NOREMOVE));
  Pump();
  EXPECT_FALSE(inplace->GetDroppedDown());
  // The window never showed, but the cycle had begun, so finalizing and OnCloseUp must still
  // happen, once each.
  EXPECT_EQ(finalized, 1);
  EXPECT_EQ(Log, std::vector<std::string>{"closeup"});
  EXPECT_EQ(inplace->GetCloseUpReason(), crUnknown);
  TObject::Free(column);
}

TEST_F(DropDownEditListTest, AKeyActivatingAnInPlaceEditorDropsDownAndIsTyped) {
  TListedDropDownEdit* inplace = NewEdit(true);
  inplace->SetBounds(10, 50, 200, 22);
  TkxCustomEditData* column = nullptr;
  inplace->ActivateByKey(u'B', column);
  Pump();
  EXPECT_TRUE(inplace->GetDroppedDown());
  // Only the first character is compared, because the lookup may complete the text after it.
  EXPECT_EQ(inplace->GetText().substr(0, 1), u"B");
  // While open, keys that type nothing stay from the owner's key handling.
  EXPECT_TRUE(inplace->KeyClicksButton(VK_DOWN, {}));
  // Ctrl+C types nothing and is kept from the owner while the pop-up is open; a plain C is text
  // and is not claimed.
  EXPECT_TRUE(inplace->KeyClicksButton('C', {ssCtrl}));
  EXPECT_FALSE(inplace->KeyClicksButton('C', {}));
  inplace->Deactivate();
  EXPECT_FALSE(inplace->KeyClicksButton(VK_DOWN, {}));
  TObject::Free(column);
}

TEST_F(DropDownEditListTest, TheButtonGlyphDecidesTheDropDownButtonsKind) {
  TkxEditButtons* buttons = Properties()->GetButtons();
  TBitmap* glyph = NewObject<TBitmap>();
  glyph->SetSize(8, 8);
  Properties()->SetButtonGlyph(glyph);
  EXPECT_EQ(buttons->GetButton(0)->GetKind(), bkGlyph);
  EXPECT_EQ(Properties()->GetButtonGlyph()->GetWidth(), 8);

  // A bitmap without a size counts as no glyph, so the button goes back to the standard arrow.
  TBitmap* empty = NewObject<TBitmap>();
  Properties()->SetButtonGlyph(empty);
  EXPECT_EQ(buttons->GetButton(0)->GetKind(), bkDown);

  // Given to the button itself, the glyph still sets the kind once the editors are told.
  buttons->GetButton(0)->SetGlyph(glyph);
  EXPECT_EQ(buttons->GetButton(0)->GetKind(), bkGlyph);

  auto* copy = NewObject<TListedDropDownProperties>(static_cast<TPersistent*>(nullptr));
  Properties()->SetImmediateDropDownWhenActivated(true);
  Properties()->SetPopupSysPanelStyle(true);
  copy->Assign(Properties());
  EXPECT_EQ(copy->GetButtons()->GetButton(0)->GetKind(), bkGlyph);
  EXPECT_TRUE(copy->GetImmediateDropDownWhenActivated());
  EXPECT_TRUE(copy->GetPopupSysPanelStyle());

  // With no button left there is nothing to hold a glyph: reading gives null, and the assignment
  // below must cope with the missing button.
  buttons->Clear();
  EXPECT_EQ(Properties()->GetButtonGlyph(), nullptr);
  Properties()->SetButtonGlyph(glyph);
  copy->Free();
  empty->Free();
  glyph->Free();
}

TEST_F(DropDownEditListTest, EventsFireForTheOwnAndTheRepositoryItemsProperties) {
  auto* repository = NewObject<TkxEditRepository>(Form);
  TkxEditRepositoryItem* item = repository->CreateItem(TListedRepositoryItem::StaticClass());
  auto* shared = static_cast<TkxCustomDropDownEditProperties*>(item->GetProperties());
  shared->GetLookupItems()->Add(u"Apple");
  std::vector<std::string> events;
  // The handlers keep the literal's pointer by value and the events vector by reference, so they
  // are valid only while this test runs.
  const auto record = [&](const char* AName) {
    return TNotifyEvent(std::function<void(TObject*)>([&events, AName](TObject*) { events.push_back(AName); }));
  };
  // Both property sets get handlers with the same names, so a step of the cycle that reaches both
  // appears twice in a row.
  for (TkxCustomDropDownEditProperties* p : {static_cast<TkxCustomDropDownEditProperties*>(Properties()), shared}) {
    p->SetOnInitPopup(record("init"));
    p->SetOnPopup(record("popup"));
    p->SetOnCloseUp(record("closeup"));
    p->SetOnFinalizePopup(record("finalize"));
    p->SetOnClosePopup(TkxEditClosePopupEvent(
        std::function<void(TControl*, TkxEditCloseUpReason)>([&](TControl*, TkxEditCloseUpReason) {
          events.push_back("closepopup");
        })));
  }
  Edit->SetRepositoryItem(item);
  Open();
  // No Pump is needed here: unlike opening, closing runs its events before the call returns.
  Edit->SetDroppedDown(false);
  EXPECT_EQ(events, (std::vector<std::string>{"init", "init", "popup", "popup", "finalize", "finalize", "closepopup",
                                              "closepopup", "closeup", "closeup"}));
  Edit->SetRepositoryItem(nullptr);
}

TEST_F(DropDownEditListTest, ThePopupFollowsTheEditorsLookAndReadingOrder) {
  TkxEditPopupControlLookAndFeel* look = Edit->GetPopupControlsLookAndFeel();
  EXPECT_EQ(look->GetKind(), kxGetEditButtonsLookAndFeelKind(Edit));
  // Picks a kind that differs from the present one; setting the same kind again would change
  // nothing and notify nobody.
  const TkxLookAndFeelKind kind = look->GetKind() == lfOffice11 ? lfUltraFlat : lfOffice11;
  Edit->GetStyle()->GetLookAndFeel()->SetKind(kind);
  Pump();
  EXPECT_EQ(kxGetEditButtonsLookAndFeelKind(Edit), kind);
  EXPECT_EQ(look->GetKind(), kind);
  EXPECT_TRUE(Edit->LookChanges.Contains(lfvKind));
  EXPECT_EQ(Edit->GetPopupWindow()->GetStyle()->GetLookAndFeel()->GetKind(), kind)
      << "the pop-up's own look follows the editor's style";

  Edit->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(Edit->GetPopupWindow()->GetBiDiMode(), bdRightToLeft);
}

} // namespace
