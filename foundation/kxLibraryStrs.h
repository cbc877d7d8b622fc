/*
 * Declares 25 resource strings, each numbered as kxLibraryStrsBase plus an offset from 0 to 24.
 * The offsets run without gaps or repeats, so a string appended with offset 25 leaves the numbers
 * of the others as they are.
 */
#pragma once
// The library's own strings: registry and storage messages, the locked state, and the smart-date
// words the date services read. Registered as the product "StravoLibrary".

#include "foundation/qxResourceStrings.h"
#include "foundation/qxUnits.h"

KX_RESOURCESTRING(skxCantCreateRegistryKey, kxLibraryStrsBase + 0);
KX_RESOURCESTRING(skxCantOpenRegistryKey, kxLibraryStrsBase + 1);
KX_RESOURCESTRING(skxErrorStoreObject, kxLibraryStrsBase + 2);
KX_RESOURCESTRING(skxConverterCantCreateStyleRepository, kxLibraryStrsBase + 3);
KX_RESOURCESTRING(skxLockedStateText, kxLibraryStrsBase + 4);
KX_RESOURCESTRING(kxSDateToday, kxLibraryStrsBase + 5);
KX_RESOURCESTRING(kxSDateYesterday, kxLibraryStrsBase + 6);
KX_RESOURCESTRING(kxSDateTomorrow, kxLibraryStrsBase + 7);
// Weekdays run from Sunday at base + 8 to Saturday at base + 14. Counting Sunday as 0, day n has
// the number base + 8 + n: Wednesday, n = 3, is base + 11.
KX_RESOURCESTRING(kxSDateSunday, kxLibraryStrsBase + 8);
KX_RESOURCESTRING(kxSDateMonday, kxLibraryStrsBase + 9);
KX_RESOURCESTRING(kxSDateTuesday, kxLibraryStrsBase + 10);
KX_RESOURCESTRING(kxSDateWednesday, kxLibraryStrsBase + 11);
KX_RESOURCESTRING(kxSDateThursday, kxLibraryStrsBase + 12);
KX_RESOURCESTRING(kxSDateFriday, kxLibraryStrsBase + 13);
KX_RESOURCESTRING(kxSDateSaturday, kxLibraryStrsBase + 14);
KX_RESOURCESTRING(kxSDateFirst, kxLibraryStrsBase + 15);
KX_RESOURCESTRING(kxSDateSecond, kxLibraryStrsBase + 16);
KX_RESOURCESTRING(kxSDateThird, kxLibraryStrsBase + 17);
KX_RESOURCESTRING(kxSDateFourth, kxLibraryStrsBase + 18);
KX_RESOURCESTRING(kxSDateFifth, kxLibraryStrsBase + 19);
KX_RESOURCESTRING(kxSDateSixth, kxLibraryStrsBase + 20);
KX_RESOURCESTRING(kxSDateSeventh, kxLibraryStrsBase + 21);
KX_RESOURCESTRING(kxSDateBOM, kxLibraryStrsBase + 22);
KX_RESOURCESTRING(kxSDateEOM, kxLibraryStrsBase + 23);
KX_RESOURCESTRING(kxSDateNow, kxLibraryStrsBase + 24);
