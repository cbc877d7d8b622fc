// Any bytes as the stored items of a component collection, then as a rectangle and a size:
// read, or raise.
#include <cstdint>

#include "foundation/kxClasses.h"
#include "foundation/kxGeometry.h"

namespace {

class TFuzzParent;

class TFuzzItem : public TkxComponentCollectionItem {
  KX_CLASS(TFuzzItem, TkxComponentCollectionItem)
  using TkxComponentCollectionItem::TkxComponentCollectionItem;
  int Number = 0;
  String Text;

protected:
  // Defined after TFuzzParent, because the body reads a member of that class, which must be
  // complete there.
  TkxComponentCollection* GetCollectionFromParent(TComponent* AParent) override;
};

class TFuzzParent : public TComponent {
  KX_CLASS(TFuzzParent, TComponent)
  explicit TFuzzParent(TComponent* AOwner)
      : TComponent(AOwner), Items(NewObject<TkxComponentCollection>(this, TFuzzItem::StaticClass())) {}
  // The collection is created by hand in the constructor, so it is freed by hand here.
  ~TFuzzParent() override { Items->Free(); }
  TkxComponentCollection* Items;
};

// The cast is unchecked: an item of this class may only be given a TFuzzParent as its parent.
TkxComponentCollection* TFuzzItem::GetCollectionFromParent(TComponent* AParent) {
  return static_cast<TFuzzParent*>(AParent)->Items;
}

KX_CLASS_INFO(TFuzzItem) {
  C.Property(u"Number", &TFuzzItem::Number, &TFuzzItem::Number);
  C.Property(u"Text", &TFuzzItem::Text, &TFuzzItem::Text);
}
KX_CLASS_INFO(TFuzzParent) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  auto* form = NewObject<TComponent>(nullptr);
  auto* parent = NewObject<TFuzzParent>(form);
  parent->SetName(u"Parent");
  // One item exists before the read, so the stored items meet a collection that is not empty.
  parent->Items->Add();
  TBytesStream stream(TBytes(AData, AData + ASize));
  try {
    // The reader lives inside the try block, so it is gone before the stream is rewound below.
    TReader reader(&stream);
    parent->Items->ReadItems(&reader);
  } catch (const Exception&) {
  }
  stream.SetPosition(0);
  TkxRect rect(nullptr);
  TkxSize size(nullptr);
  try {
    rect.LoadFromStream(&stream);
    size.LoadFromStream(&stream);
  } catch (const Exception&) {
  }
  // Holds even when a load raised halfway: whatever the bytes were, neither dimension may end up
  // negative.
  if (size.GetWidth() < 0 || size.GetHeight() < 0) __builtin_trap();
  form->Free();
  return 0;
}
