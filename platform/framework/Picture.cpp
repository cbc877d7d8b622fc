// TPicture: holds a graphic of any registered class, found by file extension or by the first
// bytes of a stream.

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/framework/Filer.h"
#include "platform/framework/Graphics.h"
#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TPicture) {}

namespace {

struct file_format {
  String Extension;
  String Description;
  TGraphicClass GraphicClass;
};

struct registry {
  std::vector<file_format> Formats{{u"bmp", u"Bitmaps", TBitmap::StaticClass()},
                                   {u"ico", u"Icons", TIcon::StaticClass()}};
  std::vector<std::pair<WORD, TGraphicClass>> Clipboard{{WORD(2), TBitmap::StaticClass()}};
  std::vector<std::pair<TGraphicClass, TGraphicStreamCheck>> StreamChecks;
};

// Built on first call, so a static initializer elsewhere can register a format before the rest of
// this unit is initialized. Callers hold formats_lock while they use the lists.
registry& formats() {
  static registry r;
  return r;
}
// Recursive because class_of_stream runs the registered checks with the lock held, and such a
// check may itself look up a format on the same thread.
std::recursive_mutex& formats_lock() {
  static std::recursive_mutex m;
  return m;
}

String extension_of(const String& AFileName) {
  auto dot = AFileName.find_last_of(u'.');
  auto slash = AFileName.find_last_of(u"/\\");
  // A dot before the last separator belongs to a directory: "a.b/c" has no extension, while
  // "a/b.tar.gz" gives "gz". The dot is left out, to match entries such as "bmp".
  if (dot == String::npos || (slash != String::npos && slash > dot)) return {};
  return AFileName.substr(dot + 1);
}

// Peeks at up to four bytes and restores the position, so the caller can load from the same place.
// The two built-in signatures are tested before the registered checks.
TGraphicClass class_of_stream(TStream* AStream) {
  std::uint8_t head[4] = {};
  std::int64_t start = AStream->GetPosition();
  // Read may return fewer than four bytes, so each test below first requires the bytes it
  // compares.
  std::int64_t n = AStream->Read(head, 4);
  AStream->SetPosition(start);
  if (n >= 2 && head[0] == 'B' && head[1] == 'M') return TBitmap::StaticClass();
  if (n >= 4 && head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0) return TIcon::StaticClass();
  std::lock_guard<std::recursive_mutex> guard(formats_lock());
  for (const auto& [graphicClass, check] : formats().StreamChecks) {
    bool ok = check(AStream);
    // A check may move the stream; going back after each one gives the next check, or the loader,
    // the same start.
    AStream->SetPosition(start);
    if (ok) return graphicClass;
  }
  return nullptr;
}

} // namespace

// Appended, so earlier checks are tried first, unlike file formats, where the newest entry comes
// first.
void RegisterGraphicStreamCheck(TGraphicClass AClass, TGraphicStreamCheck ACheck) {
  std::lock_guard<std::recursive_mutex> guard(formats_lock());
  formats().StreamChecks.emplace_back(AClass, ACheck);
}

TPicture::TPicture() = default;

TPicture::~TPicture() { delete FGraphic; }

void TPicture::Changed(TObject*) { InvokeEvent(OnChange, this); }

// Stores a copy: AValue stays with the caller, and the picture owns the clone, which has the same
// runtime class. Null empties the picture.
void TPicture::SetGraphic(TGraphic* AValue) {
  TGraphic* graphic = nullptr;
  if (AValue) {
    graphic = TGraphicClass(AValue->ClassType()).Create();
    try {
      graphic->Assign(AValue);
    } catch (...) {
      delete graphic;
      throw;
    }
    graphic->OnChange = TNotifyEvent(this, &TPicture::Changed);
  }
  // The old graphic goes only once the copy is complete, so a failed Assign leaves the picture as
  // it was, and AValue may even be the graphic held now.
  delete FGraphic;
  FGraphic = graphic;
  Changed(this);
}

// A graphic of AClass or a descendant is kept; any other is replaced by a new, empty one, without
// converting its contents.
void TPicture::ForceType(TGraphicClass AClass) {
  if (FGraphic && FGraphic->InheritsFrom(AClass)) return;
  TGraphic* graphic = AClass.Create();
  graphic->OnChange = TNotifyEvent(this, &TPicture::Changed);
  delete FGraphic;
  FGraphic = graphic;
  Changed(this);
}

