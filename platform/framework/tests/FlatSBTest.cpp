// The framework's scroll bar sets its position and its information through the replaceable entry
// points; replaced ones see every call and may pass it on.

#include "platform/framework/FlatSB.h"
#include "ControlTestSupport.h"
#include "platform/framework/StdCtrls.h"

namespace {

struct Call {
  char Kind; // 'p' position, 'i' information
  HWND Wnd;
  int Bar;
  int Pos;
  BOOL Redraw;
};
std::vector<Call> g_calls;
TFlatSBSetScrollPos g_previousPos = nullptr;
TFlatSBSetScrollInfo g_previousInfo = nullptr;

int recording_pos(HWND AWnd, int ABar, int APos, BOOL ARedraw) {
  g_calls.push_back({'p', AWnd, ABar, APos, ARedraw});
  return g_previousPos(AWnd, ABar, APos, FALSE);
}
int recording_info(HWND AWnd, int ABar, LPCSCROLLINFO AInfo, BOOL ARedraw) {
  g_calls.push_back({'i', AWnd, ABar, AInfo->nPos, ARedraw});
  return g_previousInfo(AWnd, ABar, AInfo, FALSE);
}

class FlatSBTest : public ControlTest {};

TEST_F(FlatSBTest, TheScrollBarGoesThroughTheEntryPointsWhichStartAsTheSystemsOwn) {
  EXPECT_EQ(FlatSB_SetScrollPos, &SetScrollPos);
  EXPECT_EQ(FlatSB_SetScrollInfo, &SetScrollInfo);
  TForm* form = NewForm();
  auto* bar = Add<TScrollBar>(form, 0, 0, 200, 17);
  HWND handle = bar->GetHandle();
  g_calls.clear();
  g_previousPos = FlatSB_SetScrollPos;
  g_previousInfo = FlatSB_SetScrollInfo;
  FlatSB_SetScrollPos = recording_pos;
  FlatSB_SetScrollInfo = recording_info;

  bar->SetPosition(30);
  bar->SetMax(200);
  bar->SetParams(50, 0, 200);
  FlatSB_SetScrollPos = g_previousPos;
  FlatSB_SetScrollInfo = g_previousInfo;
  bar->SetPosition(60);

  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[0].Kind, 'p');
  EXPECT_EQ(g_calls[0].Pos, 30);
  EXPECT_EQ(g_calls[1].Kind, 'i');
  EXPECT_EQ(g_calls[1].Pos, 30);
  EXPECT_EQ(g_calls[2].Kind, 'p');
  EXPECT_EQ(g_calls[2].Pos, 50);
  for (const Call& c : g_calls) {
    EXPECT_EQ(c.Wnd, handle);
    EXPECT_EQ(c.Bar, SB_CTL);
    EXPECT_TRUE(c.Redraw);
  }
  // What the replacement passed on, and the restored entry point, reached the window.
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(handle, SB_CTL, &info);
  EXPECT_EQ(info.nMax, 200);
  EXPECT_EQ(info.nPos, 60);
}

} // namespace
