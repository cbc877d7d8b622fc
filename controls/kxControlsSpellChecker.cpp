/*
 * Holds the one process-wide spell checker pointer, null at start.
 */
#include "controls/kxControlsSpellChecker.h"

IkxSpellChecker* kxSpellChecker = nullptr;