// This getter can change the picture: asking for a bitmap while an icon is held discards the icon
// and fires OnChange. The result belongs to the picture and is valid until its graphic is
// replaced.
TBitmap* TPicture::GetBitmap() {
  ForceType(TBitmap::StaticClass());
  return static_cast<TBitmap*>(FGraphic);
}

TIcon* TPicture::GetIcon() {
  ForceType(TIcon::StaticClass());
  return static_cast<TIcon*>(FGraphic);
}

void TPicture::Assign(TPersistent* ASource) {
  if (!ASource) {
    SetGraphic(nullptr);
  } else if (auto* picture = dynamic_cast<TPicture*>(ASource)) {
    // Self-assignment is skipped, so it fires no OnChange; a source picture without a graphic
    // empties this one.
    if (picture != this) SetGraphic(picture->FGraphic);
  } else if (auto* graphic = dynamic_cast<TGraphic*>(ASource)) {
    SetGraphic(graphic);
  } else {
    inherited::Assign(ASource);
  }
}

// The class follows from the extension alone, not from the file's contents. The current graphic is
// replaced only after the load succeeds.
void TPicture::LoadFromFile(const String& AFileName) {
  String ext = extension_of(AFileName);
  TGraphicClass graphicClass = FindGraphicClass(ext);
  if (!graphicClass) throw EInvalidGraphic(Consts::SUnknownExtension, {ext});
  TGraphic* graphic = graphicClass.Create();
  try {
    graphic->OnChange = TNotifyEvent(this, &TPicture::Changed);
    graphic->LoadFromFile(AFileName);
  } catch (...) {
    delete graphic;
    throw;
  }
  delete FGraphic;
  FGraphic = graphic;
  Changed(this);
}

void TPicture::SaveToFile(const String& AFileName) {
  // An empty picture writes nothing, so no file is created and no error raised.
  if (FGraphic) FGraphic->SaveToFile(AFileName);
}

// The class follows from the leading bytes, so no name is needed; loading then starts at the
// position the stream had on entry.
void TPicture::LoadFromStream(TStream* AStream) {
  TGraphicClass graphicClass = class_of_stream(AStream);
  if (!graphicClass) throw EInvalidGraphic(u"Unsupported image format");
  TGraphic* graphic = graphicClass.Create();
  try {
    graphic->OnChange = TNotifyEvent(this, &TPicture::Changed);
    graphic->LoadFromStream(AStream);
  } catch (...) {
    delete graphic;
    throw;
  }
  delete FGraphic;
  FGraphic = graphic;
  Changed(this);
}

void TPicture::SaveToStream(TStream* AStream) {
  if (FGraphic) FGraphic->SaveToStream(AStream);
}

void TPicture::RegisterFileFormat(const String& AExtension, const String& ADescription, TGraphicClass AGraphicClass) {
  std::lock_guard<std::recursive_mutex> guard(formats_lock());
  auto& list = formats().Formats;
  // The latest registration of an extension wins.
  list.insert(list.begin(), {AExtension, ADescription, AGraphicClass});
}

// Removes the class and its descendants from all three lists under one lock, so another thread
// can't find it in one list after it has left another.
void TPicture::UnregisterGraphicClass(TGraphicClass AClass) {
  std::lock_guard<std::recursive_mutex> guard(formats_lock());
  auto& list = formats().Formats;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const file_format& f) { return f.GraphicClass->InheritsFrom(AClass); }),
             list.end());
  auto& clip = formats().Clipboard;
  clip.erase(std::remove_if(clip.begin(), clip.end(), [&](const auto& c) { return c.second->InheritsFrom(AClass); }),
             clip.end());
  auto& checks = formats().StreamChecks;
  checks.erase(std::remove_if(checks.begin(), checks.end(), [&](const auto& c) { return c.first->InheritsFrom(AClass); }),
               checks.end());
}

// Takes the first match from the front and ignores case, so "BMP" finds "bmp". Null means that no
// class is registered for the extension.
TGraphicClass TPicture::FindGraphicClass(const String& AExtension) {
  std::lock_guard<std::recursive_mutex> guard(formats_lock());
  for (const auto& f : formats().Formats)
    if (SameText(f.Extension, AExtension)) return f.GraphicClass;
  return nullptr;
}

