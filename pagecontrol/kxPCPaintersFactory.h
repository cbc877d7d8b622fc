#pragma once
// The process-wide registry of tab painter classes, in registration order, each at most once. A
// tab control finds its painter class here by style id, standard style or style name, or, for
// style 0, by its look-and-feel: searched from the last class registered, so a later style
// (the skinned one) wins over an earlier one that also suits.

#include <vector>

#include "foundation/qxUnits.h"
#include "pagecontrol/kxPCCustomPainter.h"

class TkxPCPaintersFactory : public TObject {
  KX_CLASS(TkxPCPaintersFactory, TObject)
  TkxPCPaintersFactory() = default;

  // A class already listed is not listed again.
  void RegisterPCPainterClass(const TkxPCPainterClass& APainterClass);
  // Its first occurrence; nothing when it is not listed.
  void UnregisterPCPainterClass(const TkxPCPainterClass& APainterClass);
  // The first in registration order that answers the question; null for none.
  TkxPCPainterClass GetPainterClass(TkxPCStandardStyle AStandardStyle) const;
  TkxPCPainterClass GetPainterClass(TkxPCStyleID AStyleID) const;
  // Compared without case.
  TkxPCPainterClass GetPainterClass(const String& AStyleName) const;
  // The last class registered that suits the look-and-feel; -1 for none.
  TkxPCStyleID GetStyleID(TkxLookAndFeel* ALookAndFeel) const;
  // The last class registered that is the look-and-feel's default, else the first class's style.
  // Raises EqxException without any class.
  TkxPCStyleID GetDefaultStyleID(TkxLookAndFeel* ALookAndFeel) const;
  int GetPainterClassCount() const { return static_cast<int>(FPainterClassList.size()); }
  TkxPCPainterClass GetPainterClasses(int AIndex) const { return FPainterClassList.at(std::size_t(AIndex)); }

private:
  std::vector<TkxPCPainterClass> FPainterClassList;
};

// The factory, or null while no class is registered.
TkxPCPaintersFactory* PaintersFactory();
// The first registration makes the factory; the last unregistration frees it.
void kxPCRegisterPainterClass(const TkxPCPainterClass& APainterClass);
void kxPCUnregisterPainterClass(const TkxPCPainterClass& APainterClass);

// Frees the factory at shut-down when classes are still registered.
extern const TqxUnit kxPCPaintersFactoryUnit;
