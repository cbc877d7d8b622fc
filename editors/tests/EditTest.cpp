// The editor base on a form: its set-up, the properties link, the repository item, the edit value
// with its change events, validation, posting and reset, and the in-place edit lists.

#include <string>
#include <vector>

#include "editors/kxEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/sound.h"

namespace {

std::vector<std::string>* edit_log = nullptr;

// As a window capture holds it.
DWORD rgb(TColor AColor) {
  const COLORREF c = ColorToRGB(AColor);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
void note(const std::string& AEntry) {
  if (edit_log) edit_log->push_back(AEntry);
}

// What the editor asks of its inner edit, over the framework's edit.
class TTestInnerEditHelper : public TObject, public IkxCustomInnerEdit {
  KX_CLASS(TTestInnerEditHelper, TObject)
  explicit TTestInnerEditHelper(TEdit* AEdit) : FEdit(AEdit) {}
  TWinControl* GetControl() override { return FEdit; }
  TkxContainer* GetControlContainer() override { return dynamic_cast<TkxContainer*>(FEdit->GetOwner()); }
  LRESULT CallDefWndProc(UINT, WPARAM, LPARAM) override { return 0; }
  bool CanProcessClipboardMessages() override { return true; }
  Variant GetEditValue() override { return FEdit->GetText(); }
  TNotifyEvent GetOnChange() override { return FEdit->GetOnChange(); }
  bool GetReadOnly() override { return FEdit->GetReadOnly(); }
  void LockBounds(bool) override {}
  void SafelySetFocus() override {
    if (FEdit->CanFocus()) FEdit->SetFocus();
  }
  void SetEditValue(const Variant& AValue) override { FEdit->SetText(VarToStr(AValue)); }
  void SetParent(TWinControl* AValue) override { FEdit->SetParent(AValue); }
  void SetOnChange(const TNotifyEvent& AValue) override { FEdit->SetOnChange(AValue); }
  void SetReadOnly(bool AValue) override { FEdit->SetReadOnly(AValue); }

private:
  TEdit* FEdit;
};
KX_CLASS_INFO(TTestInnerEditHelper) {}

// Hands the editor its helper through the helper-provider interface only.
class TTestInnerEdit : public TEdit, public IkxInnerEditHelperProvider {
  KX_CLASS(TTestInnerEdit, TEdit)
  explicit TTestInnerEdit(TComponent* AOwner) : TEdit(AOwner), FHelper(this) {}
  IkxCustomInnerEdit* GetHelper() override { return &FHelper; }

private:
  TTestInnerEditHelper FHelper;
};
KX_CLASS_INFO(TTestInnerEdit) {}

class TTestEdit;

// Compares values, validates, resets with Esc; reporting inner-edit changes is a test's choice.
class TTestEditProperties : public TkxCustomEditProperties {
  KX_CLASS(TTestEditProperties, TkxCustomEditProperties)
  using TkxCustomEditProperties::TkxCustomEditProperties;
  bool CanCompareEditValue() override { return true; }
  bool SupportsValidation() override { return true; }
  bool IsResetEditClass() override { return true; }
  bool InnerEditReportsChanges() override { return ReportsChanges; }
  TkxCustomEditClass GetContainerClass() const override;
  static inline bool ReportsChanges = false;
};
KX_CLASS_INFO(TTestEditProperties) {}

class TOtherEditProperties : public TkxCustomEditProperties {
  KX_CLASS(TOtherEditProperties, TkxCustomEditProperties)
  using TkxCustomEditProperties::TkxCustomEditProperties;
};
KX_CLASS_INFO(TOtherEditProperties) {}

class TTestRepositoryItem : public TkxEditRepositoryItem {
  KX_CLASS(TTestRepositoryItem, TkxEditRepositoryItem)
  using TkxEditRepositoryItem::TkxEditRepositoryItem;
  TkxCustomEditPropertiesClass GetEditPropertiesClass() const override { return TTestEditProperties::StaticClass(); }
};
KX_CLASS_INFO(TTestRepositoryItem) {}

class TOtherRepositoryItem : public TkxEditRepositoryItem {
  KX_CLASS(TOtherRepositoryItem, TkxEditRepositoryItem)
  using TkxEditRepositoryItem::TkxEditRepositoryItem;
  TkxCustomEditPropertiesClass GetEditPropertiesClass() const override { return TOtherEditProperties::StaticClass(); }
};
KX_CLASS_INFO(TOtherRepositoryItem) {}

// A text editor in little: the inner edit's text is the display text and becomes the value.
class TTestEdit : public TkxCustomEdit {
  KX_CLASS(TTestEdit, TkxCustomEdit)
  using TkxCustomEdit::TkxCustomEdit;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override { return TTestEditProperties::StaticClass(); }
  void GetEditDisplayText(String& AText) override { AText = Inner()->GetText(); }
  void SelectAll() override { Inner()->SelectAll(); }
  // The operator typed AText.
  void Type(const String& AText) {
    ShowDisplayValue(AText);
    SetModifiedAfterEnter(true);
  }
  TEdit* Inner() const { return static_cast<TEdit*>(GetInnerControl()); }

  using TkxCustomEdit::ClearByKey;
  using TkxCustomEdit::MakeViewData;
  using TkxCustomEdit::ProcessExit;
  using TkxCustomEdit::ResetByEscape;
  using TkxCustomEdit::ValidateAndPostByEnter;
  bool IsEditValidated() const { return FIsEditValidated; }
  bool IsEditValidating() const { return FIsEditValidating; }
  bool IsPosting() const { return FIsPosting; }
  bool IsSettingEditMode() const { return FEditModeSetting; }
  std::size_t SavedModifiedStates() const { return FPrevModifiedList.size(); }
  int PropertiesChanges = 0;
  // Editors made while this is false have no inner edit: their own window takes the clicks.
  static inline bool WithInnerEdit = true;
  ~TTestEdit() override {
    if (LastPaintRegion) DeleteObject(LastPaintRegion);
  }
  // The window's own paints and the update region of the last one.
  int Paints = 0;
  HRGN LastPaintRegion = nullptr;

protected:
  TClassOf<TWinControl> GetInnerEditClass() const override {
    return FWithInnerEdit ? TClassOf<TWinControl>(TTestInnerEdit::StaticClass()) : TClassOf<TWinControl>();
  }
  void HandleWindowMessage(TMessage& AMessage) override {
    if (AMessage.Msg == WM_PAINT && AMessage.WParam == 0) {
      ++Paints;
      if (!LastPaintRegion) LastPaintRegion = CreateRectRgn(0, 0, 0, 0);
      GetUpdateRgn(GetHandle(), LastPaintRegion, FALSE);
    }
    inherited::HandleWindowMessage(AMessage);
  }
  void StoreDisplayValue(const Variant& ADisplayValue) override { SetInternalEditValue(ADisplayValue); }
  void ShowDisplayValue(const Variant& AValue) override {
    if (!Inner()) return;
    FShowing = true;
    Inner()->SetText(VarToStr(AValue));
    FShowing = false;
  }
  void SynchronizeDisplayValue() override {
    if (GetInnerControl()) ShowDisplayValue(GetEditValue());
  }
  void InnerEditChanged(TObject* ASender) override {
    if (!FShowing) inherited::InnerEditChanged(ASender);
  }
  void ApplyPropertiesChange(TObject* ASender) override {
    ++PropertiesChanges;
    inherited::ApplyPropertiesChange(ASender);
  }

private:
  bool FShowing = false;
  bool FWithInnerEdit = WithInnerEdit;
};
KX_CLASS_INFO(TTestEdit) {}

TkxCustomEditClass TTestEditProperties::GetContainerClass() const { return TTestEdit::StaticClass(); }

// Named handlers that note their calls; each may be told to raise once.
struct THandlers {
  void Change(TObject*) { raise_or_note("change", RaiseChange); }
  void EditValueChanged(TObject*) { raise_or_note("value", RaiseValueChanged); }
  void Validate(TObject*, Variant&, String&, bool& AError) {
    note("validate");
    if (RaiseValidate) {
      RaiseValidate = false;
      throw Exception(u"validate raised");
    }
    AError = Invalid;
  }
  void Editing(TObject*, bool& ACanEdit) {
    raise_or_note("editing", RaiseEditing);
    ACanEdit = CanEdit;
  }
  void Post(TObject*) { raise_or_note("post", RaisePost); }
  void ButtonClick(TObject*, int AIndex) { note("button " + std::to_string(AIndex)); }
  void DblClick(TObject*) { note("dblclick"); }

  bool RaiseChange = false, RaiseValueChanged = false, RaiseValidate = false, RaiseEditing = false,
       RaisePost = false;
  bool Invalid = false;
  bool CanEdit = true;

private:
  static void raise_or_note(const char* AName, bool& ARaise) {
    if (ARaise) {
      ARaise = false;
      throw Exception(u"raised");
    }
    note(AName);
  }
};

class EditTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    edit_log = &Log;
    TTestEditProperties::ReportsChanges = false;
    TTestEdit::WithInnerEdit = true;
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 400, 300);
    Edit = NewEdit(false);
    Other = NewObject<TEdit>(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 60, 100, 22);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    edit_log = nullptr;
    detail::message_box_answers().clear();
    EditorsOnScreenTest::TearDown();
  }
  TTestEdit* NewEdit(bool AInplace) {
    auto* edit = AInplace ? static_cast<TTestEdit*>(kxCreateInplaceEdit(TTestEdit::StaticClass(), Form))
                          : NewObject<TTestEdit>(Form);
    edit->SetParent(Form);
    edit->SetBounds(10, 10, 150, 24);
    Hook(edit->GetProperties());
    edit->SetOnEditing(TkxEditEditingEvent(&H, &THandlers::Editing));
    edit->SetOnPostEditValue(TNotifyEvent(&H, &THandlers::Post));
    return edit;
  }
  void Hook(TkxCustomEditProperties* AProperties) {
    AProperties->SetOnChange(TNotifyEvent(&H, &THandlers::Change));
    AProperties->SetOnEditValueChanged(TNotifyEvent(&H, &THandlers::EditValueChanged));
    AProperties->SetOnValidate(TkxEditValidateEvent(&H, &THandlers::Validate));
  }
  // Nothing held back: no lock, no flag, no saved modified state.
  static void ExpectSettled(TTestEdit* AEdit) {
    EXPECT_FALSE(AEdit->AreChangeEventsLocked());
    EXPECT_FALSE(AEdit->IsEditValidating());
    EXPECT_FALSE(AEdit->IsPosting());
    EXPECT_FALSE(AEdit->IsSettingEditMode());
    EXPECT_EQ(AEdit->SavedModifiedStates(), 0u);
  }
  // The next value change is delivered at once.
  void ExpectNextChangeFires(TTestEdit* AEdit) {
    Log.clear();
    AEdit->SetEditValue(AEdit->GetEditValue().IsNull() ? Variant(u"next") : Variant(Null()));
    EXPECT_EQ(Log, (std::vector<std::string>{"value", "change"}));
  }

  // Three buttons on an editor without inner edit, so that its own window takes every click.
  TTestEdit* NewButtonEdit() {
    TTestEdit::WithInnerEdit = false;
    TTestEdit* edit = NewEdit(false);
    TTestEdit::WithInnerEdit = true;
    edit->SetAutoSize(false);
    edit->SetBounds(10, 10, 150, 24);
    TkxEditButtons* buttons = edit->GetProperties()->GetButtons();
    for (TkxEditButtonKind kind : {bkEllipsis, bkDown, bkEllipsis}) buttons->Add()->SetKind(kind);
    edit->GetProperties()->SetOnButtonClick(TkxEditButtonClickEvent(&H, &THandlers::ButtonClick));
    edit->SetOnDblClick(TNotifyEvent(&H, &THandlers::DblClick));
    Pump();
    return edit;
  }
  // The middle of a button, or with -1 of the text area, in screen coordinates.
  static POINT PartCenter(TTestEdit* AEdit, int APart) {
    TRect r;
    AEdit->GetViewInfo()->GetPartRect(APart, r);
    const TPoint p = r.CenterPoint();
    return At(AEdit, p.X, p.Y);
  }
  static void MoveTo(POINT P) {
    kx::win::InjectMouseMove(P);
    Pump();
  }
  static void Click(POINT P) {
    MoveTo(P);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }

  std::vector<std::string> Log;
  THandlers H;
  TForm* Form = nullptr;
  TTestEdit* Edit = nullptr;
  TEdit* Other = nullptr;
};

