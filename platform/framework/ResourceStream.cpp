/*
 * Finds a resource in a module and points the inherited memory stream straight at its bytes, so
 * nothing is copied and writing is refused.
 */
#include "platform/framework/ResourceStream.h"

#include "platform/framework/Consts.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/win/winbase.h"

KX_CLASS_INFO(TResourceStream) {}

TResourceStream::TResourceStream(HINSTANCE AInstance, const String& AResName, LPCWSTR AResType) {
  HRSRC resource = FindResourceW(AInstance, AResName.c_str(), AResType);
  if (!resource) throw EResNotFound(Format(SResNotFound, {AResName}));
  // LockResource yields an address inside the mapped module, so the module must stay loaded for as
  // long as the stream is read.
  SetPointer(LockResource(LoadResource(AInstance, resource)), SizeofResource(AInstance, resource));
}

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
  throw EStreamError(Consts::SCantWriteResourceStreamError);
}
