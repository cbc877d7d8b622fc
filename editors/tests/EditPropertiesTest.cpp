/*
 * Checks how an editor properties object reports its changes, falls back on defaults, is copied
 * and streamed, and validates a typed value. The small classes at the top publish the settings and
 * stand in for a provider, an editor and a repository item. Most tests work on the fixture's
 * Properties object and count its reports in Notifications. The validation tests go through an
 * editor instead, because validation needs one for its sender and its display text. A static flag
 * switches validation on for every TTestProperties at once, so the fixture puts it back after each
 * test.
 */
#include <functional>

#include "editors/kxEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Streams.h"

namespace {

class TTestPropertiesValues : public TkxCustomEditPropertiesValues {
  KX_CLASS(TTestPropertiesValues, TkxCustomEditPropertiesValues)
  using TkxCustomEditPropertiesValues::TkxCustomEditPropertiesValues;
};
// The Stored predicates decide whether a flag is written, which is what lets the stream test find
// or miss "AssignedValues.MaxValue" in the written bytes.
KX_CLASS_INFO(TTestPropertiesValues) {
  using V = TTestPropertiesValues;
  C.Property(u"MaxValue", &V::GetMaxValue, &V::SetMaxValue).Stored(&V::IsMaxValueStored);
  C.Property(u"MinValue", &V::GetMinValue, &V::SetMinValue).Stored(&V::IsMinValueStored);
}

// Properties as an editor kind publishes them, validating when asked to.
class TTestProperties : public TkxCustomEditProperties {
  KX_CLASS(TTestProperties, TkxCustomEditProperties)
  using TkxCustomEditProperties::TkxCustomEditProperties;
  bool SupportsValidation() override { return Validates; }
  // Shared by all instances, so a test can switch validation on for properties that an editor or a
  // repository item creates by itself.
  inline static bool Validates = false;

protected:
  // Names the values class that publishes MaxValue and MinValue, so the assigned flags of both can
  // be streamed under AssignedValues.
  TkxCustomEditPropertiesValuesClass AssignedValuesClass() const override {
    return TTestPropertiesValues::StaticClass();
  }
};
KX_CLASS_INFO(TTestProperties) {
  using P = TTestProperties;
  C.Property(u"AssignedValues", &P::GetAssignedValues, &P::SetAssignedValues);
  C.Property(u"Alignment", &P::GetAlignment, &P::SetAlignment).Stored(&P::IsAlignmentStored);
  C.Property(u"AutoSelect", &P::GetAutoSelect, &P::SetAutoSelect).Default(true);
  C.Property(u"MaxValue", &P::GetMaxValue, &P::SetMaxValue).Stored(&P::IsMaxValueStored);
  C.Property(u"MinValue", &P::GetMinValue, &P::SetMinValue).Stored(&P::IsMinValueStored);
  C.Property(u"ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored(&P::IsReadOnlyStored);
}

// Component that gives the properties a place in a stream. It creates the properties object, owns
// it and frees it in the destructor; the setter copies the settings and never takes over the
// pointer it is given.
class TPropertiesHolder : public TComponent {
  KX_CLASS(TPropertiesHolder, TComponent)
  explicit TPropertiesHolder(TComponent* AOwner)
      : TComponent(AOwner), Properties(NewObject<TTestProperties>(static_cast<TPersistent*>(this))) {}
  ~TPropertiesHolder() override { Properties->Free(); }
  TTestProperties* GetProperties() const { return Properties; }
  void SetProperties(TTestProperties* AValue) { Properties->Assign(AValue); }
  TTestProperties* Properties;
};
KX_CLASS_INFO(TPropertiesHolder) {
  C.Property(u"Properties", &TPropertiesHolder::GetProperties, &TPropertiesHolder::SetProperties);
}

// A provider whose data cannot be edited.
class TLockedProvider : public TkxCustomEditDefaultValuesProvider {
  KX_CLASS(TLockedProvider, TkxCustomEditDefaultValuesProvider)
  using TkxCustomEditDefaultValuesProvider::TkxCustomEditDefaultValuesProvider;
  // Refuses modification independently of ReadOnly. A properties object can therefore answer
  // GetReadOnly with false and still not be editable.
  bool DefaultCanModify() override { return false; }
  bool DefaultReadOnly() override { return ReadOnly; }
  TAlignment DefaultAlignment() override { return taRightJustify; }
  // Plain field that a test flips while the provider is attached. The properties must ask again on
  // each call, since nothing tells them of the change.
  bool ReadOnly = false;
};
KX_CLASS_INFO(TLockedProvider) {}

// The display text the editor shows, for validation.
class TPropertiesTestEdit : public TkxCustomEdit {
  KX_CLASS(TPropertiesTestEdit, TkxCustomEdit)
  using TkxCustomEdit::TkxCustomEdit;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override { return TTestProperties::StaticClass(); }
  // Validation puts this text in place of a value that was refused and that no handler changed,
  // which is where the expected "shown" comes from.
  void GetEditDisplayText(String& AText) override { AText = u"shown"; }
};
KX_CLASS_INFO(TPropertiesTestEdit) {}

class TPropertiesTestRepositoryItem : public TkxEditRepositoryItem {
  KX_CLASS(TPropertiesTestRepositoryItem, TkxEditRepositoryItem)
  using TkxEditRepositoryItem::TkxEditRepositoryItem;
  TkxCustomEditPropertiesClass GetEditPropertiesClass() const override {
    return TTestProperties::StaticClass();
  }
};
KX_CLASS_INFO(TPropertiesTestRepositoryItem) {}

class EditPropertiesTest : public EditorsTest {
protected:
  // The handler is attached before the test body runs, so Notifications counts each report from
  // the first change on.
  EditPropertiesTest() {
    Properties = NewObject<TTestProperties>(static_cast<TPersistent*>(nullptr));
    Properties->SetOnPropertiesChanged([this](TObject*) { ++Notifications; });
  }
  // The reset matters because Validates outlives the fixture: left true, it would change the
  // outcome for later tests.
  ~EditPropertiesTest() override {
    Properties->Free();
    TTestProperties::Validates = false;
  }
  TTestProperties* Properties;
  int Notifications = 0;
};

TEST_F(EditPropertiesTest, ChangesAreReportedOncePerOutermostUpdate) {
  EXPECT_TRUE(Properties->GetAutoSelect());
  EXPECT_EQ(Properties->GetClickKey(), 0x400D);
  Properties->SetAutoSelect(true);
  EXPECT_EQ(Notifications, 0) << "the value it has";
  Properties->SetAutoSelect(false);
  EXPECT_EQ(Notifications, 1);

  Properties->BeginUpdate();
  Properties->BeginUpdate();
  // Ten real changes inside two nested updates. The inner EndUpdate leaves the count at 1 and the
  // outer one raises it to 2, so the depth decides when to report, not the number of changes.
  for (int i = 0; i < 10; ++i) Properties->SetTransparent(i % 2 == 0);
  Properties->EndUpdate(true);
  EXPECT_EQ(Notifications, 1) << "still inside the outer update";
  Properties->EndUpdate(true);
  EXPECT_EQ(Notifications, 2);

  // Ending with false closes the update and drops its report, although ReadOnly did change. The
  // further EndUpdate(true) has no matching BeginUpdate and must neither report nor upset the
  // depth.
  Properties->BeginUpdate();
  Properties->SetReadOnly(true);
  Properties->EndUpdate(false);
  EXPECT_EQ(Notifications, 2);
  Properties->EndUpdate(true);
  EXPECT_EQ(Notifications, 2) << "no update to end";

  // Adding a button would count as a change of the properties; between the two LockUpdate calls it
  // goes unreported, and unlocking does not make up for it.
  Properties->LockUpdate(true);
  Properties->GetButtons()->Add();
  Properties->LockUpdate(false);
  EXPECT_EQ(Notifications, 2);
  EXPECT_EQ(Properties->GetSupportedOperations(), TkxEditSupportedOperations{esoHotTrack});
}

// The handler's exception travels out through the setter. IsChanging is true while the handler
// runs and must be false afterwards, so the state has to be undone on the exception path too;
// otherwise the object would look busy for good.
TEST_F(EditPropertiesTest, ARaisingHandlerLeavesTheChangeFinished) {
  bool changingMeanwhile = false;
  Properties->SetOnPropertiesChanged([&](TObject*) {
    changingMeanwhile = Properties->IsChanging();
    throw Exception(u"refused");
  });
  EXPECT_THROW(Properties->SetAutoSelect(false), Exception);
  EXPECT_TRUE(changingMeanwhile);
  EXPECT_FALSE(Properties->IsChanging());
}

TEST_F(EditPropertiesTest, ReadOnlyAssignedFalseIsEditableWhateverTheProviderSays) {
  auto* provider = NewObject<TLockedProvider>(static_cast<TPersistent*>(nullptr));
  Properties->SetIDefaultValuesProvider(provider);
  EXPECT_FALSE(Properties->GetReadOnly()) << "the provider's default";
  provider->ReadOnly = true;
  EXPECT_TRUE(Properties->GetReadOnly());
  EXPECT_FALSE(Properties->IsEditable());
  provider->ReadOnly = false;
  // Both read-only answers are false here, so only DefaultCanModify keeps the editor locked.
  // Assigning ReadOnly, even to false, then overrides that as well as the provider's later
  // read-only default.
  EXPECT_FALSE(Properties->IsEditable()) << "the provider cannot modify";
  Properties->SetReadOnly(false);
  EXPECT_TRUE(Properties->IsEditable());
  provider->ReadOnly = true;
  EXPECT_FALSE(Properties->GetReadOnly()) << "assigned";
  provider->Free();
}

TEST_F(EditPropertiesTest, WithoutAProviderAnUnassignedReadOnlyIsFalse) {
  // A properties object reused for another editor must not keep the read-only of its last use.
  auto* unassigned = NewObject<TTestProperties>(static_cast<TPersistent*>(nullptr));
  // Two ways to lose an assignment: restoring the defaults, and copying a set of flags in which
  // nothing is assigned. Both must clear the value along with the flag, or a stale true would be
  // read back.
  const std::function<void()> clears[] = {
      [&] { Properties->RestoreDefaults(); },
      [&] { Properties->GetAssignedValues()->Assign(unassigned->GetAssignedValues()); },
  };
  // Each round assigns ReadOnly afresh, because the round before has cleared it; the ASSERT makes
  // sure there is something to clear.
  for (const auto& clear : clears) {
    Properties->SetReadOnly(true);
    ASSERT_TRUE(Properties->GetReadOnly());
    clear();
    EXPECT_FALSE(Properties->IsReadOnlyStored());
    EXPECT_FALSE(Properties->GetReadOnly());
    EXPECT_TRUE(Properties->IsEditable());
  }
  unassigned->Free();
}

// One provider serves two properties objects. Freeing it must clear the reference in both, not
// just in the last one attached, or the next read of a default would go through a dead pointer.
// With the provider gone, its refusal to modify is gone too, so Properties is editable again.
TEST_F(EditPropertiesTest, AFreedProviderIsTakenFromEveryPropertiesObjectFirst) {
  auto* provider = NewObject<TLockedProvider>(static_cast<TPersistent*>(nullptr));
  auto* other = NewObject<TTestProperties>(static_cast<TPersistent*>(nullptr));
  Properties->SetIDefaultValuesProvider(provider);
  other->SetIDefaultValuesProvider(provider);
  EXPECT_EQ(Properties->GetAlignment()->GetHorz(), taRightJustify) << "the provider's default alignment";
  provider->Free();
  EXPECT_EQ(Properties->GetIDefaultValuesProvider(), nullptr);
  EXPECT_EQ(other->GetIDefaultValuesProvider(), nullptr);
  EXPECT_TRUE(Properties->IsEditable());
  other->Free();
}

TEST_F(EditPropertiesTest, AssignCopiesTheSettingsAndKeepsTheTargetsOwnHandlers) {
  auto* source = NewObject<TTestProperties>(static_cast<TPersistent*>(nullptr));
  int sourceChanges = 0, closes = 0;
  source->SetOnChange([&](TObject*) { ++sourceChanges; });
  source->SetOnClosePopup([&](TControl*, TkxEditCloseUpReason) { ++closes; });
  source->SetMaxValue(9.0);
  source->SetImmediatePost(true);
  source->GetButtons()->Add()->SetCaption(u"...");
  source->GetAlignment()->SetVert(taVCenter);
  // Attached after the source's own changes, so that these cannot set it off. From here on a call
  // would mean that Assign had copied the handler or had reported on the source.
  source->SetOnPropertiesChanged([](TObject*) { FAIL() << "the source's handler"; });
  // OnChange is taken over from the source, but OnClosePopup is not: the target must still hold
  // this handler after Assign.
  TkxEditClosePopupEvent ownClose([](TControl*, TkxEditCloseUpReason) {});
  Properties->SetOnClosePopup(ownClose);

  Properties->Assign(source);
  EXPECT_EQ(Notifications, 1) << "one report";
  EXPECT_EQ(Properties->GetMaxValue(), 9.0);
  // The flags travel with the values: MaxValue was set on the source and arrives assigned,
  // MinValue was not and stays unassigned.
  EXPECT_TRUE(Properties->GetAssignedValues()->GetMaxValue());
  EXPECT_FALSE(Properties->GetAssignedValues()->GetMinValue());
  EXPECT_TRUE(Properties->GetImmediatePost());
  EXPECT_EQ(Properties->GetButtons()->GetCount(), 1);
  EXPECT_EQ(Properties->GetAlignment()->GetVert(), taVCenter);
  EXPECT_TRUE(Properties->GetOnChange() == source->GetOnChange());
  EXPECT_TRUE(Properties->GetOnClosePopup() == ownClose);

  // Clone is called through a base class pointer's interface and must still create the source's
  // actual class, not the base. The caller owns the result and frees it.
  TkxCustomEditProperties* clone = source->Clone(nullptr);
  EXPECT_EQ(clone->ClassType(), TTestProperties::StaticClass());
  EXPECT_EQ(clone->GetMaxValue(), 9.0);
  clone->Free();
  source->Free();
}

// A zero MaxValue is not written as a value: its assigned flag is, and only then.
TEST_F(EditPropertiesTest, TheValueRangeComesBackFromTheStreamAssigned) {
  RegisterClass(TPropertiesHolder::StaticClass());
  for (double value : {0.0, 5.0}) {
    SCOPED_TRACE(value);
    auto* holder = NewObject<TPropertiesHolder>(nullptr);
    holder->GetProperties()->SetMaxValue(value);
    TMemoryStream stream;
    stream.WriteComponent(holder);
    // Built from pointer and size because the stream is binary: a zero byte would end a plain C
    // string early and the search below would miss what follows.
    std::string written(static_cast<const char*>(stream.GetMemory()),
                        static_cast<std::size_t>(stream.GetSize()));
    // For 0.0 the flag itself is in the stream; for 5.0 it is absent, and reading the value back
    // through SetMaxValue marks it assigned. Both rounds must therefore end with the flag set and
    // MinValue still unassigned.
    EXPECT_EQ(written.find("AssignedValues.MaxValue") != std::string::npos, value == 0.0);
    EXPECT_EQ(written.find("AssignedValues.MinValue"), std::string::npos);
    stream.SetPosition(0);
    auto* read = NewObject<TPropertiesHolder>(nullptr);
    stream.ReadComponent(read);
    EXPECT_TRUE(read->GetProperties()->GetAssignedValues()->GetMaxValue());
    EXPECT_FALSE(read->GetProperties()->GetAssignedValues()->GetMinValue());
    EXPECT_EQ(read->GetProperties()->GetMaxValue(), value);
    read->Free();
    holder->Free();
  }
  UnRegisterClass(TPropertiesHolder::StaticClass());
}

TEST_F(EditPropertiesTest, AnUnsetHorizontalAlignmentFollowsTheDefaultAndIsNotStored) {
  TkxEditAlignment* alignment = Properties->GetAlignment();
  EXPECT_EQ(alignment->GetHorz(), taLeftJustify);
  EXPECT_FALSE(Properties->IsAlignmentStored());
  // The change is made on the alignment object, yet the properties that own it report it once and
  // now count the alignment as stored. RestoreDefaults undoes both the value and the stored state.
  alignment->SetHorz(taCenter);
  EXPECT_EQ(Notifications, 1);
  EXPECT_TRUE(Properties->IsAlignmentStored());
  EXPECT_EQ(Properties->GetAlignment()->GetHorz(), taCenter);
  Properties->RestoreDefaults();
  EXPECT_FALSE(Properties->IsAlignmentStored());
  EXPECT_EQ(Properties->GetAlignment()->GetHorz(), taLeftJustify);
}

TEST_F(EditPropertiesTest, ValidationRunsTheEditorsHandlersOnlyWhereItIsSupported) {
  auto* edit = NewObject<TPropertiesTestEdit>(nullptr);
  TkxCustomEditProperties* properties = edit->GetProperties();
  String seen;
  // The handler keeps the text it is given, to show that the default message is filled in before
  // the call. It marks everything but "ok" as an error and replaces the value only for "fix".
  properties->SetOnValidate([&](TObject* ASender, Variant& AValue, String& AText, bool& AError) {
    EXPECT_EQ(ASender, edit);
    seen = AText;
    AError = VarToStr(AValue) != u"ok";
    if (VarToStr(AValue) == u"fix") AValue = u"fixed";
  });
  struct Case {
    bool Validates;
    const char16_t* Value;
    const char16_t* Seen;
    bool Error;
    const char16_t* After;
  };
  // Without validation the handler is not called: seen stays empty and "bad" survives. With it,
  // "ok" passes unchanged, "bad" is refused and becomes the display text "shown", and "fix" is
  // refused too but keeps the handler's replacement "fixed".
  const Case cases[] = {
      {false, u"bad", u"", false, u"bad"},
      {true, u"ok", u"Invalid input value. Use escape key to abandon changes", false, u"ok"},
      {true, u"bad", u"Invalid input value. Use escape key to abandon changes", true, u"shown"},
      {true, u"fix", u"Invalid input value. Use escape key to abandon changes", true, u"fixed"},
  };
  for (const Case& c : cases) {
    TTestProperties::Validates = c.Validates;
    seen.clear();
    // Value, text and error are passed by reference and changed by the call, so each case starts
    // with new ones.
    Variant value = String(c.Value);
    String text;
    bool error = false;
    properties->ValidateDisplayValue(value, text, error, edit);
    EXPECT_EQ(seen, c.Seen) << utf8(c.Value);
    EXPECT_EQ(error, c.Error) << utf8(c.Value);
    EXPECT_EQ(VarToStr(value), c.After) << utf8(c.Value);
  }
  edit->Free();
}

// The editor's own handler first, then the shared item's; the item's alone is enough to validate.
TEST_F(EditPropertiesTest, WithARepositoryItemTheItemsHandlerValidatesAfterTheEditorsOwn) {
  TTestProperties::Validates = true;
  auto* edit = NewObject<TPropertiesTestEdit>(nullptr);
  auto* item = NewObject<TPropertiesTestRepositoryItem>(nullptr);
  edit->SetRepositoryItem(item);
  std::vector<String> order;
  item->GetProperties()->SetOnValidate([&](TObject* ASender, Variant& AValue, String&, bool& AError) {
    EXPECT_EQ(ASender, edit);
    order.push_back(u"item " + VarToStr(AValue));
    AError = true;
  });
  struct Case {
    bool OwnHandler;
    std::vector<String> Order;
    const char16_t* After;
  };
  // Alone, the item's handler sees "typed" and refuses it, so the value becomes "shown". With an
  // own handler first, the item sees the "own" it left behind; as the value was changed on the
  // way, it stays "own" in spite of the error.
  const Case cases[] = {
      {false, {u"item typed"}, u"shown"},
      {true, {u"own typed", u"item own"}, u"own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.OwnHandler);
    edit->GetProperties()->SetOnValidate(nullptr);
    if (c.OwnHandler)
      edit->GetProperties()->SetOnValidate([&](TObject*, Variant& AValue, String&, bool&) {
        order.push_back(u"own " + VarToStr(AValue));
        AValue = u"own";
      });
    order.clear();
    Variant value = u"typed";
    String text;
    bool error = false;
    // The own handler sits on GetProperties, while validation is asked of the active properties.
    // Both handlers must be reached from there, with the editor as sender.
    edit->GetActiveProperties()->ValidateDisplayValue(value, text, error, edit);
    EXPECT_EQ(order, c.Order);
    EXPECT_TRUE(error);
    EXPECT_EQ(VarToStr(value), c.After);
  }
  // The item is freed before the editor that uses it, so the editor has to drop its reference by
  // itself.
  item->Free();
  EXPECT_EQ(edit->GetRepositoryItem(), nullptr);
  edit->Free();
}

} // namespace
