// The names component collections give their items off any form.

#include <gtest/gtest.h>

#include "foundation/kxClassesComponents.h"
#include "platform/framework/Forms.h"

namespace {

class TNamingTestItem : public TkxComponentCollectionItem {
  KX_CLASS(TNamingTestItem, TkxComponentCollectionItem)
  using TkxComponentCollectionItem::TkxComponentCollectionItem;

protected:
  TkxComponentCollection* GetCollectionFromParent(TComponent*) override { return nullptr; }
};
KX_CLASS_INFO(TNamingTestItem) {}

} // namespace

// Off any form an item's name is unique among the application's components; an item owned
// outside the application keeps its name unique among its own owner's.
TEST(CollectionNaming, OffAnyFormItemsAreNamedUniqueInTheApplication) {
  auto* taken = NewObject<TComponent>(Application);
  taken->SetName(u"NamingTestItem1");
  auto* items = NewObject<TkxComponentCollection>(nullptr, TNamingTestItem::StaticClass());
  EXPECT_EQ(items->Add()->GetName(), u"NamingTestItem2");
  items->Free();

  auto* root = NewObject<TComponent>(nullptr);
  auto* rootParent = NewObject<TComponent>(root);
  rootParent->SetName(u"Parent");
  auto* rooted = NewObject<TkxComponentCollection>(rootParent, TNamingTestItem::StaticClass());
  EXPECT_EQ(rooted->Add()->GetName(), u"ParentNamingTestItem1") << "unique among its own owner's";
  EXPECT_EQ(rooted->Add()->GetName(), u"ParentNamingTestItem2");
  rooted->Free();
  root->Free();
  taken->Free();
}
