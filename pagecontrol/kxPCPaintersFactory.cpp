/*
 * Keeps painter classes in one list and answers lookups by walking it: forwards for a standard
 * style, style id or name, backwards for a look-and-feel. The free functions control the list's
 * lifetime, creating its holder on demand, freeing it once the list is empty and leaving the
 * pointer null. A pointer got from PaintersFactory() therefore must not be kept across an
 * unregistration.
 */
#include "pagecontrol/kxPCPaintersFactory.h"

#include <algorithm>

#include "foundation/qxExceptions.h"
#include "pagecontrol/kxPCConsts.h"
#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TkxPCPaintersFactory) {}

namespace {
TkxPCPaintersFactory* factory = nullptr;
} // namespace

void TkxPCPaintersFactory::RegisterPCPainterClass(const TkxPCPainterClass& APainterClass) {
  // A repeated registration leaves the class at its old place. With A and B listed, registering A
  // again keeps the order A, B, so B is still asked first in the backward searches.
  if (std::find(FPainterClassList.begin(), FPainterClassList.end(), APainterClass) == FPainterClassList.end())
    FPainterClassList.push_back(APainterClass);
}

void TkxPCPaintersFactory::UnregisterPCPainterClass(const TkxPCPainterClass& APainterClass) {
  auto it = std::find(FPainterClassList.begin(), FPainterClassList.end(), APainterClass);
  if (it != FPainterClassList.end()) FPainterClassList.erase(it);
}

TkxPCPainterClass TkxPCPaintersFactory::GetPainterClass(TkxPCStandardStyle AStandardStyle) const {
  for (const TkxPCPainterClass& c : FPainterClassList)
    if (c.IsStandardStyle() && c.GetStandardStyle() == AStandardStyle) return c;
  return nullptr;
}

TkxPCPainterClass TkxPCPaintersFactory::GetPainterClass(TkxPCStyleID AStyleID) const {
  for (const TkxPCPainterClass& c : FPainterClassList)
    if (c.GetStyleID() == AStyleID) return c;
  return nullptr;
}

TkxPCPainterClass TkxPCPaintersFactory::GetPainterClass(const String& AStyleName) const {
  // The sought name is converted once, ahead of the loop; each class's name is converted as it is
  // compared.
  const String name = AnsiUpperCase(AStyleName);
  for (const TkxPCPainterClass& c : FPainterClassList)
    if (AnsiUpperCase(c.GetStyleName()) == name) return c;
  return nullptr;
}

TkxPCStyleID TkxPCPaintersFactory::GetStyleID(TkxLookAndFeel* ALookAndFeel) const {
  for (auto it = FPainterClassList.rbegin(); it != FPainterClassList.rend(); ++it)
    if (it->HasLookAndFeel(ALookAndFeel)) return it->GetStyleID();
  return -1;
}

TkxPCStyleID TkxPCPaintersFactory::GetDefaultStyleID(TkxLookAndFeel* ALookAndFeel) const {
  // This check must come first, because front() below is undefined on an empty vector.
  if (FPainterClassList.empty())
    kxPCRaise(u"TkxPCPaintersFactory", u"GetDefaultStyleID", &skxPCNoRegisteredStyles);
  for (auto it = FPainterClassList.rbegin(); it != FPainterClassList.rend(); ++it)
    if (it->IsDefault(ALookAndFeel)) return it->GetStyleID();
  return FPainterClassList.front().GetStyleID();
}

TkxPCPaintersFactory* PaintersFactory() { return factory; }

void kxPCRegisterPainterClass(const TkxPCPainterClass& APainterClass) {
  if (!factory) factory = NewObject<TkxPCPaintersFactory>();
  factory->RegisterPCPainterClass(APainterClass);
}

void kxPCUnregisterPainterClass(const TkxPCPainterClass& APainterClass) {
  if (!factory) return;
  factory->UnregisterPCPainterClass(APainterClass);
  // Nulling the pointer lets a later registration build a new factory.
  if (factory->GetPainterClassCount() == 0) FreeAndNil(factory);
}

const TqxUnit kxPCPaintersFactoryUnit = {u"kxPCPaintersFactory", nullptr, [] { FreeAndNil(factory); }};
