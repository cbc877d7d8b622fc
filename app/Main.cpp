#include "app/Main.h"

#include <array>
#include <unordered_set>

#include "app/Unit1.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(Tfrm_main) {}

Tfrm_main* frm_main = nullptr;

namespace {

constexpr const char16_t* kStreamFile = u"stream.ipt";

// What the operator had in one of the settings window's fields that a start fills in.
struct typed_field {
  explicit typed_field(TkxCustomTextEdit* AEditor)
      : Editor(AEditor), Text(AEditor->GetText()), SelStart(AEditor->GetSelStart()),
        SelLength(AEditor->GetSelLength()) {}
  TkxCustomTextEdit* Editor;
  String Text;
  int SelStart, SelLength;
};

// The settings window's fields as the operator left them, and where the focus was, to be put
// back after a start made in the background: the next key goes where it would have gone.
class typed_fields {
public:
  explicit typed_fields(TForm1* AForm)
      : FFields{typed_field(AForm->streamname), typed_field(AForm->kxComboBox1),
                typed_field(AForm->serverurl), typed_field(AForm->keyy), typed_field(AForm->sourceurl)},
        FFocus(GetFocus()) {}
  void Restore() const {
    // The focus first: an editor that takes it back may select its text, which the operator had
    // not done.
    if (FFocus && GetFocus() != FFocus && IsWindow(FFocus)) SetFocus(FFocus);
    for (const typed_field& field : FFields) {
      field.Editor->SetText(field.Text);
      field.Editor->SetSelStart(field.SelStart);
      field.Editor->SetSelLength(field.SelLength);
    }
  }

private:
  std::array<typed_field, 5> FFields;
  HWND FFocus;
};

// The text of the exception being handled, as the operator is told it.
String failure_text() {
  try {
    throw;
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return UTF8ToString(e.what());
  } catch (...) {
    return u"Unknown exception";
  }
}

} // namespace

// Controls are made as the form loader makes them: loading until the form has them all, so a stored
// state is taken after loading, without a click.
template <class T> T* Tfrm_main::MakeControl(TWinControl* AParent, const String& AName) {
  T* control = NewObject<T>(this);
  control->IncludeState(csLoading);
  control->SetName(AName);
  control->SetParent(AParent);
  return control;
}

TkxButton* Tfrm_main::MakeButton(TWinControl* AParent, const String& AName, const String& ACaption,
                                 int ATop) {
  auto* button = MakeControl<TkxButton>(AParent, AName);
  button->SetBounds(8, ATop, 113, 33);
  button->SetCaption(ACaption);
  return button;
}

TMenuItem* Tfrm_main::MakeMenuItem(const String& AName, const String& ACaption) {
  auto* item = NewObject<TMenuItem>(this);
  if (!AName.empty()) item->SetName(AName);
  item->SetCaption(ACaption);
  pm1->GetItems()->Add(item);
  return item;
}