TEST_F(EditTest, ANewEditorIsSetUpStandAloneOrInPlace) {
  EXPECT_TRUE(Edit->GetEditValue().IsNull());
  EXPECT_TRUE(Edit->GetAutoSize());
  EXPECT_TRUE(Edit->GetTabStop());
  EXPECT_FALSE(Edit->GetModifiedAfterEnter());
  EXPECT_FALSE(Edit->IsInplace());
  // The inner edit came through the helper provider and lies in the editor.
  ASSERT_NE(Edit->GetInnerEdit(), nullptr);
  EXPECT_EQ(Edit->GetInnerControl(), Edit->GetInnerEdit()->GetControl());
  EXPECT_EQ(Edit->Inner()->GetParent(), Edit);
  EXPECT_FALSE(Edit->Inner()->GetParentShowHint());
  EXPECT_TRUE(Edit->GetControlStyle().Contains(csReplicatable));
  EXPECT_TRUE(Edit->Inner()->GetControlStyle().Contains(csReplicatable));
  EXPECT_EQ(Edit->GetProperties()->GetIDefaultValuesProvider(), Edit->GetDataBinding()->GetIDefaultValuesProvider());
  EXPECT_EQ(Edit->GetStyle()->GetActiveStyleController(), kxDefaultEditStyleController());
  EXPECT_EQ(Edit->GetViewInfo()->GetEdit(), Edit);
  EXPECT_EQ(Edit->GetViewInfo()->ClassType(), TClass(Edit->GetProperties()->GetViewInfoClass()));

  TTestEdit* inplace = NewEdit(true);
  EXPECT_TRUE(inplace->IsInplace());
  EXPECT_FALSE(inplace->GetAutoSize());
  EXPECT_TRUE(inplace->GetKeys().Contains(kAll));
  EXPECT_TRUE(inplace->GetKeys().Contains(kArrows));
  EXPECT_FALSE(inplace->GetKeys().Contains(kTab)) << "the inner edit takes Tab";
  EXPECT_EQ(inplace->GetProperties()->GetIDefaultValuesProvider(), nullptr);
  EXPECT_EQ(inplace->GetStyle()->GetActiveStyleController(), nullptr);
}

