// Multiple-document forms: a frame form with its client window, document forms created in it, and
// the active document as the frame sees it.

#include "ControlTestSupport.h"

namespace {

// Becomes a frame in its constructor and asks to be visible there, so CreateForm alone is enough
// to get a usable client window.
class TTestMDIFrame : public TForm {
  KX_CLASS(TTestMDIFrame, TForm)
  explicit TTestMDIFrame(TComponent* AOwner) : TForm(AOwner) {
    SetFormStyle(fsMDIForm);
    SetBounds(50, 50, 700, 500);
    SetVisible(true);
  }
};
KX_CLASS_INFO(TTestMDIFrame) {}

// A document form that logs "+caption" when activated and "-caption" when deactivated, giving the
// tests the exact order of the switches.
class TTestMDIChild : public TForm {
  KX_CLASS(TTestMDIChild, TForm)
  explicit TTestMDIChild(TComponent* AOwner) : TForm(AOwner) {
    // The caption is set before the form becomes a document, so it is already there when an
    // activation is logged.
    SetCaption(NextCaption);
    SetFormStyle(fsMDIChild);
    SetBounds(10, 10, 200, 150);
    SetOnActivate(TNotifyEvent(this, &TTestMDIChild::Activated));
    SetOnDeactivate(TNotifyEvent(this, &TTestMDIChild::Deactivated));
  }
  // Shared by the document forms so that events of different forms land in one sequence.
  static std::vector<String>& Log() {
    static std::vector<String> log;
    return log;
  }
  // The constructor takes only an owner, so the caption is handed over here just before the form
  // is created.
  static inline const char16_t* NextCaption = u"";

private:
  void Activated(TObject*) { Log().push_back(u"+" + GetCaption()); }
  void Deactivated(TObject*) { Log().push_back(u"-" + GetCaption()); }
};
KX_CLASS_INFO(TTestMDIChild) {}

class FormMDITest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The log is static and would otherwise carry entries over from the previous test.
    TTestMDIChild::Log().clear();
    // The first form made through CreateForm becomes the main form, which document forms need as
    // their frame.
    Application->CreateForm(Frame);
    Pump();
  }
  TTestMDIChild* NewChild(const char16_t* ACaption) {
    TTestMDIChild::NextCaption = ACaption;
    auto* child = NewObject<TTestMDIChild>(Application);
    Pump();
    return child;
  }
  // The client window reports the maximized state through the pointer in the last parameter, not
  // in the message result.
  BOOL Maximized() {
    BOOL maximized = FALSE;
    SendMessageW(Frame->GetClientHandle(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    return maximized;
  }
  TTestMDIFrame* Frame = nullptr;
};

TEST_F(FormMDITest, TheFrameKeepsAClientWindowInWhatItsAlignedControlsLeave) {
  HWND client = Frame->GetClientHandle();
  ASSERT_TRUE(client);
  WCHAR name[32]{};
  GetClassNameW(client, name, 32);
  EXPECT_EQ(String(name), u"MDICLIENT");
  EXPECT_EQ(GetParent(client), Frame->GetHandle());
  auto* bar = NewObject<TTestPanel>(Frame);
  bar->SetParent(Frame);
  bar->SetHeight(30);
  bar->SetAlign(alTop);
  // Setting the width realigns the children, so the client should be 600 wide and lose the 30
  // pixels taken by the panel at the top.
  Frame->SetClientWidth(600);
  RECT r{};
  GetWindowRect(client, &r);
  // GetWindowRect gives screen coordinates, which have to be converted before they can be compared
  // with the frame's layout.
  POINT origin{r.left, r.top};
  ScreenToClient(Frame->GetHandle(), &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 30);
  EXPECT_EQ(r.right - r.left, 600);
  EXPECT_EQ(r.bottom - r.top, Frame->GetClientHeight() - 30);
  EXPECT_EQ(Frame->GetActiveMDIChild(), nullptr);
  // An ordinary form has neither.
  TForm* plain = NewForm();
  plain->HandleNeeded();
  EXPECT_EQ(plain->GetClientHandle(), nullptr);
  EXPECT_EQ(plain->GetActiveMDIChild(), nullptr);
}

TEST_F(FormMDITest, DocumentFormsLiveInTheClientAndTheNewestIsActive) {
  TTestMDIChild* a = NewChild(u"a");
  EXPECT_TRUE(a->GetVisible()) << "a document form shows at once";
  EXPECT_EQ(GetParent(a->GetHandle()), Frame->GetClientHandle());
  EXPECT_TRUE(GetWindowLongW(a->GetHandle(), GWL_EXSTYLE) & WS_EX_MDICHILD);
  EXPECT_EQ(Frame->GetActiveMDIChild(), a);
  EXPECT_TRUE(a->GetActive());
  TTestMDIChild* b = NewChild(u"b");
  EXPECT_EQ(Frame->GetActiveMDIChild(), b);
  EXPECT_FALSE(a->GetActive());
  // The old document is deactivated before the new one is activated.
  EXPECT_EQ(TTestMDIChild::Log(), (std::vector<String>{u"+a", u"-a", u"+b"}));

  SendMessageW(Frame->GetClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->GetHandle()), 0);
  EXPECT_EQ(Frame->GetActiveMDIChild(), a);
  // Freeing the active document hands the activation to the other one.
  a->Free();
  EXPECT_EQ(Frame->GetActiveMDIChild(), b);
  EXPECT_TRUE(b->GetActive());
  b->Free();
  EXPECT_EQ(Frame->GetActiveMDIChild(), nullptr);
}

// The maximized state belongs to the active document and moves with the activation, so b becomes
// maximized and a returns to normal.
TEST_F(FormMDITest, AMaximizedDocumentIsReportedAndClosingMinimizes) {
  TTestMDIChild* a = NewChild(u"a");
  a->SetWindowState(wsMaximized);
  EXPECT_TRUE(Maximized());
  EXPECT_EQ(a->GetWindowState(), wsMaximized);
  TTestMDIChild* b = NewChild(u"b");
  EXPECT_EQ(b->GetWindowState(), wsMaximized) << "a new document arrives maximized";
  EXPECT_EQ(a->GetWindowState(), wsNormal);

  // Closing a document by default minimizes it instead of hiding it.
  a->Close();
  EXPECT_EQ(a->GetWindowState(), wsMinimized);
  // Without the minimize icon there is nothing for Close to fall back on, so b stays visible and
  // unminimized.
  b->SetBorderIcons({biSystemMenu});
  b->Close();
  EXPECT_TRUE(IsWindowVisible(b->GetHandle()));
  EXPECT_NE(b->GetWindowState(), wsMinimized);
}

TEST_F(FormMDITest, ADocumentFormNeedsAnMDIMainForm) {
  Frame->SetFormStyle(fsNormal);
  EXPECT_EQ(Frame->GetClientHandle(), nullptr);
  // Taken before the failed creation, to show that the exception leaves no half-made form in the
  // screen's list.
  int forms = Screen->GetFormCount();
  try {
    NewObject<TTestMDIChild>(Application);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"Cannot create form. No MDI forms are currently active");
  }
  EXPECT_EQ(Screen->GetFormCount(), forms);
  // Back to a frame, it has a client again and takes documents.
  Frame->SetFormStyle(fsMDIForm);
  // Changing the style back must build a new client window, since the earlier change removed the
  // first one.
  EXPECT_NE(Frame->GetClientHandle(), nullptr);
  TForm* child = NewChild(u"a");
  EXPECT_EQ(Frame->GetActiveMDIChild(), child);
}

} // namespace
