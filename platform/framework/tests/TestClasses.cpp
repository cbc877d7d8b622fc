/*
 * Publishes the properties of the test classes and handles the state that is not published. Each
 * KX_CLASS_INFO block ties names to a field or to a getter and setter, and the order of its calls
 * is the order in which the property list is expected. Hidden and Blob bypass that table and go
 * through DefineProperties.
 */
#include "TestClasses.h"

KX_CLASS_INFO(TTestFont) {
  C.Property(u"Name", &TTestFont::GetName, &TTestFont::SetName);
  C.Property(u"Size", &TTestFont::GetSize, &TTestFont::SetSize).Default(8);
}

// Copies from another TTestFont. Any other source, null included, fails the cast and is left to
// the inherited method.
void TTestFont::Assign(TPersistent* ASource) {
  if (auto* font = dynamic_cast<TTestFont*>(ASource)) {
    FName = font->FName;
    FSize = font->FSize;
  } else {
    inherited::Assign(ASource);
  }
}

KX_CLASS_INFO(TTestItem) {
  C.Property(u"Caption", &TTestItem::Caption, &TTestItem::Caption);
  C.Property(u"Width", &TTestItem::Width, &TTestItem::Width).Default(0);
}

KX_CLASS_INFO(TTestObject) {
  C.Property(u"Count", &TTestObject::Count, &TTestObject::Count).Default(0);
  C.Property(u"Small", &TTestObject::Small, &TTestObject::Small);
  C.Property(u"Letter", &TTestObject::Letter, &TTestObject::Letter);
  C.Property(u"Color", &TTestObject::Color, &TTestObject::Color).Default(tcRed);
  C.Property(u"Visible", &TTestObject::Visible, &TTestObject::Visible).Default(true);
  C.Property(u"Colors", &TTestObject::Colors, &TTestObject::Colors).Default(TTestColors{tcRed});
  C.Property(u"Ratio", &TTestObject::Ratio, &TTestObject::Ratio);
  C.Property(u"Scale", &TTestObject::Scale, &TTestObject::Scale);
  // Whether Caption is stored is decided for each object by IsCaptionStored, not by a fixed
  // default.
  C.Property(u"Caption", &TTestObject::Caption, &TTestObject::Caption).Stored(&TTestObject::IsCaptionStored);
  C.Property(u"Narrow", &TTestObject::Narrow, &TTestObject::Narrow);
  C.Property(u"Big", &TTestObject::Big, &TTestObject::Big);
  C.Property(u"Price", &TTestObject::Price, &TTestObject::Price);
  C.Property(u"Value", &TTestObject::Value, &TTestObject::Value);
  // Font and Items are written through setters that copy the contents, whereas Buddy below is a
  // plain pointer that is replaced.
  C.Property(u"Font", &TTestObject::Font, &TTestObject::SetFont);
  C.Property(u"Items", &TTestObject::Items, &TTestObject::SetItems);
  C.Property(u"Buddy", &TTestObject::Buddy, &TTestObject::Buddy);
  C.Property(u"OnClick", &TTestObject::OnClick, &TTestObject::OnClick);
}

// Font and Items are created here and freed in the destructor, and the setters keep both pointers
// unchanged in between.
TTestObject::TTestObject(TComponent* AOwner)
    : TComponent(AOwner), Font(new TTestFont()), Items(new TCollection(TTestItem::StaticClass())) {}

TTestObject::~TTestObject() {
  Items->Free();
  Font->Free();
}

void TTestObject::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  // The last argument says whether there is anything to write, so an empty Hidden or Blob leaves
  // no entry.
  AFiler->DefineProperty(
      u"Hidden", [this](TReader* AReader) { Hidden = AReader->ReadString(); },
      [this](TWriter* AWriter) { AWriter->WriteString(Hidden); }, !Hidden.empty());
  AFiler->DefineBinaryProperty(
      u"Blob",
      [this](TStream* AStream) {
        // The buffer must have its full size before ReadBuffer fills it.
        Blob.resize(static_cast<std::size_t>(AStream->GetSize()));
        AStream->ReadBuffer(Blob.data(), AStream->GetSize());
      },
      [this](TStream* AStream) { AStream->WriteBuffer(Blob.data(), static_cast<std::int64_t>(Blob.size())); },
      !Blob.empty());
}

// Only the published default changes: the Count field of a new TTestChild still starts at 0, not
// 5.
KX_CLASS_INFO(TTestChild) {
  C.Property(u"Extra", &TTestChild::Extra, &TTestChild::Extra);
  // Published again with another default: keeps its place.
  C.Property(u"Count", &TTestObject::Count, &TTestObject::Count).Default(5);
}
