// Any bytes as a component stream: read into a component of every property kind, or raise.
#include <cstdint>

#include "platform/framework/Filer.h"
#include "platform/framework/Streams.h"

namespace {

// Gives the reader an enumeration to resolve by name, and through TSet a set of the same names.
KX_ENUM(TFuzzKind, fkOne, fkTwo, fkThree);

class TFuzzItem : public TCollectionItem {
  KX_CLASS(TFuzzItem, TCollectionItem)
  using TCollectionItem::TCollectionItem;
  String Text;
  int Number = 0;
};

class TFuzzTarget : public TComponent {
  KX_CLASS(TFuzzTarget, TComponent)
  explicit TFuzzTarget(TComponent* AOwner)
      : TComponent(AOwner), Items(new TCollection(TFuzzItem::StaticClass())) {}
  // The collection is made in the constructor with no owner to free it, so it goes here.
  ~TFuzzTarget() override { Items->Free(); }
  int Number = 0;
  std::int64_t Big = 0;
  bool Flag = false;
  char16_t Letter = 0;
  TFuzzKind Kind = fkOne;
  TSet<TFuzzKind> Kinds;
  double Ratio = 0;
  float Scale = 0;
  String Text;
  Currency Price;
  Variant Value;
  TCollection* Items;
  // A reference to another component; the destructor frees Items only and leaves this alone.
  TComponent* Link = nullptr;
  TNotifyEvent OnThing;
  TBytes Data;
  // Copies the contents and keeps the collection made in the constructor, so the pointer the
  // destructor frees does not change.
  void SetItems(TCollection* AValue) { Items->Assign(AValue); }

protected:
  // Both entries pass no writer and false for having data, so they serve reading alone.
  void DefineProperties(TFiler* AFiler) override {
    AFiler->DefineBinaryProperty(
        u"Data",
        [this](TStream* AStream) {
          // The array is sized before the read because ReadBuffer writes straight into its
          // storage.
          Data.resize(static_cast<std::size_t>(AStream->GetSize()));
          AStream->ReadBuffer(Data.data(), AStream->GetSize());
        },
        nullptr, false);
    // Consumes one value of whatever type the stream holds, which leaves the reader at the next
    // property.
    AFiler->DefineProperty(
        u"Extra", [](TReader* AReader) { AReader->SkipValue(); }, nullptr, false);
  }
};

KX_CLASS_INFO(TFuzzItem) {
  C.Property(u"Text", &TFuzzItem::Text, &TFuzzItem::Text);
  C.Property(u"Number", &TFuzzItem::Number, &TFuzzItem::Number);
}

KX_CLASS_INFO(TFuzzTarget) {
  C.Property(u"Number", &TFuzzTarget::Number, &TFuzzTarget::Number);
  C.Property(u"Big", &TFuzzTarget::Big, &TFuzzTarget::Big);
  C.Property(u"Flag", &TFuzzTarget::Flag, &TFuzzTarget::Flag);
  C.Property(u"Letter", &TFuzzTarget::Letter, &TFuzzTarget::Letter);
  C.Property(u"Kind", &TFuzzTarget::Kind, &TFuzzTarget::Kind);
  C.Property(u"Kinds", &TFuzzTarget::Kinds, &TFuzzTarget::Kinds);
  C.Property(u"Ratio", &TFuzzTarget::Ratio, &TFuzzTarget::Ratio);
  C.Property(u"Scale", &TFuzzTarget::Scale, &TFuzzTarget::Scale);
  C.Property(u"Text", &TFuzzTarget::Text, &TFuzzTarget::Text);
  C.Property(u"Price", &TFuzzTarget::Price, &TFuzzTarget::Price);
  C.Property(u"Value", &TFuzzTarget::Value, &TFuzzTarget::Value);
  C.Property(u"Items", &TFuzzTarget::Items, &TFuzzTarget::SetItems);
  C.Property(u"Link", &TFuzzTarget::Link, &TFuzzTarget::Link);
  C.Property(u"OnThing", &TFuzzTarget::OnThing, &TFuzzTarget::OnThing);
}

// Runs during static initialisation, before the first input, so that a stream naming this class
// can be turned into an instance of it.
const bool registered = [] {
  RegisterClass(TFuzzTarget::StaticClass());
  return true;
}();

} // namespace

// Four passes over the same bytes. Each builds its own stream, so each starts at position zero
// whatever the pass before consumed or raised.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  {
    TBytesStream input(TBytes(AData, AData + ASize));
    // Created outside the try block, so that Free below runs both after a full read and after a
    // raised one.
    auto* target = new TFuzzTarget(nullptr);
    try {
      input.ReadComponent(target);
    } catch (const Exception&) {
    }
    target->Free();
  }
  {
    TBytesStream input(TBytes(AData, AData + ASize));
    try {
      // With no component given, the class comes from the name in the stream, and the caller has
      // to free what was made.
      TComponent* made = input.ReadComponent(nullptr);
      TObject::Free(made);
    } catch (const Exception&) {
    }
  }
  {
    TBytesStream input(TBytes(AData, AData + ASize));
    TReader reader(&input);
    // The loop has no exit of its own: it ends when the reader raises, on a bad value or at the
    // end of the bytes.
    try {
      while (true) reader.SkipValue();
    } catch (const Exception&) {
    }
  }
  {
    TBytesStream input(TBytes(AData, AData + ASize));
    TReader reader(&input);
    try {
      while (true) reader.ReadVariant();
    } catch (const Exception&) {
    }
  }
  return 0;
}