TEST_F(EditTest, TheViewDataDescribesTheEditorAsItIs) {
  Edit->SetFocus();
  TTestEdit* inplace = NewEdit(true);
  inplace->ContentParams.Offsets = TRect(1, 2, 3, 4);
  for (TTestEdit* edit : {Edit, inplace}) {
    SCOPED_TRACE(edit->IsInplace());
    TkxCustomEditViewData* viewData = edit->MakeViewData();
    EXPECT_EQ(viewData->GetEdit(), edit);
    EXPECT_EQ(viewData->GetProperties(), edit->GetActiveProperties());
    EXPECT_EQ(viewData->GetIsInplace(), edit->IsInplace());
    EXPECT_EQ(viewData->WindowHandle, edit->GetHandle());
    EXPECT_TRUE(viewData->Enabled);
    EXPECT_EQ(viewData->Focused, edit == Edit);
    // Only an in-place editor's owner supplies the content parameters.
    EXPECT_EQ(viewData->EditContentParams.Offsets == TRect(1, 2, 3, 4), edit == inplace);
    viewData->Free();
  }
}

TEST_F(EditTest, TheUnitLoadsTheWheelCursorAndTheDefaultController) {
  ASSERT_NE(kxDefaultEditStyleController(), nullptr);
  EXPECT_EQ(kxGetDefaultStyleController(), kxDefaultEditStyleController());
  HCURSOR wheel = Screen->GetCursors(crkxEditMouseWheel);
  EXPECT_NE(wheel, nullptr);
  EXPECT_NE(wheel, Screen->GetCursors(crDefault));
}

TEST_F(EditTest, ChangingTheEditorsPropertiesRefreshesItOnce) {
  Edit->Type(u"typed");
  ASSERT_TRUE(Edit->ValidateEdit(true));
  ASSERT_TRUE(Edit->IsEditValidated());
  Edit->PropertiesChanges = 0;
  Edit->GetProperties()->SetReadOnly(true);
  EXPECT_EQ(Edit->PropertiesChanges, 1);
  EXPECT_FALSE(Edit->IsEditValidated());
  EXPECT_TRUE(Edit->Inner()->GetReadOnly());
  EXPECT_FALSE(Edit->GetModifiedAfterEnter()) << "a read-only editor is not being edited";

  Edit->GetProperties()->BeginUpdate();
  Edit->GetProperties()->SetReadOnly(false);
  Edit->GetProperties()->SetAutoSelect(false);
  Edit->GetProperties()->SetTransparent(true);
  Edit->GetProperties()->EndUpdate();
  EXPECT_EQ(Edit->PropertiesChanges, 2);
  EXPECT_FALSE(Edit->Inner()->GetReadOnly());
  EXPECT_TRUE(Edit->GetTransparent()) << "transparent properties make the editor transparent";
  EXPECT_FALSE(Edit->GetControlStyle().Contains(csOpaque));
}

