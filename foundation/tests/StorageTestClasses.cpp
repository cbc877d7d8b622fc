/*
 * Gives the test objects' fields published names, so that storage code can read and write them by
 * name, and builds the node and the store the tests work on. Names are bound straight to the
 * fields, except three of TTestNode that are written through setters. The node makes its font and
 * column collection itself and frees both, so they live exactly as long as it does.
 */
#include "StorageTestClasses.h"

KX_CLASS_INFO(TTestFont) {
  C.Property(u"Size", &TTestFont::Size, &TTestFont::Size);
  C.Property(u"Name", &TTestFont::Name, &TTestFont::Name);
}

KX_CLASS_INFO(TTestColumn) {
  C.Property(u"Caption", &TTestColumn::Caption, &TTestColumn::Caption);
  C.Property(u"Width", &TTestColumn::Width, &TTestColumn::Width);
}

KX_CLASS_INFO(TTestPlain) {
  C.Property(u"Count", &TTestPlain::Count, &TTestPlain::Count);
  C.Property(u"Title", &TTestPlain::Title, &TTestPlain::Title);
}

KX_CLASS_INFO(TTestNode) {
  C.Property(u"Count", &TTestNode::Count, &TTestNode::Count);
  C.Property(u"Ratio", &TTestNode::Ratio, &TTestNode::Ratio);
  C.Property(u"Title", &TTestNode::Title, &TTestNode::Title);
  C.Property(u"Shape", &TTestNode::Shape, &TTestNode::Shape);
  C.Property(u"Shapes", &TTestNode::Shapes, &TTestNode::Shapes);
  C.Property(u"Enabled", &TTestNode::Enabled, &TTestNode::Enabled);
  C.Property(u"Big", &TTestNode::Big, &TTestNode::Big);
  C.Property(u"Data", &TTestNode::Data, &TTestNode::Data);
  C.Property(u"Buddy", &TTestNode::Buddy, &TTestNode::SetBuddy);
  C.Property(u"OnChange", &TTestNode::OnChange, &TTestNode::OnChange);
  // SetFont and SetColumns copy contents into the node's own objects. The pointers made in the
  // constructor therefore stay in place, and the destructor frees what this node created.
  C.Property(u"Font", &TTestNode::Font, &TTestNode::SetFont);
  C.Property(u"Columns", &TTestNode::Columns, &TTestNode::SetColumns);
}

TTestNode::TTestNode(TComponent* AOwner)
    : TComponent(AOwner), Font(NewObject<TTestFont>()),
      Columns(NewObject<TCollection>(TTestColumn::StaticClass())) {}

TTestNode::~TTestNode() {
  Columns->Free();
  Font->Free();
}

TkxPropertiesStore* NewKeepingStore(TComponent* AOwner, const String& AFile, TComponent* AComponent,
                                    std::initializer_list<const char16_t*> AProperties) {
  auto* store = NewObject<TkxPropertiesStore>(AOwner);
  store->SetName(u"store");
  store->SetStorageName(AFile);
  TkxPropertiesStoreComponent* item = store->GetComponents()->Add();
  item->SetComponent(AComponent);
  // An empty AProperties adds nothing here, but the item for AComponent exists all the same.
  for (const char16_t* property : AProperties) item->GetProperties()->Add(property);
  return store;
}
