/*
 * Checks, with the framework's own form class, that a TkxPropertiesStore restores before the
 * create handler runs and stores when the form is freed. TStoredForm copies its edit's text during
 * the create event, and the test builds two such forms in turn on one file: the first finds no
 * file and leaves one on Free, the second must see the typed text in its handler.
 */
#include <gtest/gtest.h>

#include "StorageTestClasses.h"
#include "foundation/kxPropertiesStore.h"
#include "platform/framework/Forms.h"

namespace {

class TKeptEdit : public TComponent {
  KX_CLASS(TKeptEdit, TComponent)
  using TComponent::TComponent;
  String Text;
};
KX_CLASS_INFO(TKeptEdit) { C.Property(u"Text", &TKeptEdit::Text, &TKeptEdit::Text); }

// A framework form with a store on one value, as the settings window has on its 25.
class TStoredForm : public TForm {
  KX_CLASS(TStoredForm, TForm)
  TStoredForm(TComponent* AOwner, const String& AFile) : TForm(AOwner) {
    Edit = NewObject<TKeptEdit>(this);
    Edit->SetName(u"edit");
    Edit->Text = u"form value";
    auto* store = NewObject<TkxPropertiesStore>(this);
    store->SetName(u"store");
    store->SetStorageName(AFile);
    TkxPropertiesStoreComponent* item = store->GetComponents()->Add();
    item->SetComponent(Edit);
    item->GetProperties()->Add(u"Text");
    // Set in the constructor, so the handler is in place before the create event that the test
    // observes.
    SetOnCreate(TNotifyEvent(this, &TStoredForm::FormCreate));
  }
  void FormCreate(TObject*) { SeenAtCreate = Edit->Text; }
  TKeptEdit* Edit;
  String SeenAtCreate;
};
KX_CLASS_INFO(TStoredForm) {}

TEST(PropertiesStoreOnAForm, RestoresBeforeTheCreateHandlerAndStoresWhenTheFormGoes) {
  TTestFolder folder;
  const String file = folder.Name("config.ini");
  auto* first = NewObject<TStoredForm>(nullptr, file);
  EXPECT_EQ(first->SeenAtCreate, u"form value"); // no file yet
  first->Edit->Text = u"typed";
  first->Free();
  EXPECT_NE(folder.Read("config.ini").find("[edit: TkxPropertiesStoreComponent]\r\n=\r\nText=\"typed\"\r\n"),
            std::string::npos);
  auto* next = NewObject<TStoredForm>(nullptr, file);
  EXPECT_EQ(next->SeenAtCreate, u"typed");
  next->Free();
}

} // namespace
