/*
 * Tests for styles, the indexed collections in which controls hold them, the sheets that supply
 * styles to collections, and the repository that lists styles and sheets. The fixture builds a
 * form with one repository, and its helpers create objects inside it for the tests to change. A
 * change travels from a style to the collections holding it, and from a sheet's collection on to
 * the controls using that sheet. TTestStyles and TListener record what arrives, so tests compare
 * the recorded indexes or counts as well as the resulting values. Many tests clear Reports after
 * the setup steps, so that only the step under test is measured.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/kxStyles.h"
#include "platform/framework/Consts.h"
#include "platform/framework/Streams.h"
#include "platform/framework/TypInfo.h"

namespace {

// A control's style collection: index 0 is its content, 1 its header. It records what it reports.
class TTestStyles : public TkxCustomStyles {
  KX_CLASS(TTestStyles, TkxCustomStyles)
  using TkxCustomStyles::TkxCustomStyles;
  // Indexes in the order they were reported, duplicates included. Nothing empties it but the tests
  // themselves.
  std::vector<int> Reports;

protected:
  void Changed(int AIndex) override { Reports.push_back(AIndex); }
};
// Indexes 0 and 1 get property names here, which is what lets them be written to a stream. Tests
// that use higher indexes work on entries with no published name.
KX_CLASS_INFO(TTestStyles) {
  C.Property(u"StyleSheet", &TTestStyles::GetStyleSheet, &TTestStyles::SetStyleSheet);
  C.Property(
      u"Content", [](TTestStyles* AStyles) { return AStyles->GetValue(0); },
      [](TTestStyles* AStyles, TkxCustomStyle* AValue) { AStyles->SetValue(0, AValue); });
  C.Property(
      u"Header", [](TTestStyles* AStyles) { return AStyles->GetValue(1); },
      [](TTestStyles* AStyles, TkxCustomStyle* AValue) { AStyles->SetValue(1, AValue); });
}

// A second collection class with nothing in common with TTestStyles but the base, needed to check
// that sheets and collections of different classes do not mix.
class TOtherStyles : public TkxCustomStyles {
  KX_CLASS(TOtherStyles, TkxCustomStyles)
  using TkxCustomStyles::TkxCustomStyles;
};
KX_CLASS_INFO(TOtherStyles) {}

class TTestSheet : public TkxCustomStyleSheet {
  KX_CLASS(TTestSheet, TkxCustomStyleSheet)
  using TkxCustomStyleSheet::TkxCustomStyleSheet;
  // Names the class of collection that belongs to this sheet. The static_cast in Styles() relies
  // on it, so the two must be changed together.
  TkxCustomStylesClass GetStylesClass() const override { return TTestStyles::StaticClass(); }
  TTestStyles* Styles() const { return static_cast<TTestStyles*>(GetStyles()); }
};
KX_CLASS_INFO(TTestSheet) { C.Property(u"Styles", &TTestSheet::Styles); }

class TOtherSheet : public TkxCustomStyleSheet {
  KX_CLASS(TOtherSheet, TkxCustomStyleSheet)
  using TkxCustomStyleSheet::TkxCustomStyleSheet;
  TkxCustomStylesClass GetStylesClass() const override { return TOtherStyles::StaticClass(); }
};
KX_CLASS_INFO(TOtherSheet) {}

// Stands in for a control that owns a style collection. The collection is created with the control
// as its owner object but is freed by the control's destructor, so a collection pointer taken from
// NewControlStyles is good only while the control lives.
class TStyledControl : public TComponent {
  KX_CLASS(TStyledControl, TComponent)
  explicit TStyledControl(TComponent* AOwner) : TComponent(AOwner), Styles(NewObject<TTestStyles>(this)) {}
  ~TStyledControl() override { Styles->Free(); }
  TTestStyles* GetStyles() const { return Styles; }
  TTestStyles* Styles;
};
KX_CLASS_INFO(TStyledControl) { C.Property(u"Styles", &TStyledControl::GetStyles); }

// Stores, as a form does, every component it owns that has no parent of its own.
class TTestForm : public TComponent {
  KX_CLASS(TTestForm, TComponent)
  using TComponent::TComponent;
  // Styles and sheets placed in a repository have it as their parent, so they are skipped here and
  // left for the repository to store. The repository itself, controls and a style without a
  // repository have no parent and are passed on. Passing everything would store the repository's
  // items twice.
  void GetChildren(TGetChildProc AProc, TComponent*) override {
    for (int i = 0; i < GetComponentCount(); ++i)
      if (!GetComponent(i)->HasParent()) AProc(GetComponent(i));
  }
};
KX_CLASS_INFO(TTestForm) {}

// Adds nothing to TTestForm. Only the inheritance matters: it makes one form class the ancestor of
// another for the last test.
class TDerivedForm : public TTestForm {
  KX_CLASS(TDerivedForm, TTestForm)
  using TTestForm::TTestForm;
};
KX_CLASS_INFO(TDerivedForm) {}

// Counts calls instead of recording indexes, because it listens to a single style directly and not
// through a collection.
struct TListener : IkxStyleChangeListener {
  void HandleStyleChange(TkxCustomStyle*) override { ++Changes; }
  void HandleStyleRemoval(TkxCustomStyle* ASender) override {
    ++Removals;
    // Removes itself while the style is still going through its listeners, so the style's loop
    // must cope with a list that shrinks during the call.
    if (Leaves) ASender->RemoveListener(this);
  }
  int Changes = 0;
  int Removals = 0;
  // When false, the listener stays in the list after being told of the removal. This is for the
  // test that destruction still ends.
  bool Leaves = true;
};

class StylesTest : public ::testing::Test {
protected:
  // The units scope comes first, then the class registration that lets a stream reader create
  // these classes by name. TTestForm needs none, since the streaming test creates the root form
  // itself and reads into it.
  void SetUp() override {
    Units = std::make_unique<TqxUnitsScope>(TqxUnitTable{&kxStylesUnit});
    RegisterClasses(
        {TkxStyleRepository::StaticClass(), TTestSheet::StaticClass(), TStyledControl::StaticClass()});
    Form = NewObject<TTestForm>(nullptr);
    Repository = NewObject<TkxStyleRepository>(Form);
    Repository->SetName(u"Repository");
  }
  // Freeing the form also frees the components it owns, so controls, styles, sheets and the
  // repository need no calls of their own. This happens while the classes and the units scope are
  // still in place; those are undone afterwards, in reverse order of SetUp.
  void TearDown() override {
    Form->Free();
    UnRegisterClasses(
        {TkxStyleRepository::StaticClass(), TTestSheet::StaticClass(), TStyledControl::StaticClass()});
    Units.reset();
  }
  // The form becomes the owner and the repository the parent. Ownership by the form is what lets
  // FindComponent on the form reach the style by name, and what the component count in the
  // repository test depends on.
  TkxStyle* NewStyle(const String& AName = {}) {
    auto* style = static_cast<TkxStyle*>(Repository->CreateItemEx(TkxStyle::StaticClass(), Form));
    style->SetName(AName);
    return style;
  }
  TTestSheet* NewSheet(const String& AName = {}) {
    auto* sheet = static_cast<TTestSheet*>(Repository->CreateStyleSheetEx(TTestSheet::StaticClass(), Form));
    sheet->SetName(AName);
    return sheet;
  }
  // Returns the collection and not the control. The control stays reachable through the form,
  // which owns and frees it.
  TTestStyles* NewControlStyles(const String& AName = {}) {
    auto* control = NewObject<TStyledControl>(Form);
    control->SetName(AName);
    return control->Styles;
  }
  std::unique_ptr<TqxUnitsScope> Units;
  TTestForm* Form = nullptr;
  TkxStyleRepository* Repository = nullptr;
};

using Indexes = std::vector<int>;

// Lists the collection's own entries in their stored order. Styles that come from a sheet are not
// entries, so they do not show up here.
Indexes EntryIndexes(TkxCustomStyles* AStyles) {
  Indexes result;
  for (int i = 0; i < AStyles->GetCount(); ++i) result.push_back(AStyles->GetItem(i)->Index);
  return result;
}

// --- a style's values and flags ---------------------------------------------------------------

// One style, one step after another: each row's flags afterwards and the reports it caused.
struct FlagStep {
  const char* what;
  std::function<void(TkxStyle*)> act;
  // The complete set expected after the step, not only what the step added. A flag left over from
  // an earlier row must be listed again.
  TkxStyleValues flags;
  int reports;
};

TEST_F(StylesTest, EachValueFlagsItselfAndEveryEffectiveChangeIsReportedOnce) {
  TkxStyle* style = NewStyle();
  EXPECT_EQ(style->GetAssignedValues(), TkxStyleValues{});
  EXPECT_EQ(style->GetColor(), clDefault);
  EXPECT_EQ(style->GetTextColor(), clDefault);
  TListener first, second;
  style->AddListener(&first);
  style->AddListener(&second);
  // Were the listener held twice, its count would rise by 2 for one change, and the comparisons
  // with the expected reports and with the second listener would both fail.
  style->AddListener(&first); // once only

  // The rows share one style, so their order matters. For example, svTextColor set in the fourth
  // row remains through the bitmap and font rows until the flags are cleared.
  const FlagStep steps[] = {
      {"colour set", [](TkxStyle* S) { S->SetColor(clRed); }, {svColor}, 1},
      {"same colour again", [](TkxStyle* S) { S->SetColor(clRed); }, {svColor}, 0},
      {"colour back to default", [](TkxStyle* S) { S->SetColor(clDefault); }, {}, 1},
      {"text colour set", [](TkxStyle* S) { S->SetTextColor(clBlue); }, {svTextColor}, 1},
      {"bitmap given pixels", [](TkxStyle* S) { S->GetBitmap()->SetSize(4, 4); }, {svTextColor, svBitmap}, 1},
      {"bitmap cleared", [](TkxStyle* S) { S->GetBitmap()->Assign(nullptr); }, {svTextColor}, 1},
      {"font changed", [](TkxStyle* S) { S->GetFont()->SetHeight(-20); }, {svTextColor, svFont}, 1},
      {"flags cleared, values kept", [](TkxStyle* S) { S->SetAssignedValues({}); }, {}, 1},
      {"same flags again", [](TkxStyle* S) { S->SetAssignedValues({}); }, {}, 0},
  };
  for (const FlagStep& step : steps) {
    int before = first.Changes;
    step.act(style);
    EXPECT_EQ(style->GetAssignedValues(), step.flags) << step.what;
    EXPECT_EQ(first.Changes - before, step.reports) << step.what;
    EXPECT_EQ(second.Changes, first.Changes) << step.what;
  }
  // Clearing the flags left the values alone: the blue and the height of -20 from earlier rows are
  // still there, although neither counts as assigned.
  EXPECT_EQ(style->GetTextColor(), clBlue);
  EXPECT_EQ(style->GetFont()->GetHeight(), -20);
  // The listeners are local variables, while the style lives until TearDown frees the form.
  // Without removal the style would be left with pointers to listeners that no longer exist.
  style->RemoveListener(&first);
  style->RemoveListener(&second);
}

TEST_F(StylesTest, RestoreDefaultsKeepsTheFontClearsEveryFlagAndReportsOnce) {
  TkxStyle* style = NewStyle();
  style->SetColor(clRed);
  style->SetTextColor(clBlue);
  style->GetBitmap()->SetSize(2, 2);
  style->GetFont()->SetHeight(-17);
  // All four flags must be on beforehand, or the check that they are cleared would prove nothing.
  ASSERT_EQ(style->GetAssignedValues(), (TkxStyleValues{svColor, svTextColor, svBitmap, svFont}));
  TListener listener;
  style->AddListener(&listener);
  style->RestoreDefaults();
  EXPECT_EQ(style->GetAssignedValues(), TkxStyleValues{});
  EXPECT_EQ(style->GetColor(), clDefault);
  EXPECT_EQ(style->GetTextColor(), clDefault);
  EXPECT_TRUE(style->GetBitmap()->GetEmpty());
  EXPECT_EQ(style->GetFont()->GetHeight(), -17);
  // Three values are reset and four flags cleared, yet the listener hears of it once, so the
  // separate changes must be gathered into one report.
  EXPECT_EQ(listener.Changes, 1);
  style->RemoveListener(&listener);
}

TEST_F(StylesTest, AssignCopiesValuesAndEndsWithTheSourcesFlags) {
  TkxStyle* source = NewStyle();
  source->SetColor(clRed);
  source->GetFont()->SetHeight(-30);
  source->SetTextColor(clGreen);
  // Setting a value turns its flag on, so the flags are narrowed last. The copy must then take all
  // the values but end with svColor alone, even though copying the font and text colour would by
  // itself raise their flags.
  source->SetAssignedValues({svColor}); // font and text colour set but not assigned
  TkxStyle* copy = NewStyle();
  // Gives the copy a bitmap that the source lacks, to show that Assign also empties what the
  // source has empty.
  copy->GetBitmap()->SetSize(3, 3);
  copy->Assign(source);
  EXPECT_EQ(copy->GetColor(), clRed);
  EXPECT_EQ(copy->GetTextColor(), clGreen);
  EXPECT_EQ(copy->GetFont()->GetHeight(), -30);
  EXPECT_TRUE(copy->GetBitmap()->GetEmpty());
  EXPECT_EQ(copy->GetAssignedValues(), TkxStyleValues{svColor});

  TkxStyleRepository* notAStyle = Repository;
  EXPECT_THROW(copy->Assign(notAStyle), EConvertError);

  copy->RescaleToDPI(144, 96);
  // 144/96 is 1.5, and -30 * 1.5 = -45. The sign, which marks a character height, is kept.
  EXPECT_EQ(copy->GetFont()->GetHeight(), -45);
}

// --- listeners and destruction ---------------------------------------------------------------

TEST_F(StylesTest, ADestroyedStyleLeavesEveryCollectionThatHeldItAndEachReportsItsIndex) {
  TkxStyle* shared = NewStyle();
  TkxStyle* other = NewStyle();
  TTestStyles* a = NewControlStyles();
  TTestStyles* b = NewControlStyles();
  a->SetValue(2, shared);
  a->SetValue(4, other);
  b->SetValue(7, shared);
  // Setting the values was itself reported, so both lists start again from empty before the style
  // is freed.
  a->Reports.clear();
  b->Reports.clear();

  shared->Free();
  EXPECT_EQ(EntryIndexes(a), Indexes{4});
  EXPECT_EQ(EntryIndexes(b), Indexes{});
  EXPECT_EQ(a->Reports, Indexes{2});
  EXPECT_EQ(b->Reports, Indexes{7});
  // Two styles were created and one freed. The repository drops a destroyed style from its list as
  // well, leaving only the other.
  EXPECT_EQ(Repository->GetCount(), 1);
}

// A style set at two index values: clearing one must not stop the collection hearing of the other.
TEST_F(StylesTest, AStyleHeldTwiceStillTellsTheCollectionAfterOneEntryIsCleared) {
  TkxStyle* style = NewStyle();
  TkxStyle* replacement = NewStyle();
  TTestStyles* styles = NewControlStyles();
  styles->SetValue(0, style);
  styles->SetValue(1, style);
  styles->SetValue(2, style);
  styles->SetValue(0, nullptr);
  // Covers the second way of letting go: index 0 was cleared with nil, index 1 now gets another
  // style. After both, index 2 is the only one still holding the first style, so the collection
  // must still be listening to it.
  styles->SetValue(1, replacement);
  styles->Reports.clear();
  style->SetColor(clRed);
  EXPECT_EQ(styles->Reports, Indexes{2});
  style->Free();
  // Freeing the style removes index 2 only. Index 1 holds the replacement and must survive.
  EXPECT_EQ(EntryIndexes(styles), Indexes{1});
  EXPECT_EQ(styles->GetValue(1), replacement);
}

TEST_F(StylesTest, DestructionEndsEvenWhenAListenerDoesNotRemoveItself) {
  TkxStyle* style = NewStyle();
  TListener stays, leaves;
  stays.Leaves = false;
  style->AddListener(&leaves);
  // Added after the one that leaves, so it is still in the list when the other has gone. A loop
  // that ran until the list was empty would never finish.
  style->AddListener(&stays);
  style->Free();
  EXPECT_EQ(stays.Removals, 1);
  EXPECT_EQ(leaves.Removals, 1);
}

// --- values through the collection and its sheets --------------------------------------------

TEST_F(StylesTest, SetValueKeepsEntriesSortedAndReportsOnlyRealChanges) {
  TkxStyle* s1 = NewStyle();
  TkxStyle* s2 = NewStyle();
  TTestStyles* styles = NewControlStyles();
  for (int index : {5, 1, 3}) styles->SetValue(index, s1);
  EXPECT_EQ(EntryIndexes(styles), (Indexes{1, 3, 5}));
  int position = -1;
  EXPECT_FALSE(styles->Find(4, position));
  // On a miss, the position is where the index would be inserted: with 1, 3, 5 held, 4 belongs at
  // position 2. On a hit it is the entry's own position, and for 9, beyond the last entry, it
  // equals the count of 3.
  EXPECT_EQ(position, 2);
  EXPECT_TRUE(styles->Find(5, position));
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(styles->Find(9, position));
  EXPECT_EQ(position, 3);

  styles->Reports.clear();
  styles->SetValue(3, s1);      // the same style
  styles->SetValue(4, nullptr); // nil where nothing is held
  EXPECT_EQ(styles->Reports, Indexes{});
  styles->SetValue(3, s2);
  styles->SetValue(1, nullptr);
  EXPECT_EQ(styles->Reports, (Indexes{3, 1}));
  EXPECT_EQ(EntryIndexes(styles), (Indexes{3, 5}));
  EXPECT_EQ(styles->GetValue(3), s2);
  // GetItem takes a list position, not an index value. Two entries remain, so positions 0 and 1
  // are valid and 2 is out of range.
  EXPECT_THROW(styles->GetItem(2), EListError);
}

TEST_F(StylesTest, ResetStylesClearsIndexValuesBelowTheCountNotListPositions) {
  TkxStyle* style = NewStyle();
  struct ResetCase {
    Indexes held;
    Indexes left;
  };
  // With three entries held the values 0, 1 and 2 are cleared, so {0, 3, 9} loses only 0. With {5,
  // 7} the count is 2 and neither value is below it. The {0, 1, 2} row also needs the count as it
  // was at the start, as it falls with each removal.
  const ResetCase cases[] = {{{0, 1, 2}, {}}, {{5, 7}, {5, 7}}, {{0, 3, 9}, {3, 9}}};
  for (const ResetCase& c : cases) {
    TTestStyles* styles = NewControlStyles();
    for (int index : c.held) styles->SetValue(index, style);
    styles->ResetStyles();
    EXPECT_EQ(EntryIndexes(styles), c.left) << c.held.size();
  }
}

TEST_F(StylesTest, AValueMissingHereComesFromTheSheetChain) {
  TkxStyle* own = NewStyle();
  TkxStyle* near = NewStyle();
  TkxStyle* far = NewStyle();
  TTestSheet* first = NewSheet();
  TTestSheet* second = NewSheet();
  first->GetStyles()->SetValue(1, near);
  // Index 1 is held by both sheets, so the lookup must stop at the nearer one. Index 2 is held
  // only by the second sheet and needs the whole chain.
  second->GetStyles()->SetValue(1, far);
  second->GetStyles()->SetValue(2, far);
  first->GetStyles()->SetStyleSheet(second);
  TTestStyles* styles = NewControlStyles();
  styles->SetValue(0, own);
  styles->SetStyleSheet(first);

  EXPECT_EQ(styles->GetValue(0), own);
  EXPECT_EQ(styles->GetValue(1), near);
  EXPECT_EQ(styles->GetValue(2), far);
  EXPECT_EQ(styles->GetValue(3), nullptr);

  // Setting what the sheet supplies makes no entry and reports nothing.
  styles->Reports.clear();
  styles->SetValue(1, near);
  EXPECT_EQ(EntryIndexes(styles), Indexes{0});
  EXPECT_EQ(styles->Reports, Indexes{});

  // A change of a style deep in the chain reaches the control.
  far->SetColor(clRed);
  // The far style sits at 1 and 2 in the second sheet, and both are reported, although the control
  // resolves index 1 to the nearer style. A report therefore does not promise that the value seen
  // by the control has changed.
  EXPECT_EQ(styles->Reports, (Indexes{1, 2}));
}

TEST_F(StylesTest, ChangingTheSheetReportsTheOldChainsIndexesThenTheNewOnesEachOnce) {
  TkxStyle* style = NewStyle();
  TTestSheet* a = NewSheet();
  TTestSheet* b = NewSheet();
  TTestSheet* c = NewSheet();
  for (int index : {0, 1}) a->GetStyles()->SetValue(index, style);
  for (int index : {1, 5}) b->GetStyles()->SetValue(index, style);
  c->GetStyles()->SetValue(8, style);
  // Makes the new chain two sheets long, with indexes 1 and 5 from the first and 8 from the
  // second.
  b->GetStyles()->SetStyleSheet(c);
  TTestStyles* styles = NewControlStyles();
  styles->SetStyleSheet(a);
  EXPECT_EQ(styles->Reports, (Indexes{0, 1}));
  styles->Reports.clear();
  styles->SetStyleSheet(b);
  // The old chain gives 0 and 1, the new one 1, 5 and 8. Index 1 is in both and appears once, at
  // its first place.
  EXPECT_EQ(styles->Reports, (Indexes{0, 1, 5, 8}));
}

TEST_F(StylesTest, ADestroyedSheetLeavesItsUsersWithoutASheetAndReportsItsChain) {
  TkxStyle* style = NewStyle();
  TTestSheet* first = NewSheet();
  TTestSheet* second = NewSheet();
  first->GetStyles()->SetValue(0, style);
  first->GetStyles()->SetValue(2, style);
  second->GetStyles()->SetValue(2, style);
  second->GetStyles()->SetValue(3, style);
  first->GetStyles()->SetStyleSheet(second);
  TTestStyles* x = NewControlStyles();
  TTestStyles* y = NewControlStyles();
  x->SetStyleSheet(first);
  y->SetStyleSheet(first);
  x->Reports.clear();
  y->Reports.clear();

  // The far sheet first: the near one loses its sheet and passes the change on.
  second->Free();
  EXPECT_EQ(first->GetStyles()->GetStyleSheet(), nullptr);
  EXPECT_EQ(x->Reports, (Indexes{2, 3}));
  x->Reports.clear();

  first->Free();
  for (TTestStyles* styles : {x, y}) EXPECT_EQ(styles->GetStyleSheet(), nullptr);
  EXPECT_EQ(x->Reports, (Indexes{0, 2}));
  // The reports of y were not cleared between the two steps, so they show both in order: 2 and 3
  // from the far sheet, then 0 and 2 from the near one. Index 2 comes twice because each
  // destruction reports separately.
  EXPECT_EQ(y->Reports, (Indexes{2, 3, 0, 2}));
  EXPECT_EQ(Repository->GetStyleSheetCount(), 0);
  EXPECT_EQ(x->GetValue(0), nullptr);
}

TEST_F(StylesTest, RefusedSheetsLeaveTheStyleSheetUnchanged) {
  TTestSheet* a = NewSheet();
  TTestSheet* b = NewSheet();
  TTestSheet* c = NewSheet();
  auto* other = static_cast<TOtherSheet*>(Repository->CreateStyleSheet(TOtherSheet::StaticClass()));
  b->GetStyles()->SetStyleSheet(a);
  // The chain is now c to b to a, so giving a any of the three as its sheet would close a loop.
  c->GetStyles()->SetStyleSheet(b);
  TTestStyles* control = NewControlStyles();

  struct RefusalCase {
    const char* what;
    TkxCustomStyles* styles;
    TkxCustomStyleSheet* sheet;
    TkxCustomStyleSheet* expected;
  };
  // The rows act on the same objects in turn. The row with nil must stay last: it cuts b off from
  // a, after which c would no longer lead back to a and the longer cycle would not be one.
  const RefusalCase cases[] = {
      {"its own sheet", a->GetStyles(), a, nullptr},
      {"a direct cycle", a->GetStyles(), b, nullptr},
      {"a longer cycle", a->GetStyles(), c, nullptr},
      {"another collection class", control, other, nullptr},
      {"a sheet chain without the owner", control, c, c},
      {"nil", b->GetStyles(), nullptr, nullptr},
  };
  for (const RefusalCase& r : cases) {
    r.styles->SetStyleSheet(r.sheet);
    EXPECT_EQ(r.styles->GetStyleSheet(), r.expected) << r.what;
  }
}

// --- stored forms ----------------------------------------------------------------------------

// A control's own choices are stored and the sheet's are not; styles, sheets and their values come
// back under the repository, the control finding the sheet's styles through it again.
TEST_F(StylesTest, AFormStoresOnlyTheControlsOwnStylesAndReadsTheRepositoryBack) {
  // The form is in design mode while the objects are made, and the sheet then reports itself as
  // built in, also after the mode is switched off. The sheet of the caption test, made without it,
  // does not.
  Form->SetDesigning(true);
  TkxStyle* content = NewStyle(u"Content1");
  content->SetColor(clRed);
  TkxStyle* header = NewStyle(u"Header1");
  header->GetFont()->SetHeight(-24);
  header->SetTextColor(clBlue);
  TTestSheet* sheet = NewSheet(u"Sheet1");
  sheet->SetCaption(u"Fancy");
  sheet->GetStyles()->SetValue(1, header);
  TkxStyle* loose = NewStyle(u"Loose");
  // Without a repository the style has no parent, so the form stores it directly and it must come
  // back with no repository either.
  loose->SetStyleRepository(nullptr);
  TTestStyles* styles = NewControlStyles(u"Control1");
  styles->SetStyleSheet(sheet);
  styles->SetValue(0, content);
  Form->SetDesigning(false);
  ASSERT_TRUE(sheet->GetBuiltIn());

  TMemoryStream stream;
  stream.WriteComponent(Form);
  // The length is passed explicitly because the stream is binary and may contain zero bytes, at
  // which a plain character pointer would end the string.
  std::string written(static_cast<const char*>(stream.GetMemory()),
                      static_cast<std::size_t>(stream.GetSize()));
  EXPECT_NE(written.find("Styles.Header"), std::string::npos) << "the sheet's own entry";
  // Equal first and last positions mean the text occurs once. The control also sees the header
  // style at index 1, but through its sheet, so it must not write it.
  EXPECT_EQ(written.find("Styles.Header"), written.rfind("Styles.Header")) << "stored as the control's too";
  stream.SetPosition(0);
  auto* copy = NewObject<TTestForm>(nullptr);
  stream.ReadComponent(copy);

  auto* repository = static_cast<TkxStyleRepository*>(copy->FindComponent(u"Repository"));
  ASSERT_TRUE(repository);
  // Content1 and Header1 only; Loose was taken out before storing. They come back in the order in
  // which they were created, which the two GetItem calls below rely on.
  ASSERT_EQ(repository->GetCount(), 2);
  ASSERT_EQ(repository->GetStyleSheetCount(), 1);
  auto* readContent = static_cast<TkxStyle*>(repository->GetItem(0));
  auto* readHeader = static_cast<TkxStyle*>(repository->GetItem(1));
  auto* readSheet = static_cast<TTestSheet*>(repository->GetStyleSheet(0));
  EXPECT_EQ(readContent->GetName(), u"Content1");
  EXPECT_EQ(readContent->GetAssignedValues(), TkxStyleValues{svColor});
  EXPECT_EQ(readContent->GetColor(), clRed);
  EXPECT_EQ(readHeader->GetAssignedValues(), (TkxStyleValues{svFont, svTextColor}));
  EXPECT_EQ(readHeader->GetFont()->GetHeight(), -24);
  EXPECT_EQ(readHeader->GetTextColor(), clBlue);
  EXPECT_TRUE(readSheet->GetBuiltIn());
  EXPECT_EQ(readSheet->GetCaption(), u"Fancy");
  EXPECT_EQ(readSheet->GetStyles()->GetValue(1), readHeader);

  auto* readLoose = static_cast<TkxStyle*>(copy->FindComponent(u"Loose"));
  ASSERT_TRUE(readLoose);
  EXPECT_EQ(readLoose->GetStyleRepository(), nullptr);

  auto* control = static_cast<TStyledControl*>(copy->FindComponent(u"Control1"));
  ASSERT_TRUE(control);
  // Only index 0 was read back as an entry. The header found at index 1 further down therefore has
  // to come through the sheet.
  EXPECT_EQ(EntryIndexes(control->Styles), Indexes{0});
  EXPECT_EQ(control->Styles->GetStyleSheet(), readSheet);
  EXPECT_EQ(control->Styles->GetValue(0), readContent);
  EXPECT_EQ(control->Styles->GetValue(1), readHeader);
  copy->Free();
}

TEST_F(StylesTest, ACaptionEqualToTheNameIsNotKept) {
  TTestSheet* sheet = NewSheet(u"Sheet1");
  EXPECT_EQ(sheet->GetCaption(), u"Sheet1");
  EXPECT_FALSE(IsStoredProp(sheet, u"Caption"));
  sheet->SetCaption(u"Other");
  EXPECT_TRUE(IsStoredProp(sheet, u"Caption"));
  // The comparison with the name ignores case. The caption is dropped, so the getter gives the
  // name in its own spelling and nothing is left to store.
  sheet->SetCaption(u"SHEET1");
  EXPECT_EQ(sheet->GetCaption(), u"Sheet1");
  EXPECT_FALSE(IsStoredProp(sheet, u"Caption"));
  EXPECT_FALSE(sheet->GetBuiltIn());
}

// --- sheets copied, repositories and parents -------------------------------------------------

TEST_F(StylesTest, CopyFromMakesNewEqualStylesOnlyBetweenSheetsOfOneCollectionClass) {
  TkxStyle* red = NewStyle();
  red->SetColor(clRed);
  TkxStyle* wide = NewStyle();
  wide->GetFont()->SetHeight(-40);
  TTestSheet* source = NewSheet();
  source->GetStyles()->SetValue(3, red);
  source->GetStyles()->SetValue(6, wide);

  auto* other = static_cast<TOtherSheet*>(Repository->CreateStyleSheetEx(TOtherSheet::StaticClass(), Form));
  other->CopyFrom(source);
  // The two sheets have different collection classes, so an index in one means nothing in the
  // other and nothing is copied.
  EXPECT_EQ(other->GetStyles()->GetCount(), 0);

  TTestSheet* target = NewSheet();
  int styleCount = Repository->GetCount();
  target->CopyFrom(source);
  ASSERT_EQ(EntryIndexes(target->GetStyles()), (Indexes{3, 6}));
  // One new style for each of the two entries. Sharing the source's styles would leave the count
  // unchanged, and a later edit to one sheet would show in the other.
  EXPECT_EQ(Repository->GetCount(), styleCount + 2);
  for (int index : {3, 6}) {
    auto* copied = static_cast<TkxStyle*>(target->GetStyles()->GetValue(index));
    auto* original = static_cast<TkxStyle*>(source->GetStyles()->GetValue(index));
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied->GetOwner(), Form);
    EXPECT_EQ(copied->GetAssignedValues(), original->GetAssignedValues());
    EXPECT_EQ(copied->GetColor(), original->GetColor());
    EXPECT_EQ(copied->GetFont()->GetHeight(), original->GetFont()->GetHeight());
  }
}

TEST_F(StylesTest, TheRepositoryListsItsObjectsAndFreesThoseLeftWhenItGoes) {
  TkxStyle* first = NewStyle();
  TkxStyle* second = NewStyle();
  TTestSheet* sheet = NewSheet();
  EXPECT_EQ(second->GetIndex(), 1);
  EXPECT_EQ(sheet->GetIndex(), 0);
  EXPECT_EQ(first->GetParentComponent(), Repository);
  EXPECT_THROW(Repository->GetItem(2), EListError);

  first->SetStyleRepository(nullptr);
  EXPECT_EQ(first->GetIndex(), -1);
  EXPECT_FALSE(first->HasParent());
  // Indexes are positions in the repository's list, so the second style moves from 1 to 0 when the
  // first leaves. The first is then added at the end and gets 1.
  EXPECT_EQ(second->GetIndex(), 0);
  first->SetParentComponent(Repository);
  EXPECT_EQ(first->GetIndex(), 1);
  EXPECT_THROW(first->SetParentComponent(Form), EInvalidCast);
  EXPECT_THROW(sheet->SetParentComponent(Form), EInvalidCast);
  EXPECT_EQ(first->GetStyleRepository(), Repository);

  // Owned by the form, freed with the repository: the form keeps only the repository's leftovers.
  TTestStyles* styles = NewControlStyles();
  styles->SetValue(0, first);
  styles->SetStyleSheet(sheet);
  int before = Form->GetComponentCount();
  Repository->Free();
  Repository = nullptr;
  // The four are the repository, two styles and one sheet. The control remains, with its entry and
  // its sheet cleared.
  EXPECT_EQ(Form->GetComponentCount(), before - 4);
  EXPECT_EQ(styles->GetCount(), 0);
  EXPECT_EQ(styles->GetStyleSheet(), nullptr);
}

TEST_F(StylesTest, AStyleOfTheAncestorFormIsReplacedByTheDescendantsOwnOfThatName) {
  auto* ancestor = NewObject<TTestForm>(nullptr);
  auto* ancestorStyle = NewObject<TkxStyle>(ancestor);
  ancestorStyle->SetName(u"Shared");
  auto* lonely = NewObject<TkxStyle>(ancestor);
  lonely->SetName(u"Lonely");
  // The descendant's class derives from the ancestor's, which is the relation the replacement
  // depends on. These styles are created directly under their forms, without a repository, and are
  // matched by name.
  auto* descendant = NewObject<TDerivedForm>(nullptr);
  auto* ownStyle = NewObject<TkxStyle>(descendant);
  ownStyle->SetName(u"Shared");
  auto* control = NewObject<TStyledControl>(descendant);

  control->Styles->SetValue(0, ancestorStyle);
  control->Styles->SetValue(1, lonely);
  EXPECT_EQ(control->Styles->GetValue(0), ownStyle);
  // The descendant has no style called Lonely, so the index stays empty instead of keeping a style
  // that belongs to the ancestor form.
  EXPECT_EQ(control->Styles->GetValue(1), nullptr);
  // The other way round nothing is replaced: the ancestor does not descend from the descendant.
  auto* ancestorControl = NewObject<TStyledControl>(ancestor);
  ancestorControl->Styles->SetValue(0, ownStyle);
  EXPECT_EQ(ancestorControl->Styles->GetValue(0), ownStyle);
  ancestor->Free();
  descendant->Free();
}

} // namespace
