// Any bytes as a storage stream restored into an object tree that creates and deletes children:
// read, or raise the stream's errors.
#include <cstdint>

#include "foundation/kxStorageStream.h"
#include "platform/framework/Collection.h"

namespace {

class TFuzzItem : public TCollectionItem {
  KX_CLASS(TFuzzItem, TCollectionItem)
  using TCollectionItem::TCollectionItem;
  String Caption;
  std::int64_t Big = 0;
};

class TFuzzNode : public TPersistent {
  KX_CLASS(TFuzzNode, TPersistent)
  TFuzzNode() : Items(NewObject<TCollection>(TFuzzItem::StaticClass())) {}
  ~TFuzzNode() override { Items->Free(); }
  int Count = 0;
  double Ratio = 0;
  String Title;
  bool Enabled = false;
  Variant Data;
  TCollection* Items;
  void SetItems(TCollection* AValue) { Items->Assign(AValue); }
};

KX_CLASS_INFO(TFuzzItem) {
  C.Property(u"Caption", &TFuzzItem::Caption, &TFuzzItem::Caption);
  C.Property(u"Big", &TFuzzItem::Big, &TFuzzItem::Big);
}

KX_CLASS_INFO(TFuzzNode) {
  C.Property(u"Count", &TFuzzNode::Count, &TFuzzNode::Count);
  C.Property(u"Ratio", &TFuzzNode::Ratio, &TFuzzNode::Ratio);
  C.Property(u"Title", &TFuzzNode::Title, &TFuzzNode::Title);
  C.Property(u"Enabled", &TFuzzNode::Enabled, &TFuzzNode::Enabled);
  C.Property(u"Data", &TFuzzNode::Data, &TFuzzNode::Data);
  C.Property(u"Items", &TFuzzNode::Items, &TFuzzNode::SetItems);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TMemoryStream stream;
  if (ASize) stream.WriteBuffer(AData, static_cast<std::int64_t>(ASize));
  stream.SetPosition(0);
  TFuzzNode node;
  TkxStorage storage(&stream);
  storage.SetModes({smChildrenCreating, smChildrenDeleting, smSavePublishedClassProperties});
  try {
    // Several walks, as a store with several items reads them one after another.
    for (int i = 0; i < 3; ++i) storage.RestoreFromStream(&node);
  } catch (const Exception&) {
  }
  return 0;
}
