#pragma once
// A list of object references that holds each object once and never nil; it owns none of them.

#include "platform/framework/Lists.h"

class TqxObjectList : public TObjectList {
  KX_CLASS(TqxObjectList, TObjectList)
  TqxObjectList() : TObjectList(false) {}

  // Nil and objects already held are ignored; answers the object's index (-1 for nil).
  int Add(TObject* AObject);
  void AddList(const TqxObjectList* AObjects);
  void CopyFrom(const TList* ASource);
  void CopyTo(TList* ADestination) const;
  // The objects of A that B lacks, then those of B that A lacks.
  void XorList(const TqxObjectList* ASourceA, const TqxObjectList* ASourceB);
  TObject* First() const { return GetCount() > 0 ? GetItem(0) : nullptr; }
  TObject* Last() const { return GetCount() > 0 ? GetItem(GetCount() - 1) : nullptr; }
  // The destination is cleared, takes the source's capacity and receives the source's objects
  // in order: without duplicates into a TqxObjectList, else as they come.
  static void CopyFromList(const TList* ASource, TList* ADestination);
};