// Builds a file dialog filter; the two initial formats give "Bitmaps (*.bmp)|*.bmp|Icons
// (*.ico)|*.ico". A null class lists every format, another class only its own and its
// descendants'.
String TPicture::GraphicFilter(TGraphicClass AGraphicClass) {
  std::lock_guard<std::recursive_mutex> guard(formats_lock());
  String result;
  for (const auto& f : formats().Formats) {
    if (AGraphicClass && !f.GraphicClass->InheritsFrom(AGraphicClass)) continue;
    if (!result.empty()) result += u'|';
    result += f.Description + u" (*." + f.Extension + u")|*." + f.Extension;
  }
  return result;
}

bool TPicture::SupportsClipboardFormat(WORD AFormat) {
  std::lock_guard<std::recursive_mutex> guard(formats_lock());
  for (const auto& c : formats().Clipboard)
    if (c.first == AFormat) return true;
  return false;
}

void TPicture::RegisterClipboardFormat(WORD AFormat, TGraphicClass AGraphicClass) {
  std::lock_guard<std::recursive_mutex> guard(formats_lock());
  formats().Clipboard.insert(formats().Clipboard.begin(), {AFormat, AGraphicClass});
}

// --- stored data: the graphic's class name, then its own data ----------------------------------

void TPicture::DefineProperties(TFiler* AFiler) {
  // Without an ancestor, any graphic is stored. With one, data is stored only on a difference: two
  // empty pictures store nothing, one empty side does, and two graphics are compared with Equals.
  bool hasData = FGraphic != nullptr;
  if (auto* ancestor = dynamic_cast<TPicture*>(AFiler->GetAncestor())) {
    if (!ancestor->FGraphic || !FGraphic)
      hasData = ancestor->FGraphic != FGraphic;
    else
      hasData = !FGraphic->Equals(ancestor->FGraphic);
  }
  AFiler->DefineBinaryProperty(u"Data", TStreamProc(this, &TPicture::ReadData), TStreamProc(this, &TPicture::WriteData),
                               hasData);
}

// Reads what WriteData wrote: a length byte, that many UTF-8 bytes of class name, then the
// graphic's own data. "TBitmap" is stored as 7 followed by its seven letters.
void TPicture::ReadData(TStream* AStream) {
  std::uint8_t length = 0;
  AStream->ReadBuffer(&length, 1);
  std::string name(length, '\0');
  if (length) AStream->ReadBuffer(name.data(), length);
  String className = UTF8ToString(name);
  TGraphicClass graphicClass = nullptr;
  {
    // The lock covers only the search, not the creation and reading of the graphic.
    std::lock_guard<std::recursive_mutex> guard(formats_lock());
    for (const auto& f : formats().Formats)
      if (f.GraphicClass->ClassNameIs(className)) {
        graphicClass = f.GraphicClass;
        break;
      }
  }
  if (!graphicClass) {
    // A class without a file format can still be found by name, but is accepted only if it is a
    // graphic, since it is created and used as one below.
    TClass found = GetClass(className);
    if (found && found->InheritsFrom(TGraphic::StaticClass())) graphicClass = found;
  }
  TGraphic* graphic = nullptr;
  // If no class was found, the picture becomes empty and the graphic's data stays unread.
  if (graphicClass) {
    graphic = graphicClass.Create();
    try {
      graphic->ReadData(AStream);
    } catch (...) {
      delete graphic;
      throw;
    }
    graphic->OnChange = TNotifyEvent(this, &TPicture::Changed);
  }
  delete FGraphic;
  FGraphic = graphic;
  Changed(this);
}

void TPicture::WriteData(TStream* AStream) {
  std::string name = FGraphic ? StringToUTF8(FGraphic->ClassName()) : std::string();
  // The length must fit one byte: without the limit, 256 would be stored as 0. An empty picture
  // writes just the 0.
  auto length = static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), 255));
  AStream->WriteBuffer(&length, 1);
  if (length) AStream->WriteBuffer(name.data(), length);
  if (FGraphic) FGraphic->WriteData(AStream);
}