TEST_F(EditTest, ARepositoryItemSharesItsPropertiesUntilItGoes) {
  auto* repository = NewObject<TkxEditRepository>(Form);
  auto* other = repository->CreateItem(TOtherRepositoryItem::StaticClass());
  try {
    Edit->SetRepositoryItem(other);
    ADD_FAILURE() << "an item of other properties was taken";
  } catch (const EkxEditError& e) {
    EXPECT_EQ(e.Message(), u"The repository item is not acceptable");
  }
  EXPECT_EQ(Edit->GetRepositoryItem(), nullptr);

  auto* item = static_cast<TTestRepositoryItem*>(repository->CreateItem(TTestRepositoryItem::StaticClass()));
  TTestEdit* second = NewEdit(false);
  Edit->SetRepositoryItem(item);
  second->SetRepositoryItem(item);
  EXPECT_EQ(Edit->GetActiveProperties(), item->GetProperties());
  EXPECT_EQ(item->GetProperties()->GetIDefaultValuesProvider(), Edit->GetDataBinding()->GetIDefaultValuesProvider());
  EXPECT_EQ(Edit->GetProperties()->GetIDefaultValuesProvider(), nullptr);
  // Own properties first, then the item's; both with the editor as Sender.
  std::vector<TObject*> senders;
  item->GetProperties()->SetOnChange([&](TObject* ASender) {
    note("item change");
    senders.push_back(ASender);
  });
  Log.clear();
  Edit->SetEditValue(u"shared");
  EXPECT_EQ(Log, (std::vector<std::string>{"value", "change", "item change"}));
  EXPECT_EQ(senders, std::vector<TObject*>{Edit});
  // The item's properties changing reach the editors that use it.
  Edit->PropertiesChanges = second->PropertiesChanges = 0;
  item->GetProperties()->SetReadOnly(true);
  EXPECT_EQ(Edit->PropertiesChanges, 1);
  EXPECT_EQ(second->PropertiesChanges, 1);
  EXPECT_TRUE(Edit->Inner()->GetReadOnly());

  // An editor freed first leaves the item's listeners; the item freed under the others makes
  // them fall back to their own properties, and they keep working.
  TTestEdit* gone = NewEdit(false);
  gone->SetRepositoryItem(item);
  EXPECT_EQ(item->GetListenerCount(), 3);
  gone->Free();
  EXPECT_EQ(item->GetListenerCount(), 2);
  item->Free();
  for (TTestEdit* edit : {Edit, second}) {
    EXPECT_EQ(edit->GetRepositoryItem(), nullptr);
    EXPECT_EQ(edit->GetActiveProperties(), edit->GetProperties());
    EXPECT_EQ(edit->GetProperties()->GetIDefaultValuesProvider(), edit->GetDataBinding()->GetIDefaultValuesProvider());
    EXPECT_FALSE(edit->Inner()->GetReadOnly());
    ExpectNextChangeFires(edit);
  }
}

TEST_F(EditTest, WritingTheValueRaisesTheChangeEventsWhenItDiffers) {
  struct Case {
    Variant Value;
    std::vector<std::string> Events;
  };
  const Case cases[] = {
      {Variant(u"one"), {"value", "change"}},
      {Variant(u"one"), {}},
      {Variant(1), {"value", "change"}},
      {Variant(1.0), {}},
      {Variant(u"1"), {"value", "change"}},
      {Variant(Null()), {"value", "change"}},
  };
  for (const Case& c : cases) {
    Log.clear();
    Edit->SetEditValue(c.Value);
    EXPECT_EQ(Log, c.Events) << StringToUTF8(VarToStr(c.Value));
    EXPECT_FALSE(Edit->GetEditModified()) << "a value set from outside is not modified";
  }
  // The base properties compare nothing, so they raise nothing.
  auto* plain = NewObject<TkxCustomEdit>(Form);
  Hook(plain->GetProperties());
  Log.clear();
  plain->SetEditValue(u"x");
  EXPECT_EQ(Log, std::vector<std::string>{});
  EXPECT_EQ(VarToStr(plain->GetEditValue()), u"x");

  // Locked: recorded once each, raised at the outermost unlock that asks for it.
  Log.clear();
  Edit->LockChangeEvents(true);
  Edit->LockChangeEvents(true);
  Edit->SetEditValue(u"a");
  Edit->SetEditValue(u"b");
  Edit->LockChangeEvents(false);
  EXPECT_EQ(Log, std::vector<std::string>{});
  Edit->LockChangeEvents(false);
  EXPECT_EQ(Log, (std::vector<std::string>{"change", "value"}));
  Log.clear();
  Edit->LockChangeEvents(true);
  Edit->SetEditValue(u"c");
  Edit->LockChangeEvents(false, false);
  Edit->LockChangeEvents(false, true);
  EXPECT_EQ(Log, std::vector<std::string>{}) << "an unlock that does not invoke drops them";
  ExpectNextChangeFires(Edit);
}

