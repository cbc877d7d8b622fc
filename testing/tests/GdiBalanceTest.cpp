/*
 * Checks that GdiBalance reports what a drawing leaves changed between its construction and the
 * call to Changes. Each table case draws on one shared memory DC, so the loop must undo its
 * leftovers before the next case takes its starting point.
 */
#include <gtest/gtest.h>

#include <functional>

#include "testing/GdiBalance.h"

using kx::testing::GdiBalance;

TEST(GdiBalanceTest, TellsWhatADrawingLeftBehind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ kept = nullptr;
  struct Case {
    const char* What;
    std::function<void()> Draw;
    const char* Expected; // a part of the answer; empty: nothing changed
  };
  const Case cases[] = {
      {"a balanced drawing",
       [&] {
         HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
         HGDIOBJ old = SelectObject(dc, brush);
         // Saved after the brush is selected, so restoring undoes only the clip and the old brush
         // still has to be put back before the delete.
         const int state = SaveDC(dc);
         IntersectClipRect(dc, 1, 1, 3, 3);
         RestoreDC(dc, state);
         SelectObject(dc, old);
         DeleteObject(brush);
       },
       ""},
      {"a brush never deleted", [&] { kept = CreateSolidBrush(0); }, "GDI objects: "},
      {"a clip left behind", [&] { IntersectClipRect(dc, 1, 1, 3, 3); }, "clip region"},
      {"a state never restored", [&] { SaveDC(dc); }, "saved states: 0 before, 1 after"},
  };
  for (const Case& c : cases) {
    std::string changes;
    {
      GdiBalance balance(dc);
      c.Draw();
      changes = balance.Changes();
    }
    if (*c.Expected)
      EXPECT_NE(changes.find(c.Expected), std::string::npos) << c.What << ": " << changes;
    else
      EXPECT_EQ(changes, "") << c.What;
    // Back to the start for the next case.
    if (kept) DeleteObject(kept);
    kept = nullptr;
    // The extra save makes sure level 1 exists even when the case saved nothing. Restoring to
    // level 1 drops it and everything above: after the unrestored SaveDC, levels 1 and 2 both go.
    SaveDC(dc);
    RestoreDC(dc, 1);
    SelectClipRgn(dc, nullptr);
  }
  GdiBalance objectsOnly;
  HBRUSH brush = CreateSolidBrush(0);
  EXPECT_NE(objectsOnly.Changes(), "") << "without a DC the objects are counted";
  DeleteObject(brush);
  EXPECT_EQ(objectsOnly.Changes(), "");

  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}