Tfrm_main::Tfrm_main(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"frm_main");
  SetCaption(u"Vashtrel streaming box (ffmpeg GUI)");
  SetPosition(poDesktopCenter);
  SetClientWidth(804);
  SetClientHeight(564);
  GetFont()->SetName(u"Tahoma");
  GetFont()->SetSize(8);
  // The watch needs the console list whatever becomes of the create handler.
  if (!ConsoleWindowList) ConsoleWindowList = NewObject<TStringList>();

  Panel2 = MakeControl<TPanel>(this, u"Panel2");
  Panel2->SetBounds(0, 0, 804, 41);
  Panel2->SetAlign(alTop);
  Panel2->SetCaption(String());
  Label1 = MakeControl<TLabel>(Panel2, u"Label1");
  Label1->SetAlign(alClient);
  Label1->SetAlignment(taCenter);
  Label1->SetLayout(tlCenter);
  Label1->SetCaption(u"Vashtrel streaming Box (BETA)");
  Label1->GetFont()->SetName(u"Century Gothic");
  Label1->GetFont()->SetHeight(-21);
  Label1->GetFont()->SetStyle(TFontStyles{fsBold});
  // A picture only, a gear: the button opens the encoder settings.
  kxButton5 = MakeControl<TkxButton>(Panel2, u"kxButton5");
  kxButton5->SetBounds(804 - 40 - 4, 4, 40, 33);
  kxButton5->SetAnchors(TAnchors{akTop, akRight});
  kxButton5->SetCaption(String());
  TBitmap gear;
  gear.LoadFromResourceName(GetModuleHandleW(nullptr), u"KXBUTTON5GLYPH");
  kxButton5->SetGlyph(&gear);
  kxButton5->SetOnClick(TNotifyEvent(this, &Tfrm_main::kxButton5Click));

  Panel1 = MakeControl<TPanel>(this, u"Panel1");
  Panel1->SetAlign(alBottom);
  Panel1->SetHeight(169);
  Panel1->SetCaption(String());
  // The console list's memo lies under the log and is never seen, nor reached with the keyboard.
  Memo2 = MakeControl<TMemo>(Panel1, u"Memo2");
  Memo2->SetTabStop(false);
  Memo2->SetAlign(alClient);
  Memo2->SetWordWrap(false);
  Memo2->GetLines()->Clear();
  Memo1 = MakeControl<TMemo>(Panel1, u"Memo1");
  Memo1->SetAlign(alClient);
  Memo1->SetScrollBars(ssVertical);
  Memo1->GetLines()->SetTextStr(u"Log====>");
  Memo1->BringToFront();

  kxPageControl1 = MakeControl<TkxPageControl>(this, u"kxPageControl1");
  kxPageControl1->SetAlign(alClient);
  kxTabSheet1 = NewObject<TkxTabSheet>(this);
  kxTabSheet1->SetName(u"kxTabSheet1");
  kxTabSheet1->SetCaption(u"Main page");
  kxTabSheet1->SetPageControl(kxPageControl1);
  kxPageControl1->SetActivePageIndex(0);
  kxGroupBox1 = MakeControl<TkxGroupBox>(kxTabSheet1, u"kxGroupBox1");
  kxGroupBox1->SetAlign(alClient);
  kxGroupBox1->SetAlignment(alTopCenter);
  kxGroupBox1->SetCaption(u"Stream list");

  Panel3 = MakeControl<TPanel>(kxGroupBox1, u"Panel3");
  Panel3->SetAlign(alRight);
  Panel3->SetWidth(129);
  Panel3->SetCaption(String());
  kxButton4 = MakeButton(Panel3, u"kxButton4", u"Add stream", 8);
  kxButton4->SetOnClick(TNotifyEvent(this, &Tfrm_main::kxButton4Click));
  kxButton2 = MakeButton(Panel3, u"kxButton2", u"Delete", 48);
  kxButton2->SetOnClick(TNotifyEvent(this, &Tfrm_main::kxButton2Click));
  kxButton1 = MakeButton(Panel3, u"kxButton1", u"Start", 88);
  kxButton1->SetOnClick(TNotifyEvent(this, &Tfrm_main::kxButton1Click));
  hideconsole = MakeControl<TkxCheckBox>(Panel3, u"hideconsole");
  hideconsole->SetBounds(8, 130, 113, 21);
  hideconsole->SetCaption(u"Hide console");
  hideconsole->SetTransparent(true);
  hideconsole->SetState(cbsChecked);
  autostart = MakeControl<TkxCheckBox>(Panel3, u"autostart");
  autostart->SetAlign(alBottom);
  autostart->SetHeight(25);
  autostart->SetCaption(u"Auto start on error");
  autostart->SetTransparent(true);

  pm1 = NewObject<TPopupMenu>(this);
  pm1->SetName(u"pm1");
  S1 = MakeMenuItem(u"S1", u"Stop");
  S1->SetOnClick(TNotifyEvent(this, &Tfrm_main::S1Click));
  MakeMenuItem(u"N1", u"-");
  R1 = MakeMenuItem(u"R1", u"Restart");
  R1->SetOnClick(TNotifyEvent(this, &Tfrm_main::R1Click));
  MakeMenuItem(u"N2", u"-");
  MakeMenuItem(u"Showconsole1", u"Show console")->SetEnabled(false);
  MakeMenuItem(u"Hideconsole1", u"Hide console")->SetEnabled(false);

  lv1 = MakeControl<TListView>(kxGroupBox1, u"lv1");
  lv1->SetAlign(alClient);
  lv1->SetViewStyle(vsReport);
  lv1->SetRowSelect(true);
  lv1->SetReadOnly(true);
  lv1->SetHideSelection(false);
  struct column {
    const char16_t* Caption;
    int Width;
  };
  for (column c :
       {column{u"Stream name", 110}, column{u"Streaming source", 150}, column{u"Server", 120},
        column{u"Server key", 80}, column{u"streamtype", 90}, column{u"Stat", 65}, column{u"more", 40}}) {
    TListColumn* added = lv1->GetColumns()->Add();
    added->SetCaption(c.Caption);
    added->SetWidth(c.Width);
  }
  lv1->SetPopupMenu(pm1);
  lv1->SetOnCustomDrawSubItem(TLVCustomDrawSubItemEvent(this, &Tfrm_main::lv1CustomDrawSubItem));

  tmr1 = NewObject<TTimer>(this);
  tmr1->SetName(u"tmr1");
  tmr1->SetInterval(5000);
  tmr1->SetOnTimer(TNotifyEvent(this, &Tfrm_main::tmr1Timer));

  kxPropertiesStore1 = NewObject<TkxPropertiesStore>(this);
  kxPropertiesStore1->SetName(u"kxPropertiesStore1");
  kxPropertiesStore1->SetStorageName(u"collist.ini");

  SetOnCreate(TNotifyEvent(this, &Tfrm_main::FormCreate));
}