TEST_F(EditTest, ValidationReportsTheErrorWithABeepAndKeepsTheFocus) {
  Edit->GetProperties()->SetBeepOnError(true);
  Edit->SetFocus();
  Edit->ProcessEnter();
  EXPECT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(Log, std::vector<std::string>{}) << "nothing typed, nothing asked";

  Edit->Type(u"wrong");
  H.Invalid = true;
  Other->SetFocus();
  Log.clear();
  const unsigned beeps = kx::win::MessageBeepCount();
  detail::message_box_log().clear();
  try {
    Edit->ValidateEdit(true);
    ADD_FAILURE() << "no error";
  } catch (...) {
    Application->HandleException(Edit);
  }
  EXPECT_EQ(Log, std::vector<std::string>{"validate"});
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1);
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"Invalid input value. Use escape key to abandon changes.");
  EXPECT_EQ(Screen->GetActiveControl(), Edit->Inner()) << "the error takes the focus back";
  EXPECT_EQ(Edit->Inner()->GetText(), u"wrong");
  EXPECT_EQ(Edit->Inner()->GetSelLength(), 5) << "the text is selected";
  EXPECT_TRUE(Edit->GetModifiedAfterEnter());
  ExpectSettled(Edit);

  // A handler that clears the text: a beep and a silent abort; without raising, just False.
  Edit->GetProperties()->SetOnValidate([](TObject*, Variant& AValue, String& AText, bool& AError) {
    AError = true;
    AText.clear();
    AValue = u"fixed";
  });
  EXPECT_THROW(Edit->ValidateEdit(true), EAbort);
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 2);
  EXPECT_EQ(Edit->Inner()->GetText(), u"fixed") << "the handler's text is shown";
  Edit->Type(u"again");
  EXPECT_FALSE(Edit->ValidateEdit(false));
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 2);

  // A valid text becomes the value.
  Edit->GetProperties()->SetOnValidate(nullptr);
  Edit->Type(u"right");
  EXPECT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"right");
  EXPECT_TRUE(Edit->IsEditValidated());
  EXPECT_TRUE(Edit->GetModifiedAfterEnter()) << "still focused";
}

TEST_F(EditTest, EscRestoresTheValueHadOnEntering) {
  Edit->SetEditValue(u"before");
  Edit->SetFocus();
  Edit->ProcessEnter();
  Edit->Type(u"after");
  ASSERT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"after");
  Log.clear();
  Edit->ResetByEscape();
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"before");
  EXPECT_EQ(Edit->Inner()->GetText(), u"before");
  EXPECT_TRUE(Edit->GetEditModified());
  EXPECT_FALSE(Edit->GetModifiedAfterEnter());
  EXPECT_EQ(Log, (std::vector<std::string>{"change", "value"})) << "delivered once, at the unlock";
  // Not modified after enter: Esc leaves the value alone.
  Log.clear();
  Edit->ResetByEscape();
  EXPECT_EQ(Log, std::vector<std::string>{});
}

TEST_F(EditTest, TheClearKeyGivesNullWithTheEventsOnceAndImmediatePostPostsIt) {
  for (bool inplace : {false, true}) {
    TTestEdit* edit = inplace ? NewEdit(true) : Edit;
    edit->GetProperties()->SetImmediatePost(true);
    edit->SetEditValue(u"full");
    Log.clear();
    edit->ClearByKey();
    EXPECT_TRUE(edit->GetEditValue().IsNull());
    EXPECT_TRUE(edit->IsEditValidated());
    // In place the owner is told through OnPostEditValue; stand-alone the binding keeps the value.
    // Out of edit mode, an in-place editor asks OnEditing for the write and again for the store.
    std::vector<std::string> expected = {"editing", "change", "value"};
    if (inplace) expected = {"editing", "editing", "post", "change", "value"};
    EXPECT_EQ(Log, expected) << inplace;
    ExpectSettled(edit);
  }
}

