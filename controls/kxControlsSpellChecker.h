#pragma once
// The optional process-wide spell checker the text editors tell what happens in their inner
// edits. Nothing in the library installs one; the controls unit's finalization forgets it.

#include "platform/framework/Controls.h"

class IkxSpellChecker {
  KX_INTERFACE(IkxSpellChecker, "{6E1C2A57-93B4-4D0E-A8F2-3B7C5D9E1F04}")
  virtual void FocusEntered(TWinControl* AEdit) = 0;
  virtual void FocusLeft() = 0;
  virtual void LayoutChanged() = 0;
  virtual void SelectionChanged() = 0;
  virtual void TextChanged() = 0;
  virtual void Undo() = 0;
  virtual void Redraw(TWinControl* AEdit) = 0;
  // Whether the window is one of the checker's own (its suggestions, say).
  virtual bool IsSpellCheckerWindow(HWND AWnd) = 0;

protected:
  virtual ~IkxSpellChecker() = default;
};

// Null while none is installed.
extern IkxSpellChecker* kxSpellChecker;
