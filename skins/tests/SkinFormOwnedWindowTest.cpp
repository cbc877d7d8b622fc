#include <gtest/gtest.h>

#include "skins/tests/SkinFormTestSupport.h"

using namespace skin_form_test;

// A program's windows are owned by its hidden application window: an owner is no parent, and a
// maximized owned window is cut to its monitor as any other top-level window.
TEST_F(SkinFormTest, AMaximizedOwnedWindowIsCutToItsMonitor) {
  HWND owner = CreateWindowExW(0, u"SkinFrameTest", u"Owner", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                               nullptr);
  Windows.push_back(owner);
  HWND wnd = CreateWindowExW(0, u"SkinFrameTest", u"Owned", kOverlapped | WS_POPUP, 100, 100, 300, 200, owner,
                             nullptr, nullptr, nullptr);
  Windows.insert(Windows.begin(), wnd);
  ASSERT_EQ(GetParent(wnd), owner);
  auto* controller = NewObject<TestFormController>(wnd);
  Controllers.push_back(controller);
  controller->RefreshControllerAndUpdate();
  ShowWindow(wnd, SW_MAXIMIZE);
  Pump();
  RECT r;
  GetWindowRect(wnd, &r);
  ASSERT_LT(r.left, 0);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  ASSERT_NE(GetWindowRgn(wnd, region), ERROR);
  GetRgnBox(region, &box);
  DeleteObject(region);
  EXPECT_EQ(box, (RECT{-r.left, -r.top, 1920 - r.left, 1080 - r.top}));
}