// Each step that locks the change events releases them however it ends: a raising handler no
// longer leaves every later OnChange recorded and never fired.
TEST_F(EditTest, ARaisingHandlerLeavesNoLockFlagOrModifiedEntryBehind) {
  enum TSetUp { Untouched, Typed, TypedAndValidated };
  struct Case {
    const char* Name;
    bool Inplace;
    TSetUp SetUp;
    bool THandlers::*Raise;
    void (*Step)(TTestEdit*);
    bool Raises;
  };
  auto clear = [](TTestEdit* E) { E->ClearByKey(); };
  auto enter = [](TTestEdit* E) { E->ValidateAndPostByEnter(); };
  auto escape = [](TTestEdit* E) { E->ResetByEscape(); };
  const Case cases[] = {
      {"clear key, OnChange", false, Typed, &THandlers::RaiseChange, clear, true},
      {"clear key, OnEditing", false, Untouched, &THandlers::RaiseEditing, clear, true},
      {"clear key in place, OnPostEditValue (swallowed)", true, Typed, &THandlers::RaisePost, clear, false},
      {"Enter, OnValidate", false, Typed, &THandlers::RaiseValidate, enter, true},
      {"Enter, OnChange", false, Typed, &THandlers::RaiseChange, enter, true},
      {"Esc, OnChange", false, TypedAndValidated, &THandlers::RaiseChange, escape, true},
      {"Esc in place, OnEditValueChanged", true, TypedAndValidated, &THandlers::RaiseValueChanged, escape, true},
      {"exit, OnValidate", false, Typed, &THandlers::RaiseValidate, [](TTestEdit* E) { E->ProcessExit(true); },
       true},
      {"in place value, OnChange", true, Untouched, &THandlers::RaiseChange,
       [](TTestEdit* E) { E->SetEditValue(u"raising"); }, true},
      {"typed value, OnEditing", false, Untouched, &THandlers::RaiseEditing,
       [](TTestEdit* E) { E->SetValidatableEditValue(u"raising"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestEdit* edit = NewEdit(c.Inplace);
    edit->GetProperties()->SetImmediatePost(true);
    edit->SetEditValue(u"entered");
    edit->SetFocus();
    edit->ProcessEnter();
    if (c.SetUp != Untouched) edit->Type(u"typed");
    if (c.SetUp == TypedAndValidated) {
      ASSERT_TRUE(edit->ValidateEdit(true));
    }
    H.*c.Raise = true;
    if (c.Raises) {
      EXPECT_ANY_THROW(c.Step(edit));
    } else {
      EXPECT_NO_THROW(c.Step(edit));
    }
    EXPECT_FALSE(H.*c.Raise) << "the handler ran";
    H.*c.Raise = false;
    ExpectSettled(edit);
    ExpectNextChangeFires(edit);
    edit->Free();
  }
}

TEST_F(EditTest, OnEditingDecidesWhetherTheOperatorMayChangeTheValue) {
  Edit->SetFocus();
  Edit->ProcessEnter();
  H.CanEdit = false;
  Edit->SetValidatableEditValue(u"refused");
  EXPECT_TRUE(Edit->GetEditValue().IsNull());
  EXPECT_FALSE(Edit->GetModifiedAfterEnter());
  H.CanEdit = true;
  Log.clear();
  Edit->SetValidatableEditValue(u"allowed");
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), u"allowed");
  EXPECT_TRUE(Edit->GetModifiedAfterEnter()) << "edit mode entered through the binding";
  EXPECT_EQ(Log, (std::vector<std::string>{"editing", "value", "change"}));
  // Read-only assigned refuses without asking.
  Edit->GetProperties()->SetReadOnly(true);
  Log.clear();
  EXPECT_FALSE(Edit->DoEditing());
  EXPECT_EQ(Log, std::vector<std::string>{});
}

TEST_F(EditTest, TypingIntoTheInnerEditMarksTheEditorAndRaisesOnChange) {
  TTestEditProperties::ReportsChanges = true;
  TTestEdit* edit = NewEdit(false);
  edit->SetFocus();
  edit->ProcessEnter();
  Log.clear();
  edit->Inner()->SetText(u"abc");
  EXPECT_TRUE(edit->GetModifiedAfterEnter());
  EXPECT_EQ(Log, std::vector<std::string>{"change"});
}

TEST_F(EditTest, AHundredThousandCharacterValueIsShownValidatedAndReset) {
  const String longText(100000, u'x');
  Edit->SetFocus();
  Edit->ProcessEnter();
  Edit->Type(longText);
  ASSERT_TRUE(Edit->ValidateEdit(true));
  EXPECT_EQ(VarToStr(Edit->GetEditValue()).size(), 100000u);
  Edit->ResetByEscape();
  EXPECT_TRUE(Edit->GetEditValue().IsNull());
  Edit->SetEditValue(longText + u"y");
  EXPECT_EQ(Edit->Inner()->GetText().size(), 100001u);
}

TEST_F(EditTest, InplaceEditListsKeepOneHiddenEditorPerProperties) {
  auto* p = NewObject<TTestEditProperties>(static_cast<TPersistent*>(nullptr));
  auto* q = NewObject<TTestEditProperties>(static_cast<TPersistent*>(nullptr));
  p->SetAutoSelect(false);
  EXPECT_EQ(kxInplaceEditListCount(), 0);
  auto* list = NewObject<TkxInplaceEditList>(Form);
  auto* other = NewObject<TkxInplaceEditList>(Form);
  EXPECT_EQ(kxInplaceEditListCount(), 2);

  TkxCustomEdit* edit = list->GetEdit(p);
  EXPECT_EQ(list->GetEdit(p), edit);
  EXPECT_TRUE(edit->IsInplace());
  EXPECT_FALSE(edit->GetVisible());
  EXPECT_EQ(edit->ClassType(), TTestEdit::StaticClass());
  EXPECT_FALSE(edit->GetProperties()->GetAutoSelect()) << "a copy of the properties";
  TkxCustomEdit* forQ = list->GetEdit(q);
  EXPECT_NE(forQ, edit);

  // Disconnected (as properties going do), the editor serves the next properties of its class.
  list->DisconnectProperties(p);
  auto* r = NewObject<TTestEditProperties>(static_cast<TPersistent*>(nullptr));
  EXPECT_EQ(list->GetEdit(r), edit);
  EXPECT_TRUE(edit->GetProperties()->GetAutoSelect());
  q->Free();
  list->RemoveItem(q);
  EXPECT_EQ(list->GetCount(), 2) << "matched by class only: nothing removed";
  list->RemoveItem(TTestEditProperties::StaticClass());
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->FindEdit(r), edit);
  list->RemoveItem(r);
  EXPECT_EQ(list->GetCount(), 0);

  TkxCustomEdit* byClass = list->GetEdit(TTestEditProperties::StaticClass());
  EXPECT_EQ(list->GetEdit(TTestEditProperties::StaticClass()), byClass);
  EXPECT_EQ(list->FindEdit(p), byClass) << "a class match binds the properties";

  list->Free();
  EXPECT_EQ(kxInplaceEditListCount(), 1);
  other->Free();
  EXPECT_EQ(kxInplaceEditListCount(), 0);
  p->Free();
  r->Free();
}

TEST_F(EditTest, TwoFastClicksPressAButtonTwiceAndOnTheTextRaiseOnDblClick) {
  TTestEdit* edit = NewButtonEdit();
  ASSERT_EQ(edit->GetViewInfo()->ButtonsInfo.size(), 3u);
  struct Case {
    int Part;
    bool Slow;
    std::vector<std::string> Log;
  };
  const Case cases[] = {
      {1, false, {"button 1", "button 1"}},
      {1, true, {"button 1", "button 1"}},
      {-1, false, {"dblclick"}},
      {-1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Part << (c.Slow ? " slow" : " fast"));
    kx::win::AdvanceClock(GetDoubleClickTime() + 1);
    Log.clear();
    Click(PartCenter(edit, c.Part));
    if (c.Slow) kx::win::AdvanceClock(GetDoubleClickTime() + 1);
    Click(PartCenter(edit, c.Part));
    EXPECT_EQ(Log, c.Log);
    EXPECT_EQ(edit->GetViewInfo()->PressedButton, -1) << "released";
  }

  // Pressed and dragged off, the button is released without a click; back on it, it is pressed
  // again while the editor holds the mouse.
  kx::win::AdvanceClock(GetDoubleClickTime() + 1);
  Log.clear();
  MoveTo(PartCenter(edit, 0));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  EXPECT_EQ(edit->GetCaptureButtonVisibleIndex(), 0);
  MoveTo(PartCenter(edit, -1));
  EXPECT_EQ(edit->GetViewInfo()->PressedButton, -1);
  MoveTo(PartCenter(edit, 0));
  EXPECT_EQ(edit->GetViewInfo()->PressedButton, 0);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Log, std::vector<std::string>{"button 0"});
  EXPECT_EQ(edit->GetCaptureButtonVisibleIndex(), -1);
}