Tfrm_main::~Tfrm_main() {
  if (frm_main == this) frm_main = nullptr;
  FreeAndNil(ConsoleWindowList);
}

void Tfrm_main::DoCreate() {
  FCreateHandled = false;
  TForm::DoCreate();
  if (FCreateHandled) return;
  // The property store raised before handing on to the create handler: the stream list is
  // still read, so a later write cannot replace the file with what little was added since.
  try {
    FormCreate(this);
  } catch (...) {
    Application->HandleException(this);
  }
}

void Tfrm_main::FormCreate(TObject*) {
  FCreateHandled = true;
  ListViewLoadFromFile(lv1, kStreamFile);
}

void Tfrm_main::Log(const String& AText, const String& AName) {
  String stamp;
  DateTimeToString(stamp, u"", Now());
  Memo1->GetLines()->Add(stamp + AText + AName);
}

// --- the commands ----------------------------------------------------------------------------------

void Tfrm_main::StartStream(TListItem* AItem) {
  Form1->streamname->SetText(AItem->GetCaption());
  // A type cell naming no source type must not keep the previous stream's type.
  Form1->kxComboBox1->SetItemIndex(-1);
  Form1->kxComboBox1->SetText(StreamField(AItem, 3));
  Form1->serverurl->SetText(StreamField(AItem, 1));
  Form1->keyy->SetText(StreamField(AItem, 2));
  Form1->sourceurl->SetText(StreamField(AItem, 0));
  Form1->kxButton2->Click();
  Log(u"===> Start stream : ", AItem->GetCaption());
  SetStreamState(AItem, StateOn);
}

bool Tfrm_main::TryStartStream(TListItem* AItem, String& AReason) {
  try {
    StartStream(AItem);
    return true;
  } catch (...) {
    AReason = failure_text();
  }
  Log(u"===> Cannot start stream : ", AItem->GetCaption() + u" : " + AReason);
  return false;
}

void Tfrm_main::kxButton1Click(TObject*) {
  // The settings window is gone (the program is ending): there is nothing to start with.
  if (!Form1) return;
  TListItem* item = lv1->GetSelected();
  String reason;
  if (!item)
    Application->MessageBox(u"Select stream before start", u"Error", MB_ICONERROR);
  else if (!TryStartStream(item, reason))
    Application->MessageBox(reason, u"Error", MB_ICONERROR);
  else
    // A stream stopped earlier is "Stopped" in the file: found so at the next run, its running
    // encoder would be left unwatched and started a second time.
    ListViewSaveToFile(lv1, kStreamFile);
}

TListItem* Tfrm_main::StopSelected() {
  TListItem* item = lv1->GetSelected();
  if (!item) return nullptr;
  SetStreamState(item, StateStopped);
  // Afresh: a stream started since the last tick has its console by now.
  CollectConsoleWindows();
  Memo2->GetLines()->Assign(ConsoleWindowList);
  if (HWND console = FindConsoleWindow(item->GetCaption())) CloseConsoleWindow(console);
  return item;
}

