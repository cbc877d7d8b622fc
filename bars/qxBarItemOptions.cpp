/*
 * Holds a value and an assigned flag for each menu item option. The setters record both, GetValue
 * answers from the field when the flag is set and otherwise asks the link list for its default,
 * and streaming stores only the assigned options.
 */
#include "bars/qxBarItemOptions.h"

#include "bars/qxBarItemLinks.h"

KX_CLASS_INFO(TqxBarItemOptions) {
  // Not streamed: the three setters rebuild the set as the stored properties are loaded.
  C.Property(u"AssignedValues", &TqxBarItemOptions::GetAssignedValues, &TqxBarItemOptions::SetAssignedValues)
      .Stored(false);
  C.Property(u"ShowDescriptions", &TqxBarItemOptions::GetShowDescriptions,
             &TqxBarItemOptions::SetShowDescriptions)
      .Stored([](TObject* AObject) {
        return static_cast<TqxBarItemOptions*>(AObject)->GetAssignedValues().Contains(ioShowDescriptions);
      });
  C.Property(u"ShowShortCuts", &TqxBarItemOptions::GetShowShortCuts, &TqxBarItemOptions::SetShowShortCuts)
      .Stored([](TObject* AObject) {
        return static_cast<TqxBarItemOptions*>(AObject)->GetAssignedValues().Contains(ioShowShortCuts);
      });
  C.Property(u"Size", &TqxBarItemOptions::GetSize, &TqxBarItemOptions::SetSize).Stored([](TObject* AObject) {
    return static_cast<TqxBarItemOptions*>(AObject)->GetAssignedValues().Contains(ioSize);
  });
}

void TqxBarItemOptions::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TqxBarItemOptions*>(ASource)) {
    // The fields are copied directly, since the setters would mark every option as assigned.
    // FItemLinks stays that of this object.
    FAssignedValues = source->FAssignedValues;
    FShowDescriptions = source->FShowDescriptions;
    FShowShortCuts = source->FShowShortCuts;
    FSize = source->FSize;
    return;
  }
  TPersistent::Assign(ASource);
}

void TqxBarItemOptions::SetShowDescriptions(bool AValue) {
  FShowDescriptions = AValue;
  FAssignedValues.Include(ioShowDescriptions);
}

void TqxBarItemOptions::SetShowShortCuts(bool AValue) {
  FShowShortCuts = AValue;
  FAssignedValues.Include(ioShowShortCuts);
}

void TqxBarItemOptions::SetSize(TqxBarMenuItemSize AValue) {
  FSize = AValue;
  FAssignedValues.Include(ioSize);
}

Variant TqxBarItemOptions::GetValue(TqxBarItemOptionValue AOption) const {
  // The plain getters ignore this flag, so a caller wanting the effective value must come here.
  if (!FAssignedValues.Contains(AOption)) return FItemLinks->GetDefaultOptionValue(AOption);
  switch (AOption) {
  case ioShowDescriptions:
    return FShowDescriptions;
  case ioShowShortCuts:
    return FShowShortCuts;
  default:
    return static_cast<int>(FSize);
  }
}