TEST_F(EditTest, HotTrackingRepaintsOnlyTheButtonsThatChanged) {
  TTestEdit* edit = NewButtonEdit();
  TkxCustomEditViewInfo* info = edit->GetViewInfo();
  const auto painted = [&](int APart) {
    TRect r;
    info->GetPartRect(APart, r);
    const TPoint p = r.CenterPoint();
    return PtInRegion(edit->LastPaintRegion, p.X, p.Y) != FALSE;
  };
  // Entering the editor changes its state: it is painted whole.
  MoveTo(PartCenter(edit, -1));
  ASSERT_TRUE(edit->LastPaintRegion);

  int paints = edit->Paints;
  MoveTo(PartCenter(edit, 0));
  EXPECT_EQ(info->ButtonsInfo[0]->Data.State, ebsSelected);
  EXPECT_EQ(edit->Paints, paints + 1);
  EXPECT_TRUE(painted(0));
  EXPECT_FALSE(painted(1));
  EXPECT_FALSE(painted(2));
  EXPECT_FALSE(painted(-1));

  paints = edit->Paints;
  MoveTo(PartCenter(edit, 1));
  EXPECT_EQ(edit->Paints, paints + 1);
  EXPECT_TRUE(painted(0));
  EXPECT_TRUE(painted(1));
  EXPECT_FALSE(painted(2));
  EXPECT_FALSE(painted(-1));

  // A move that changes nothing paints nothing.
  paints = edit->Paints;
  const POINT p = PartCenter(edit, 1);
  MoveTo({p.x, p.y + 1});
  EXPECT_EQ(edit->Paints, paints);
}

TEST_F(EditTest, TheLiveEditorPaintsAsItsViewInfoPictures) {
  struct Case {
    TkxLookAndFeelKind Kind;
    TkxEditBorderStyle Border;
    TkxEditButtonStyle Buttons;
  };
  const Case cases[] = {
      {lfStandard, ebs3D, bts3D},
      {lfFlat, ebsFlat, btsFlat},
      {lfUltraFlat, ebsUltraFlat, btsUltraFlat},
      {lfOffice11, ebsOffice11, btsOffice11},
      {lfStandard, ebsSingle, btsHotFlat},
      {lfStandard, ebsNone, btsSimple},
  };
  Other->SetFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Border) << " " << int(c.Buttons));
    TTestEdit* edit = NewButtonEdit();
    TkxCustomEditStyle* style = edit->GetStyle();
    style->GetLookAndFeel()->SetKind(c.Kind);
    style->SetBorderStyle(c.Border);
    style->SetButtonStyle(c.Buttons);
    Pump();
    auto window = kx::win::CaptureWindow(edit->GetHandle(), true);
    ASSERT_TRUE(window);

    // The same editor laid out and painted without the live one, over the form's colour where its
    // border is transparent.
    kx::graphics_test::CanvasBitmap picture(edit->GetWidth(), edit->TControl::GetHeight(), Form->GetColor());
    TkxCustomEditViewData* viewData = edit->GetProperties()->CreateViewData(style, false);
    auto* info = static_cast<TkxCustomEditViewInfo*>(edit->GetProperties()->GetViewInfoClass().Create());
    viewData->Calculate(picture.Canvas, {0, 0, picture.Width(), picture.Height()}, {-1, -1}, kxmbNone, {}, info,
                        false);
    info->Paint(picture.Canvas);
    EXPECT_EQ(info->ButtonsInfo.size(), 3u);
    viewData->Free();
    TObject::Free(info);

    // Outside the window region, where the picture leaves the form's colour, the form shows.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool hasRegion = GetWindowRgn(edit->GetHandle(), region) != ERROR;
    const DWORD formColor = rgb(Form->GetColor());
    std::vector<DWORD> pixels;
    picture.Pixels(pixels);
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const DWORD painted = pixels[std::size_t(y) * picture.Width() + x] & 0xFFFFFF;
        if ((!hasRegion || PtInRegion(region, x, y) || painted != formColor) &&
            (window->Pixel(x, y) & 0xFFFFFF) != painted)
          ++differing;
      }
    DeleteObject(region);
    EXPECT_EQ(differing, 0);
    edit->Free();
  }
}

TEST_F(EditTest, AutoSizeKeepsWhatTheAlignmentFixes) {
  struct Case {
    TAlign Align;
    bool HeightChanges;
  };
  for (const Case& c : {Case{alClient, false}, Case{alTop, true}, Case{alNone, true}}) {
    SCOPED_TRACE(int(c.Align));
    TTestEdit* edit = NewEdit(false);
    edit->SetAutoSize(false);
    edit->SetBounds(10, 10, 150, 24);
    edit->SetAlign(c.Align);
    Pump();
    const TRect before = edit->GetBoundsRect();
    edit->SetAutoSize(true);
    Pump();
    EXPECT_EQ(edit->GetWidth(), before.Width());
    EXPECT_EQ(edit->TControl::GetHeight() != before.Height(), c.HeightChanges);
    EXPECT_EQ(edit->GetBoundsRect().TopLeft(), before.TopLeft());
    // Resizing proposes a size the automatic one corrects.
    const int height = edit->TControl::GetHeight();
    edit->SetBounds(edit->GetLeft(), edit->GetTop(), edit->GetWidth(), height + 7);
    if (c.HeightChanges) {
      EXPECT_EQ(edit->TControl::GetHeight(), height);
    }
    edit->Free();
  }
  TTestEdit* inplace = NewEdit(true);
  inplace->SetAutoSize(true);
  EXPECT_FALSE(inplace->GetAutoSize()) << "an in-place editor is sized by its owner";
}

