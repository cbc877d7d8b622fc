/*
 * Checks how a filter row gets its editor: which operators a value type allows, which helper
 * belongs to a properties class, and what a helper carries over from the source properties into
 * the editor it makes. The test classes form a chain of three properties classes with one edit and
 * one helper, so lookup can be tried on the registered class, below it and above it. The
 * controller that holds the pairs disappears with its last pair, so it has to be fetched again
 * after that.
 */
#include "editors/kxCheckBox.h"
#include "editors/kxComboBox.h"
#include "editors/kxFilterControlUtils.h"
#include "editors/kxMaskEdit.h"
#include "editors/kxSpinEdit.h"
#include "editors/kxTextEdit.h"
#include "editors/tests/TestSupport.h"

namespace {

// Puts angle brackets round the value, so a test can tell that a text came from GetDisplayText. As
// the ancestor of the registered class it must find no helper itself, because lookup climbs to
// parents and does not descend.
class TTestCustomTextProperties : public TkxCustomEditProperties {
  KX_CLASS(TTestCustomTextProperties, TkxCustomEditProperties)
  using TkxCustomEditProperties::TkxCustomEditProperties;
  String GetDisplayText(const Variant& AEditValue, bool, bool) override {
    return u"<" + VarToStr(AEditValue) + u">";
  }
};
KX_CLASS_INFO(TTestCustomTextProperties) {}

class TTestTextProperties : public TTestCustomTextProperties {
  KX_CLASS(TTestTextProperties, TTestCustomTextProperties)
  using TTestCustomTextProperties::TTestCustomTextProperties;
  // Defined further down, after TTestTextEdit: the edit and its properties name each other's
  // class, so one of the two bodies has to wait.
  TkxCustomEditClass GetContainerClass() const override;
};
KX_CLASS_INFO(TTestTextProperties) {}

// Adds nothing of its own, so whatever is found for it must come from TTestTextProperties.
class TTestMemoProperties : public TTestTextProperties {
  KX_CLASS(TTestMemoProperties, TTestTextProperties)
  using TTestTextProperties::TTestTextProperties;
};
KX_CLASS_INFO(TTestMemoProperties) {}

class TTestTextEdit : public TkxCustomEdit {
  KX_CLASS(TTestTextEdit, TkxCustomEdit)
  using TkxCustomEdit::TkxCustomEdit;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override {
    return TTestTextProperties::StaticClass();
  }
};
KX_CLASS_INFO(TTestTextEdit) {}

TkxCustomEditClass TTestTextProperties::GetContainerClass() const { return TTestTextEdit::StaticClass(); }

class TTestTextHelper : public TkxCustomFilterEditHelper {
  KX_CLASS(TTestTextHelper, TkxCustomFilterEditHelper)
  TkxCustomEditClass GetFilterEditClass() const override { return TTestTextEdit::StaticClass(); }
  // False means the row's properties end up without the source's default values provider, which
  // the row test checks.
  bool KeepsDefaultValuesProvider(TkxCustomEditProperties*) const override { return false; }
};
KX_CLASS_INFO(TTestTextHelper) {}

class FilterControlUtilsTest : public EditorsTest {};

TEST_F(FilterControlUtilsTest, TheOperatorsFollowTheValueType) {
  TkxCustomFilterEditHelperClass helper = kxFilterEditHelperClass<TkxCustomFilterEditHelper>();
  struct Case {
    TkxValueTypeClass ValueType;
    bool Extended;
    std::uint64_t Bits;
  };
  // 0x7FE sets bits 1 to 10, and the extended 0x7FFE adds bits 11 to 14. Clearing 0x180 takes out
  // bits 7 and 8, which only the string type keeps here, leaving 0x67E and 0x7E7E. With no value
  // type the result is the same as for integers.
  const Case cases[] = {
      {kxValueTypeClass<TkxIntegerValueType>(), false, 0x7FE & ~0x180u},
      {kxValueTypeClass<TkxIntegerValueType>(), true, 0x7FFE & ~0x180u},
      {nullptr, false, 0x7FE & ~0x180u},
      {kxValueTypeClass<TkxStringValueType>(), false, 0x7FE},
      {kxValueTypeClass<TkxStringValueType>(), true, 0x7FFE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(helper->GetSupportedFilterOperators(nullptr, c.ValueType, c.Extended).Bits(), c.Bits)
        << (c.ValueType ? utf8(c.ValueType->ClassName()) : "no type") << c.Extended;
  // A text that holds a number is valid for the integer type, and the variant still reads as 12
  // after the check.
  Variant value = u"12";
  EXPECT_TRUE(helper->IsValueValid(kxValueTypeClass<TkxIntegerValueType>(), value));
  EXPECT_EQ(value.AsInteger(), 12);
}

TEST_F(FilterControlUtilsTest, HelpersAreFoundThroughTheParentOfThePropertiesClass) {
  // The editor kinds' pairs stand from the editors' start-up; without them the test's pair is the
  // last one.
  const std::pair<TkxCustomEditPropertiesClass, TkxCustomFilterEditHelperClass> standing[] = {
      {TkxTextEditProperties::StaticClass(), kxFilterEditHelperClass<TkxFilterTextEditHelper>()},
      {TkxMaskEditProperties::StaticClass(), kxFilterEditHelperClass<TkxFilterMaskEditHelper>()},
      {TkxComboBoxProperties::StaticClass(), kxFilterEditHelperClass<TkxFilterComboBoxHelper>()},
      {TkxCheckBoxProperties::StaticClass(), kxFilterEditHelperClass<TkxFilterCheckBoxHelper>()},
      {TkxSpinEditProperties::StaticClass(), kxFilterEditHelperClass<TkxFilterSpinEditHelper>()},
  };
  for (const auto& [properties, helperClass] : standing) GetFilterEditsController()->Unregister(properties, helperClass);
  // Fetched after the loop, because removing the last standing pair ends the controller and an
  // earlier pointer would be stale.
  TkxFilterEditsController* controller = GetFilterEditsController();
  TkxCustomFilterEditHelperClass helper = kxFilterEditHelperClass<TTestTextHelper>();
  controller->Register(TTestTextProperties::StaticClass(), helper);
  EXPECT_EQ(controller->FindHelper(TTestTextProperties::StaticClass()), helper);
  EXPECT_EQ(controller->FindHelper(TTestMemoProperties::StaticClass()), helper) << "an ancestor's helper";
  EXPECT_EQ(controller->FindHelper(TTestCustomTextProperties::StaticClass()), nullptr);
  EXPECT_EQ(controller->FindHelper(nullptr), nullptr);

  // The last pair takes the controller with it; the next one starts empty.
  controller->Unregister(TTestTextProperties::StaticClass(), helper);
  // From here on the old controller pointer must not be used; the count of 0 shows that nothing
  // was carried over.
  TkxFilterEditsController* next = GetFilterEditsController();
  EXPECT_EQ(next->GetCount(), 0);
  EXPECT_EQ(next->FindHelper(TTestTextProperties::StaticClass()), nullptr);
  next->Register(TTestTextProperties::StaticClass(), helper);
  next->Unregister(TTestTextProperties::StaticClass(), helper);
  // Puts the standing pairs back for the fixture's teardown. The controller is fetched on each
  // pass, since the one in next ended with its only pair.
  for (const auto& [properties, helperClass] : standing) GetFilterEditsController()->Register(properties, helperClass);
}

TEST_F(FilterControlUtilsTest, AFilterEditGetsPropertiesMadeForTheRow) {
  // Each setting gets a value unlike the one expected in the row, so the checks can tell copied
  // settings from reset ones.
  auto* source = NewObject<TTestTextProperties>(static_cast<TPersistent*>(nullptr));
  auto* provider = NewObject<TkxCustomEditDefaultValuesProvider>(static_cast<TPersistent*>(nullptr));
  source->SetIDefaultValuesProvider(provider);
  source->SetReadOnly(true);
  source->SetBeepOnError(true);
  source->SetImmediatePost(true);
  source->GetAlignment()->SetHorz(taRightJustify);
  source->GetAlignment()->SetVert(taVCenter);
  source->GetButtons()->Add();
  source->SetOnChange([](TObject*) {});
  source->SetOnValidate([](TObject*, Variant&, String&, bool&) {});
  source->SetOnClosePopup([](TControl*, TkxEditCloseUpReason) {});

  TkxCustomEdit* edit = kxFilterEditHelperClass<TTestTextHelper>()->GetFilterEdit(source);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->ClassType(), TTestTextEdit::StaticClass());
  // Without a list the edit has no owner, so the caller must free it, as the end of this test
  // does.
  EXPECT_EQ(edit->GetOwner(), nullptr);
  TkxCustomEditProperties* row = edit->GetActiveProperties();
  EXPECT_TRUE(row->GetImmediatePost()) << "copied";
  EXPECT_EQ(row->GetAlignment()->GetHorz(), taLeftJustify);
  EXPECT_EQ(row->GetAlignment()->GetVert(), taTopJustify);
  EXPECT_FALSE(row->GetBeepOnError());
  EXPECT_EQ(row->GetButtons()->GetCount(), 0);
  EXPECT_FALSE(row->GetReadOnly());
  // Read-only is off yet marked as assigned, so it counts as an explicit value and not as one left
  // to a default.
  EXPECT_TRUE(row->GetAssignedValues()->GetReadOnly());
  EXPECT_TRUE(row->GetValidateOnEnter());
  EXPECT_EQ(row->GetIDefaultValuesProvider(), nullptr) << "this helper does not keep it";
  EXPECT_FALSE(row->GetOnChange().Assigned());
  EXPECT_FALSE(row->GetOnValidate().Assigned());

  Variant value;
  String text;
  // Nothing has been entered, so the value is null. Its text is an empty string between the
  // brackets of GetDisplayText.
  kxFilterEditHelperClass<TTestTextHelper>()->GetFilterValue(edit, source, value, text);
  EXPECT_TRUE(value.IsNull());
  EXPECT_EQ(text, u"<>");
  // The base helper names no edit class for these properties, so callers must be ready for a null
  // result.
  EXPECT_EQ(kxFilterEditHelperClass<TkxCustomFilterEditHelper>()->GetFilterEdit(source), nullptr);
  edit->Free();
  provider->Free();
  source->Free();
}

TEST_F(FilterControlUtilsTest, InPlaceTheFilterEditIsTheListsEditorOfItsPropertiesClass) {
  auto* source = NewObject<TTestTextProperties>(static_cast<TPersistent*>(nullptr));
  source->SetBeepOnError(true);
  source->SetImmediatePost(true);
  auto* list = NewObject<TkxInplaceEditList>(nullptr);
  const TkxCustomFilterEditHelperClass helper = kxFilterEditHelperClass<TTestTextHelper>();
  TkxCustomEdit* edit = helper->GetFilterEdit(source, list);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->ClassType(), TTestTextEdit::StaticClass());
  EXPECT_TRUE(edit->IsInplace());
  EXPECT_EQ(list->FindEdit(TTestTextProperties::StaticClass()), edit) << "kept by class";
  EXPECT_TRUE(edit->GetActiveProperties()->GetImmediatePost()) << "made for the row";
  EXPECT_FALSE(edit->GetActiveProperties()->GetBeepOnError());
  // A second request for the same properties class gives back the edit already in the list, so the
  // count stays at 1.
  EXPECT_EQ(helper->GetFilterEdit(source, list), edit);
  EXPECT_EQ(list->GetCount(), 1);
  // The edit gets no Free of its own here, unlike one made without a list: it is the list's.
  list->Free();
  source->Free();
}

} // namespace