void Tfrm_main::S1Click(TObject*) {
  TListItem* item = StopSelected();
  if (!item) return;
  ListViewSaveToFile(lv1, kStreamFile);
  Log(u"===> Stop stream : ", item->GetCaption());
}

void Tfrm_main::R1Click(TObject*) {
  TListItem* item = StopSelected();
  if (!item) return;
  String name = item->GetCaption();
  kxButton1->Click();
  ListViewSaveToFile(lv1, kStreamFile);
  Log(u"===> Restart stream : ", name);
}

void Tfrm_main::kxButton2Click(TObject*) {
  TListItem* item = lv1->GetSelected();
  if (!item) return;
  item->Delete();
  ListViewSaveToFile(lv1, kStreamFile);
}

void Tfrm_main::kxButton4Click(TObject*) {
  if (!Form1) return;
  Form1->kxPageControl1->SetActivePageIndex(0);
  Form1->kxTabSheet2->SetTabVisible(false);
  ShowSettings();
}

void Tfrm_main::kxButton5Click(TObject*) {
  if (!Form1) return;
  Form1->kxPageControl1->SetActivePageIndex(1);
  Form1->kxTabSheet1->SetTabVisible(false);
  ShowSettings();
}

void Tfrm_main::ShowSettings() {
  // A window closed while minimized (by the window manager, or after its own minimize button)
  // would open minimized again: a modal window nobody sees, the list window waiting on it. It opens
  // restored, at the place it had.
  if (Form1->GetWindowState() == wsMinimized) Form1->SetWindowState(wsNormal);
  Form1->ShowModal();
}

// --- the watch -------------------------------------------------------------------------------------

void Tfrm_main::RestartAutomatically(TListItem* AItem) {
  if (!Form1) return;
  Log(u"===> restart stream : ", AItem->GetCaption());
  SetStreamState(AItem, StateRestart);
  // The start goes through the selected row, but the operator's choice is given back afterwards:
  // Delete, Start and Stop must act on the row they chose, not on the one the watch restarted.
  TListItem* chosen = lv1->GetSelected();
  lv1->SetItemIndex(AItem->GetIndex());
  // Nobody asked for this start: a failure is logged, and the watch goes on with the other
  // streams rather than wait for the operator to close a box.
  String reason;
  if (!Form1->GetVisible()) {
    TryStartStream(AItem, reason);
  } else {
    typed_fields typed(Form1);
    TryStartStream(AItem, reason);
    typed.Restore();
  }
  GiveBackSelection(chosen);
}

void Tfrm_main::GiveBackSelection(TListItem* AChosen) {
  TListItems* items = lv1->GetItems();
  for (int i = 0; i < items->GetCount(); ++i)
    if (items->GetItem(i) == AChosen) {
      lv1->SetSelected(AChosen);
      return;
    }
  lv1->SetSelected(nullptr);
}

void Tfrm_main::tmr1Timer(TObject*) {
  // A tick that comes while a box of the last one waits for the operator is left out.
  if (FWatching) return;
  FWatching = true;
  try {
    CollectConsoleWindows();
    Memo2->GetLines()->Assign(ConsoleWindowList);
    std::unordered_set<String> running;
    for (int i = 0; i < ConsoleWindowList->GetCount(); ++i)
      running.insert(EntryTitle(ConsoleWindowList->Get(i)));
    TListItems* items = lv1->GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
      TListItem* item = items->GetItem(i);
      String state = StreamState(item);
      if (state != StateStopped) {
        state = running.count(ConsoleTitleOf(item->GetCaption())) ? StateOn : StateOffline;
        SetStreamState(item, state);
      }
      if (autostart->GetChecked() && state != StateOn && state != StateStopped) RestartAutomatically(item);
    }
  } catch (...) {
    FWatching = false;
    throw;
  }
  FWatching = false;
}

void Tfrm_main::lv1CustomDrawSubItem(TCustomListView* Sender, TListItem* Item, int SubItem, TCustomDrawState,
                                     bool&) {
  if (SubItem != 5) return;
  String state = StreamState(Item);
  TColor color = Sender->GetFont()->GetColor();
  if (state == StateOffline)
    color = clRed;
  else if (state == StateStopped)
    color = clBlack;
  else if (state == StateOn)
    color = clGreen;
  Sender->GetCanvas()->GetFont()->SetColor(color);
}