TEST_F(EditTest, AButtonsHintIsItsShortHintOverItsBounds) {
  TTestEdit* edit = NewButtonEdit();
  edit->GetProperties()->GetButtons()->GetItem(1)->SetHint(u"Open|Opens the file");
  edit->SetHint(u"Editor|The editor's long hint");
  edit->SetShowHint(true);
  Pump();
  TkxCustomEditViewInfo* info = edit->GetViewInfo();
  struct Case {
    int Part;
    const char16_t* Hint;
  };
  for (const Case& c : {Case{1, u"Open"}, Case{0, u"Editor"}, Case{-1, u"Editor"}}) {
    SCOPED_TRACE(c.Part);
    TRect r;
    info->GetPartRect(c.Part, r);
    THintInfo hint;
    hint.CursorPos = r.CenterPoint();
    TCMHintShow message{CM_HINTSHOW, 0, &hint, 0};
    edit->Dispatch(message);
    EXPECT_EQ(message.Result, 0);
    EXPECT_EQ(hint.HintStr, c.Hint);
    EXPECT_EQ(hint.CursorRect, r);
  }
  // Outside the border there is no hint.
  THintInfo hint;
  hint.CursorPos = {0, 0};
  TCMHintShow message{CM_HINTSHOW, 0, &hint, 0};
  edit->Dispatch(message);
  EXPECT_EQ(message.Result, -1);
}

TEST_F(EditTest, AnEditorPaintsAHugeValueAndOutlivesItsRepositoryItem) {
  TTestEdit* edit = NewButtonEdit();
  Edit->SetEditValue(String(100000, u'x'));
  auto* repository = NewObject<TkxEditRepository>(Form);
  auto* item = repository->CreateItem(TTestRepositoryItem::StaticClass());
  item->GetProperties()->GetButtons()->Add();
  for (TTestEdit* e : {Edit, edit}) e->SetRepositoryItem(item);
  Pump();
  EXPECT_EQ(edit->GetViewInfo()->ButtonsInfo.size(), 1u);
  item->Free();
  for (TTestEdit* e : {Edit, edit}) {
    e->Invalidate();
    Pump();
    // The picture is of the editor's own properties again.
    EXPECT_EQ(e->GetViewInfo()->EditProperties, e->GetProperties());
  }
  EXPECT_EQ(edit->GetViewInfo()->ButtonsInfo.size(), 3u);
  MoveTo(PartCenter(edit, 2));
  EXPECT_EQ(edit->GetViewInfo()->ButtonsInfo[2]->Data.State, ebsSelected);
}

TEST_F(EditTest, TheEditorStreamsTheSizeTheAutomaticSizeLeavesIt) {
  // Without inner edit: its own size would be written too.
  TTestEdit::WithInnerEdit = false;
  for (bool autoSize : {true, false}) {
    SCOPED_TRACE(autoSize);
    TTestEdit* edit = NewEdit(false);
    edit->SetAutoSize(false);
    edit->SetBounds(10, 10, 123, 31);
    edit->SetAutoSize(autoSize);
    const TRect bounds = edit->GetBoundsRect();
    TMemoryStream stream;
    stream.WriteComponent(edit);
    const std::string written(static_cast<const char*>(stream.GetMemory()),
                              static_cast<std::size_t>(stream.GetSize()));
    // Names as the stream writes them, after their length: the font's height is another.
    EXPECT_EQ(written.find("\x06Height") != std::string::npos, !autoSize) << "the automatic height is not stored";
    EXPECT_NE(written.find("\x05Width"), std::string::npos);
    EXPECT_EQ(written.find("AnchorX"), std::string::npos);

    stream.SetPosition(0);
    TTestEdit* copy = NewEdit(false);
    copy->SetAutoSize(false);
    copy->SetBounds(0, 0, 50, 50);
    stream.ReadComponent(copy);
    EXPECT_EQ(copy->GetWidth(), bounds.Width());
    if (!autoSize) {
      EXPECT_EQ(copy->TControl::GetHeight(), bounds.Height());
    }
  }
}

TEST_F(EditTest, AnErrorMarkTakesItsGlyphsWidthAtTheLeft) {
  TTestEdit* edit = NewButtonEdit();
  auto glyph = kx::graphics_test::SolidBitmap(9, 9, clRed);
  const TRect before = edit->GetViewInfo()->BorderRect;
  edit->SetErrorGlyph(glyph.get());
  EXPECT_TRUE(edit->GetViewInfo()->GetErrorBounds().IsEmpty()) << "a glyph alone shows no mark";
  edit->SetError(true);
  TkxCustomEditViewInfo* info = edit->GetViewInfo();
  EXPECT_EQ(info->GetErrorBounds(), TRect(0, 0, 9, 24));
  EXPECT_EQ(info->GetEditorBounds(), TRect(9, 0, 150, 24));
  EXPECT_EQ(info->BorderRect.Left, before.Left + 9);
  edit->SetError(false);
  EXPECT_TRUE(edit->GetViewInfo()->GetErrorBounds().IsEmpty());
  edit->SetErrorGlyph(nullptr);
}

} // namespace
