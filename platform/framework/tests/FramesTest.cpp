/*
 * A form owns and parents a frame, which owns and parents a panel, and Win32 calls then read back
 * the result. Window class, child styles, parent links and default bounds are checked on real
 * handles, so the framework's own bookkeeping is not the sole witness.
 */
#include "platform/framework/Frames.h"
#include "ControlTestSupport.h"
#include "platform/framework/ExtCtrls.h"

namespace {

class FramesTest : public ControlTest {};

TEST_F(FramesTest, AFrameIsAChildWindowHoldingControlsOverItsParentsBackground) {
  auto* form = NewObject<TForm>(nullptr);
  auto* frame = NewObject<TFrame>(form);
  frame->SetParent(form);
  auto* panel = NewObject<TPanel>(frame);
  panel->SetParent(frame);
  HWND handle = frame->GetHandle();
  EXPECT_EQ(FindControl(handle), frame);
  char16_t name[32] = {};
  GetClassNameW(handle, name, 32);
  EXPECT_EQ(String(name), u"TFrame");
  EXPECT_EQ(GetParent(handle), form->GetHandle());
  EXPECT_NE(GetWindowLongW(handle, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_NE(GetWindowLongW(handle, GWL_STYLE) & WS_CLIPCHILDREN, 0);
  EXPECT_TRUE(frame->GetControlStyle().Contains(csAcceptsControls));
  EXPECT_TRUE(frame->GetParentBackground());
  EXPECT_EQ(GetParent(panel->GetHandle()), handle);
  EXPECT_EQ(frame->GetBoundsRect(), TRect(0, 0, 320, 240));
  // Ownership passed through the constructors means freeing the form also frees the frame and
  // panel.
  form->Free();
}

} // namespace
