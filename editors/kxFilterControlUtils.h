#pragma once
// Ordinary editors as the value editors of a filter row. For every edit properties class a helper
// says which filter operators the editor supports, how to make and prepare the editor for the row
// and how values go between the filter and the editor; the controller maps properties classes to
// their helpers.

#include <map>

#include "editors/kxDataStorage.h"
#include "editors/kxEdit.h"
#include "foundation/kxClassesRegistered.h"

KX_ENUM(TkxFilterControlOperator, fcoNone, fcoEqual, fcoNotEqual, fcoLess, fcoLessEqual, fcoGreater,
        fcoGreaterEqual, fcoLike, fcoNotLike, fcoBlanks, fcoNonBlanks, fcoBetween, fcoNotBetween, fcoInList,
        fcoNotInList, fcoYesterday, fcoToday, fcoTomorrow, fcoLast7Days, fcoLastWeek, fcoLast14Days,
        fcoLastTwoWeeks, fcoLast30Days, fcoLastMonth, fcoLastYear, fcoInPast, fcoThisWeek, fcoThisMonth,
        fcoThisYear, fcoNext7Days, fcoNextWeek, fcoNext14Days, fcoNextTwoWeeks, fcoNext30Days, fcoNextMonth,
        fcoNextYear, fcoInFuture);
using TkxFilterControlOperators = TSet<TkxFilterControlOperator>;

class TkxCustomFilterEditHelper;
// A helper kind is stateless: its one object stands for the class.
using TkxCustomFilterEditHelperClass = const TkxCustomFilterEditHelper*;
template <class T> TkxCustomFilterEditHelperClass kxFilterEditHelperClass() {
  static const T instance;
  return &instance;
}

class TkxCustomFilterEditHelper : public TObject {
  KX_CLASS(TkxCustomFilterEditHelper, TObject)
  // Clears OnButtonClick, OnChange, OnEditValueChanged and OnValidate; OnClosePopup and
  // OnPropertiesChanged stay.
  virtual void ClearPropertiesEvents(TkxCustomEditProperties* AProperties) const;
  virtual void InitializeFilterEdit(TkxCustomEdit* AEdit, TkxCustomEditProperties* AEditProperties) const;
  virtual bool KeepsDefaultValuesProvider(TkxCustomEditProperties*) const { return true; }
  virtual bool EditPropertiesHasButtons() const { return false; }
  // The editor class of the filter row; each helper names its own.
  virtual TkxCustomEditClass GetFilterEditClass() const { return nullptr; }
  // The editor's value and its display text.
  virtual void GetFilterValue(TkxCustomEdit* AEdit, TkxCustomEditProperties* AEditProperties, Variant& V,
                              String& S) const;
  // fcoEqual to fcoNonBlanks, with the extended set the range and list operators too; the
  // pattern operators only for string values.
  virtual TkxFilterControlOperators GetSupportedFilterOperators(TkxCustomEditProperties* AProperties,
                                                                TkxValueTypeClass AValueTypeClass,
                                                                bool AExtendedSet) const;
  // AProperties made from AEditProperties for a filter row: left and top aligned, no beep, no
  // buttons unless asked, editable, validated on Enter, without the editor's events.
  virtual void InitializeProperties(TkxCustomEditProperties* AProperties,
                                    TkxCustomEditProperties* AEditProperties, bool AHasButtons) const;
  virtual bool IsValueValid(TkxValueTypeClass AValueTypeClass, Variant& AValue) const;
  virtual void SetFilterValue(TkxCustomEdit*, TkxCustomEditProperties*, const Variant&) const {}
  virtual bool UseDisplayValue() const { return false; }

  // The editor of the filter edit class prepared for the row: the in-place list's editor for the
  // class's properties, or without a list a new one without owner; nil when the helper names no
  // editor class.
  TkxCustomEdit* GetFilterEdit(TkxCustomEditProperties* AEditProperties,
                               TkxInplaceEditList* AInplaceEditList = nullptr) const;
};

// The pairs of properties classes and helpers. Every operation keys on the parent of the given
// properties class, and a lookup finds the helper of the nearest registered ancestor of that key.
class TkxFilterEditsController : public TkxRegisteredClassList {
  KX_CLASS(TkxFilterEditsController, TkxRegisteredClassList)
  void Register(TClass APropertiesClass, TClass AHelperClass) override;
  // Frees the controller itself, and forgets it program-wide, when the last pair goes.
  void Unregister(TClass APropertiesClass, TClass AHelperClass) override;
  void Register(TkxCustomEditPropertiesClass APropertiesClass, TkxCustomFilterEditHelperClass AHelperClass);
  void Unregister(TkxCustomEditPropertiesClass APropertiesClass, TkxCustomFilterEditHelperClass AHelperClass);
  TkxCustomFilterEditHelperClass FindHelper(TClass APropertiesClass);

private:
  std::map<TClass, TkxCustomFilterEditHelperClass> FHelpers;
};

// The program-wide controller, made on first use.
TkxFilterEditsController* GetFilterEditsController();
