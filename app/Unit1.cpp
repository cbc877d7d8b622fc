/*
 * Builds the stream settings window in code and turns its editors into an ffmpeg command line. The
 * constructor runs the page builders, then ties a chosen set of editors to the properties store;
 * from then on the editors themselves hold the state, and BuildCommandLine reads them afresh on
 * each call. The bit-rate knobs write into hidden combo boxes, and the command line takes the
 * rates from those boxes, not from the knobs. Start launches the encoder with that line, while
 * Save adds the fields as a row to the list window's list and closes this window.
 */
#include "app/Unit1.h"

#include "app/Main.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TForm1) {}

// The constructor does not set this pointer; the destructor clears it when it points to the form
// being destroyed. Code that uses it has to test for null.
TForm1* Form1 = nullptr;

namespace {

// A knob's percentage as the encoder's factor: 50 gives 0.50 in every locale.
String percent_factor(float APercent) {
  // FormatFloat writes the decimal separator of the locale, and a comma would end a filter inside
  // the encoder's filter chain, so it is turned into a point. The volume knob's 150 gives 1.50.
  return StringReplace(FormatFloat(u"0.00", static_cast<double>(APercent) / 100), u",", u".",
                       TReplaceFlags{rfReplaceAll});
}

// The encoder takes whole numbers: a fraction is rounded, halves to even, and a value beyond the
// 64-bit range stops the line with an error that names the field and the value.
String spin_text(const Variant& AValue, const String& ALabel) {
  // The conversion raises when the value does not fit. The catch replaces that error with one that
  // carries the field's label, since the first one cannot tell which editor was meant.
  try {
    return IntToStr(AValue.AsInt64());
  } catch (const Exception&) {
    throw Exception(ALabel + u" : " + AValue.AsString() + u" does not fit the command line");
  }
}
String spin_text(TkxSpinEdit* AEdit, const String& ALabel) { return spin_text(AEdit->GetValue(), ALabel); }

// Two offsets add before the sum is rounded once: 2.5 and -5 give -2, not -3.
Variant spin_sum(const Variant& A, const Variant& B) { return Variant(A.AsDouble() + B.AsDouble()); }

// A file path with a blank in it (as the file picker gives it) would reach the encoder as two
// arguments: it is put in double quotes, the backslashes before the closing one doubled as the
// command line's rules ask. A text with a double quote of its own is taken as the operator wrote it.
String path_argument(const String& AText) {
  // A text without blanks, the empty one included, goes back unchanged.
  if (AText.find_first_of(u" \t") == String::npos || AText.find(u'"') != String::npos) return AText;
  std::size_t last = AText.find_last_not_of(u'\\');
  std::size_t slashes = last == String::npos ? AText.size() : AText.size() - last - 1;
  return u"\"" + AText + String(slashes, u'\\') + u"\"";
}

} // namespace

// Controls are made as the form loader makes them: loading until the form has them all, so a
// knob's stored position is shown at once.
template <class T>
T* TForm1::MakeControl(TWinControl* AParent, const String& AName, int ALeft, int ATop, int AWidth,
                       int AHeight) {
  // The form is passed as the owner whatever AParent is; the parent only decides where the control
  // is shown. The loading state has to be set before the other calls for them to count as loading.
  T* control = NewObject<T>(this);
  control->IncludeState(csLoading);
  control->SetName(AName);
  control->SetBounds(ALeft, ATop, AWidth, AHeight);
  control->SetParent(AParent);
  return control;
}

TkxTabSheet* TForm1::MakePage(TkxPageControl* APageControl, const String& AName, const String& ACaption) {
  auto* sheet = NewObject<TkxTabSheet>(this);
  sheet->SetName(AName);
  sheet->SetCaption(ACaption);
  sheet->SetPageControl(APageControl);
  return sheet;
}

TkxGroupBox* TForm1::MakeGroup(TWinControl* AParent, const String& ACaption, int ALeft, int ATop, int AWidth,
                               int AHeight) {
  // The counter is raised before use, so the names run from kxGroupBox1 in building order and no
  // two groups share one. A group added in the middle shifts the names of those after it.
  auto* group = MakeControl<TkxGroupBox>(AParent, u"kxGroupBox" + IntToStr(++FGroupCount), ALeft, ATop,
                                         AWidth, AHeight);
  group->SetCaption(ACaption);
  return group;
}

void TForm1::MakeLabel(TWinControl* AParent, const String& ACaption, int ALeft, int ATop) {
  // Callers pass the top of the row's editor, and the label is set 4 lower to stand level with its
  // text: row 80 puts the label at 84. The size of 10 by 20 is only a start, because auto-size is
  // on before the caption arrives.
  auto* label = MakeControl<TLabel>(AParent, u"Label" + IntToStr(++FLabelCount), ALeft, ATop + 4, 10, 20);
  label->SetAutoSize(true);
  label->SetCaption(ACaption);
  label->SetTransparent(true);
}

TkxComboBox* TForm1::MakeCombo(TWinControl* AParent, const String& AName, int ALeft, int ATop, int AWidth,
                               std::initializer_list<const char16_t*> AItems, const String& AText) {
  // The items are added before the text is set, so the starting text can be matched with an item
  // already there.
  auto* combo = MakeControl<TkxComboBox>(AParent, AName, ALeft, ATop, AWidth, 32);
  for (const char16_t* item : AItems) combo->GetProperties()->GetItems()->Add(item);
  combo->SetText(AText);
  return combo;
}

TkxSpinEdit* TForm1::MakeSpin(TWinControl* AParent, const String& AName, int ALeft, int ATop, int AValue) {
  auto* spin = MakeControl<TkxSpinEdit>(AParent, AName, ALeft, ATop, 90, 28);
  spin->SetValue(AValue);
  return spin;
}

TOrbSmoothCircularProgress* TForm1::MakeKnob(TWinControl* AParent, const String& AName, int ALeft, int ATop,
                                             float AMaximum, const String& AFormat) {
  // Leaves the position alone: a caller that needs handlers connects them first and sets the
  // position last, so that the first position reaches them too.
  auto* knob = MakeControl<TOrbSmoothCircularProgress>(AParent, AName, ALeft, ATop, 130, 130);
  // The colours the knobs were given when they were placed on the form.
  knob->ApplyDefaultStyle();
  knob->SetAnimationFactor(5);
  knob->SetStep(10);
  knob->SetMaximum(AMaximum);
  // The quoted part of the format is literal text: with 0"kbit/s" a position of 512 is shown as
  // 512kbit/s.
  knob->GetDigits()->SetFormat(AFormat);
  // Sized for a knob of this size: the digits fit the inner disc, the marks' labels the ring.
  knob->GetDigits()->GetFont()->SetSize(13);
  knob->GetDigits()->GetFont()->SetColor(0xD0751C);
  knob->GetProgressCircle()->GetStepFont()->SetSize(5);
  return knob;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"Form1");
  SetCaption(u"Vashtrel streaming box Beta");
  SetPosition(poScreenCenter);
  SetClientWidth(759);
  SetClientHeight(546);
  GetFont()->SetName(u"Century Gothic");
  GetFont()->SetSize(12);

  kxPageControl1 = MakeControl<TkxPageControl>(this, u"kxPageControl1", 0, 0, 759, 546);
  kxPageControl1->SetAlign(alClient);
  kxTabSheet1 = MakePage(kxPageControl1, u"kxTabSheet1", u"Streaming");
  kxTabSheet2 = MakePage(kxPageControl1, u"kxTabSheet2", u"Settings");
  // The order counts: BuildLogoPage puts its sheet on kxPageControl2, which BuildVideoAudioPage
  // creates, and both need kxTabSheet2 to be there already.
  BuildStreamingPage();
  BuildVideoAudioPage();
  BuildLogoPage();
  kxPageControl1->SetActivePageIndex(0);
  kxPageControl2->SetActivePageIndex(0);

  // The library's controls of both windows paint in this skin from start-up.
  qxSkinController1 = NewObject<TqxSkinController>(this);
  qxSkinController1->SetName(u"qxSkinController1");
  qxSkinController1->SetSkinName(u"MirkalonStyle");
  // One dialog serves both "..." buttons, the one for the source and the one for the logo.
  dlgOpen1 = NewObject<TOpenDialog>(this);
  dlgOpen1->SetName(u"dlgOpen1");
  // Comes last because the store is given the editors' pointers, which are set only once the pages
  // are built.
  BuildStore();
}

// The list window's commands look for this window through Form1 and do without it once it is gone.
TForm1::~TForm1() {
  // The test keeps the pointer intact when a different instance than the one it names is
  // destroyed.
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildStreamingPage() {
  TkxGroupBox* group = MakeGroup(kxTabSheet1, u"Server and source", 20, 20, 715, 340);
  MakeLabel(group, u"Source :", 20, 40);
  // The order of the items is part of the program's logic: BuildCommandLine switches on the index,
  // 0 for the live source and 1 for the file. The box starts without a choice, for which
  // BuildCommandLine gives an empty line.
  kxComboBox1 = MakeCombo(group, u"kxComboBox1", 190, 40, 369,
                          {u"From live source (iptv, .ts ...etc)", u"From file"}, u"");
  // With a fixed list the user can pick but not type, so the text is one of the items and the
  // index goes with it.
  kxComboBox1->GetProperties()->SetDropDownListStyle(lsFixedList);
  MakeLabel(group, u"Stream name :", 20, 80);
  streamname = MakeControl<TkxTextEdit>(group, u"streamname", 190, 80, 369, 28);
  MakeLabel(group, u"Server Url :", 20, 120);
  serverurl = MakeControl<TkxTextEdit>(group, u"serverurl", 190, 120, 369, 28);
  MakeLabel(group, u"Streaming KEY :", 20, 160);
  keyy = MakeControl<TkxTextEdit>(group, u"keyy", 190, 160, 369, 28);
  MakeLabel(group, u"Url source", 20, 200);
  sourceurl = MakeControl<TkxTextEdit>(group, u"sourceurl", 190, 200, 333, 28);
  // The source field is shorter than the others to make room for this button: 190 + 333 leaves a
  // gap of 4 before 527, and 527 + 32 ends at 559, as 190 + 369 does.
  kxButton1 = MakeControl<TkxButton>(group, u"kxButton1", 527, 200, 32, 28);
  kxButton1->SetCaption(u"...");
  kxButton1->SetOnClick(TNotifyEvent(this, &TForm1::kxButton1Click));
  kxButton2 = MakeControl<TkxButton>(group, u"kxButton2", 190, 270, 120, 36);
  kxButton2->SetCaption(u"Start");
  // Out of sight, but its handler stays connected, and kxButton2Click is public, so code can start
  // the stream without a click.
  kxButton2->SetVisible(false);
  kxButton2->SetOnClick(TNotifyEvent(this, &TForm1::kxButton2Click));
  kxButton4 = MakeControl<TkxButton>(group, u"kxButton4", 439, 270, 120, 36);
  kxButton4->SetCaption(u"Save");
  kxButton4->SetOnClick(TNotifyEvent(this, &TForm1::kxButton4Click));
}

void TForm1::BuildVideoAudioPage() {
  kxPageControl2 = MakeControl<TkxPageControl>(kxTabSheet2, u"kxPageControl2", 0, 0, 759, 546);
  kxPageControl2->SetAlign(alClient);
  kxPageControl2->GetLookAndFeel()->SetKind(lfStandard);
  kxPageControl2->GetLookAndFeel()->SetNativeStyle(false);
  kxPageControl2->SetStyle(9);
  kxPageControl2->GetTabSlants()->SetKind(skCutCorner);
  kxTabSheet4 = MakePage(kxPageControl2, u"kxTabSheet4", u"Video/audio settings");

  TkxGroupBox* audio = MakeGroup(kxTabSheet4, u"Audio", 10, 10, 360, 430);
  MakeLabel(audio, u"encoder :", 15, 35);
  // BuildCommandLine passes the text of this box and of the other encoder boxes as it stands, not
  // an index, so their items have to be spelled as the encoder expects them.
  audioencode = MakeCombo(audio, u"audioencode", 140, 35, 190, {u"libmp3lame", u"AC3"}, u"libmp3lame");
  MakeLabel(audio, u"frequency :", 15, 75);
  audiofreq = MakeCombo(audio, u"audiofreq", 140, 75, 140, {u"22050", u"44100", u"48000"}, u"44100");
  MakeLabel(audio, u"khz", 290, 75);
  // Has to exist before circaudio gets its handler, because circaudioPositionChanged writes into
  // it without a test. The same holds for bitratevideo and circvideo.
  biterateaudio = MakeCombo(audio, u"biterateaudio", 140, 110, 140,
                            {u"32", u"40", u"48", u"56", u"64", u"72", u"80", u"96", u"112", u"128", u"144",
                             u"160", u"192", u"224", u"256", u"288", u"320"},
                            u"112");
  biterateaudio->SetVisible(false);
  TkxGroupBox* audio_rate = MakeGroup(audio, u"Audio birate", 10, 150, 165, 190);
  TkxGroupBox* volume_group = MakeGroup(audio, u"Volume", 185, 150, 165, 190);

  TkxGroupBox* video = MakeGroup(kxTabSheet4, u"Video", 380, 10, 355, 430);
  // The hidden bit-rate fields follow their knobs, the video one from the start: the handlers
  // are in place before the knobs get their positions.
  bitratevideo = MakeCombo(video, u"bitratevideo", 150, 150, 140,
                           {u"64", u"72", u"80", u"96", u"112", u"128", u"144", u"160", u"192", u"224",
                            u"256", u"288", u"320", u"1200", u"2500"},
                           u"2500");
  bitratevideo->SetVisible(false);
  // The knobs are centred in their groups: (165 - 130) / 2 gives 17 here, and (355 - 130) / 2
  // gives 112 for the video knob.
  circaudio = MakeKnob(audio_rate, u"circaudio", 17, 40, 320, u"0\"kbit/s\"");
  circaudio->SetOnPositionChanged(
      TOrbSmoothCircularProgressPositionChanged(this, &TForm1::circaudioPositionChanged));
  circaudio->SetPosition(112);
  // Needs no handler or hidden box: BuildCommandLine asks this knob for its position directly, and
  // so it does with opacity. The start at 150 is the knob's maximum and reaches the encoder as
  // volume=1.50.
  volume = MakeKnob(volume_group, u"volume", 17, 40, 150, u"0\"%\"");
  volume->SetPosition(150);
  circvideo = MakeKnob(video, u"circvideo", 112, 30, 2500, u"0\"kbit/s\"");
  circvideo->SetOnPositionChanged(
      TOrbSmoothCircularProgressPositionChanged(this, &TForm1::circvideoPositionChanged));
  circvideo->SetOnGetPositionValue(
      TOrbSmoothCircularProgressGetValue(this, &TForm1::circvideoGetPositionValue));
  // The box was made with 2500; the handlers put the knob's 512 in its place, and that is the rate
  // the command line then takes.
  circvideo->SetPosition(512);
  MakeLabel(video, u"Format :", 15, 190);
  videoformat = MakeCombo(video, u"videoformat", 150, 190, 180, {u"flv"}, u"flv");
  MakeLabel(video, u"Resolution :", 15, 230);
  videoresolution = MakeCombo(video, u"videoresolution", 150, 230, 180,
                              {u"1440x900", u"1152x720", u"1080x674", u"960x600", u"864x540", u"820x514",
                               u"720x450", u"640x400", u"576x360", u"520x326", u"480x300"},
                              u"520x326");
  MakeLabel(video, u"Buffer size :", 15, 270);
  // The unit is added by BuildCommandLine: 6000 becomes -bufsize 6000k.
  buffersize = MakeSpin(video, u"buffersize", 150, 270, 6000);
  MakeLabel(video, u"Prest :", 15, 310);
  prestvideo =
      MakeCombo(video, u"prestvideo", 150, 310, 180, {u"ultrafast", u"veryfast", u"medium"}, u"veryfast");
}

void TForm1::BuildLogoPage() {
  kxTabSheet5 = MakePage(kxPageControl2, u"kxTabSheet5", u"Logo / watermark");

  // Independent of activetext: either box alone gives a filter of its own, and both together give
  // one joined graph.
  logoactive = MakeControl<TkxCheckBox>(kxTabSheet5, u"logoactive", 15, 12, 100, 26);
  logoactive->SetCaption(u"Active");
  logoactive->SetTransparent(true);
  MakeLabel(kxTabSheet5, u"watermark or logo", 130, 12);
  logo = MakeControl<TkxTextEdit>(kxTabSheet5, u"logo", 300, 12, 360, 28);
  logo->SetText(u"logo");
  kxButton3 = MakeControl<TkxButton>(kxTabSheet5, u"kxButton3", 664, 12, 32, 28);
  kxButton3->SetCaption(u"...");
  kxButton3->SetOnClick(TNotifyEvent(this, &TForm1::kxButton3Click));

  TkxGroupBox* position = MakeGroup(kxTabSheet5, u"Position", 10, 50, 725, 80);
  MakeLabel(position, u"Float :", 15, 35);
  // BuildCommandLine goes by the index, 0 for Left and 1 for Right, so the order of the items must
  // stay. Right makes logox a distance from the right edge of the picture.
  kxComboBox2 = MakeCombo(position, u"kxComboBox2", 80, 35, 140, {u"Left", u"Right"}, u"Right");
  MakeLabel(position, u"Y", 260, 35);
  logoy = MakeSpin(position, u"logoy", 285, 35, 0);
  MakeLabel(position, u"X", 410, 35);
  logox = MakeSpin(position, u"logox", 435, 35, 0);

  TkxGroupBox* text = MakeGroup(kxTabSheet5, u"Text draw", 10, 140, 725, 310);
  activetext = MakeControl<TkxCheckBox>(text, u"activetext", 15, 35, 100, 26);
  activetext->SetCaption(u"Active");
  activetext->SetTransparent(true);
  MakeLabel(text, u"Text :", 130, 35);
  textdraww = MakeControl<TkxTextEdit>(text, u"textdraww", 200, 35, 500, 28);
  textdraww->SetText(u"textdraww");

  TkxGroupBox* font = MakeGroup(text, u"Font settings", 10, 75, 300, 220);
  MakeLabel(font, u"Color text :", 10, 35);
  colortext =
      MakeCombo(font, u"colortext", 140, 35, 145, {u"white", u"black", u"red", u"green", u"blue"}, u"white");
  MakeLabel(font, u"Font size :", 10, 75);
  fontsize = MakeCombo(
      font, u"fontsize", 140, 75, 145,
      {u"18", u"22", u"26", u"30", u"34", u"38", u"42", u"48", u"56", u"60", u"66", u"70", u"76", u"80"},
      u"38");
  MakeLabel(font, u"Text pos", 10, 115);
  // Both limits 15: equal limits hold nothing, so the value stays -5.
  textpos = MakeControl<TkxSpinEdit>(font, u"textpos", 140, 115, 90, 28);
  textpos->GetProperties()->SetMinValue(15);
  textpos->GetProperties()->SetMaxValue(15);
  // An offset from the box and not a position of its own: BuildCommandLine adds it to boxposition,
  // so the starting 80 and -5 give 75.
  textpos->SetValue(-5);

  TkxGroupBox* box = MakeGroup(text, u"Box Settings", 320, 75, 395, 220);
  MakeLabel(box, u"Box size :", 10, 35);
  boxsize = MakeSpin(box, u"boxsize", 130, 35, 80);
  MakeLabel(box, u"Box position", 10, 75);
  boxposition = MakeSpin(box, u"boxposition", 130, 75, 80);
  MakeLabel(box, u"Box color :", 10, 115);
  colorbox =
      MakeCombo(box, u"colorbox", 130, 115, 110, {u"white", u"black", u"red", u"green", u"blue"}, u"black");
  MakeLabel(box, u"Opacity", 285, 180);
  opacity = MakeKnob(box, u"opacity", 255, 40, 100, u"0\"%\"");
  opacity->SetPosition(50);
}

// The encoder settings and the last server, key and source are kept between runs.
void TForm1::BuildStore() {
  kxPropertiesStore1 = NewObject<TkxPropertiesStore>(this);
  kxPropertiesStore1->SetName(u"kxPropertiesStore1");
  kxPropertiesStore1->SetStorageName(u"config.ini");
  // Pairs a control with the name of the property to keep. The name is plain text that the
  // compiler cannot check, so it must suit the control: Text for edits and combo boxes, Value for
  // spin edits, Position for knobs, Checked for check boxes.
  struct kept {
    TComponent* Component;
    const char16_t* Property;
  };
  // An editor without an entry starts each run with the value its builder gave it, as streamname
  // and kxComboBox1 do. A new setting has to be added here to be kept.
  for (kept k : {kept{activetext, u"Checked"},  kept{audioencode, u"Text"},  kept{audiofreq, u"Text"},
                 kept{biterateaudio, u"Text"},  kept{bitratevideo, u"Text"}, kept{boxposition, u"Value"},
                 kept{boxsize, u"Value"},       kept{buffersize, u"Value"},  kept{circvideo, u"Position"},
                 kept{colorbox, u"Text"},       kept{colortext, u"Text"},    kept{fontsize, u"Text"},
                 kept{keyy, u"Text"},           kept{logo, u"Text"},         kept{logoactive, u"Checked"},
                 kept{logox, u"Value"},         kept{logoy, u"Value"},       kept{opacity, u"Position"},
                 kept{prestvideo, u"Text"},     kept{serverurl, u"Text"},    kept{sourceurl, u"Text"},
                 kept{textdraww, u"Text"},      kept{textpos, u"Value"},     kept{videoformat, u"Text"},
                 kept{videoresolution, u"Text"}}) {
    TkxPropertiesStoreComponent* item = kxPropertiesStore1->GetComponents()->Add();
    item->SetComponent(k.Component);
    item->GetProperties()->Add(k.Property);
  }
}

// Reads the editors into pieces first, then joins them by source type. The logo and text numbers
// are converted whether or not their boxes are ticked, so one that does not fit raises even with
// the overlay off. Without a chosen source type the result is empty.
String TForm1::BuildCommandLine() {
  const String Q = u"\"";
  String server = serverurl->GetText();
  if (server.empty()) throw Exception(u"The server address is empty");
  // The slash goes into the editor, not into the local copy, which is why the live branch reads
  // serverurl again: the key is joined straight to it. The empty test above must come first, since
  // back() needs at least one character.
  if (server.back() != u'/') serverurl->SetText(server + u"/");

  const String x = spin_text(logox, u"Logo X");
  const String y = spin_text(logoy, u"Logo Y");
  const int logo_side = kxComboBox2->GetItemIndex();
  const String logo_file = path_argument(logo->GetText());
  // Used when the logo is the only overlay. With logo.png, X 10 and Y 5, Right gives
  // overlay=main_w-overlay_w-10:5 and Left gives overlay=10:5, each after -i logo.png.
  const String logo_part =
      u" -i " + logo_file +
      (logo_side == 1 ? u" -filter_complex \"overlay=main_w-overlay_w-" : u" -filter_complex \"overlay=") +
      x + u":" + y + Q + u" ";

  const String text_offset = spin_text(spin_sum(boxposition->GetValue(), textpos->GetValue()), u"Text pos");
  // Shared by the plain filter and the joined graph. The box starts at the frame height divided by
  // the golden ratio plus the box position; the text is centred across and follows its own offset.
  // The spelling matters to rewrite_arguments in EncoderAdapter.cpp: it turns t=max into t=fill
  // and recognises the banner by the single quotes and doubled apostrophes that QuotedStr writes.
  const String text_chain =
      u"drawbox=y=(ih/PHI)+" + spin_text(boxposition, u"Box position") + u":color=" + colorbox->GetText() +
      u"@" + percent_factor(opacity->GetPosition()) + u":width=iw:height=" + spin_text(boxsize, u"Box size") +
      u":t=max,  drawtext=fontfile=trado.ttf:text=" + QuotedStr(textdraww->GetText()) + u":fontcolor=" +
      colortext->GetText() + u":fontsize=" + fontsize->GetText() + u":x=(w-tw)/2:y=(h/PHI)+th+" + text_offset;
  // The chain works in yuv444p and goes back to yuv420p at its end, the format the output options
  // ask for as well.
  const String text_filter = u"-vf \"format=yuv444p, " + text_chain + u", format=yuv420p\" ";

  const String source = sourceurl->GetText();
  // Begins with a blank, because the tail is joined directly to the source or the overlay.
  const String audio_filter = u" -af \"volume=" + percent_factor(volume->GetPosition()) + Q;
  String head, tail;
  switch (kxComboBox1->GetItemIndex()) {
  // The live source is read at its own speed through -re and sent on with the settings from the
  // editors. Server and key are joined inside one pair of quotes and so form a single output
  // argument. rewrite_arguments looks for -deinterlace as an argument of its own and replaces it
  // with a yadif filter.
  case 0:
    head = u"-re -i ";
    tail = audio_filter + u" -acodec " + audioencode->GetText() + u" -ar " + audiofreq->GetText() +
           u" -b:a " + biterateaudio->GetText() + u"k -pix_fmt yuv420p -profile:v baseline -b:v " +
           bitratevideo->GetText() + u"k -bufsize " + spin_text(buffersize, u"Buffer size") +
           u"k -vb 400k -maxrate 1500k -deinterlace -vcodec libx264 -preset " + prestvideo->GetText() +
           u" -s " + videoresolution->GetText() + u" -g 30 -r 30 -f " + videoformat->GetText() + u" " + Q +
           serverurl->GetText() + keyy->GetText() + Q;
    break;
  // For a file only the volume comes from the editors in this tail; the other options are fixed,
  // and the output is output.mp4 instead of the server.
  case 1:
    head = u"-i ";
    tail = audio_filter +
           u" -acodec libmp3lame -ar 44100 -b:a 128k -pix_fmt yuv420p -profile:v baseline -bufsize 6000k -vb "
           u"400k -maxrate 1500k -deinterlace -vcodec libx264 -preset veryfast -g 30 -r 30 -f mp4 output.mp4";
    break;
  default:
    return {};
  }

  // The overlays go right after the input's source and nowhere else, so a server address or key
  // that happens to hold the source's text is left alone.
  String overlay;
  const bool text_on = activetext->GetChecked();
  const bool logo_on = logoactive->GetChecked();
  // The joined case needs one graph for both overlays: input 0 is the source and input 1 the logo,
  // their overlay is named [b], and the text chain draws on [b]. The text therefore lies over the
  // logo.
  if (text_on && !logo_on)
    overlay = u" " + text_filter;
  else if (logo_on && !text_on)
    overlay = u" " + logo_part;
  else if (logo_on && text_on)
    overlay = u" -i " + logo_file +
              (logo_side == 0 ? u" -filter_complex \"[0] [1] overlay="
                              : u" -filter_complex \"[0] [1] overlay=main_w-overlay_w-") +
              x + u":" + y + u" [b] ; [b] " + text_chain + Q;
  if (source.empty()) overlay.clear();
  // The head ends in -i, so the source has to follow at once. The overlay brings the logo's own
  // -i, which must come second to be input 1, and the output options have to stand after the last
  // input.
  return head + path_argument(source) + overlay + tail;
}

// An error raised while the line is built leaves before the launch, so no encoder is started then.
void TForm1::kxButton2Click(TObject*) {
  String line = BuildCommandLine();
  // Without the list window there is no check box to ask, and the console is hidden.
  bool hidden = frm_main ? frm_main->hideconsole->GetChecked() : true;
  // The title is the prefix and the stream name; code that looks for the console has to build it
  // in the same way.
  HANDLE process = detail::launch_encoder(u"ffmpeg.exe " + line, ConsoleTitlePrefix + streamname->GetText(),
                                          300, hidden, 100);
  // Nothing waits for the encoder: the consoles are found again by their titles.
  if (process) CloseHandle(process);
}

void TForm1::kxButton4Click(TObject*) {
  if (!frm_main) return;
  // The list file separates fields with "|" and rows with line breaks: a field holding either
  // would come back as other fields or rows.
  struct field {
    const char16_t* Label;
    TkxCustomTextEdit* Editor;
  };
  // The five fields are checked before a row is added, so a refused field leaves the list, the
  // file and this window as they were.
  for (field f :
       {field{u"Source", kxComboBox1}, field{u"Stream name", streamname}, field{u"Server Url", serverurl},
        field{u"Streaming KEY", keyy}, field{u"Url source", sourceurl}})
    if (f.Editor->GetText().find_first_of(u"|\r\n") != String::npos) {
      Application->MessageBox(String(u"The field \"") + f.Label +
                                  u"\" cannot be saved: it holds \"|\" or a line break",
                              u"Error", MB_ICONERROR);
      return;
    }
  TListItem* item = frm_main->lv1->GetItems()->Add();
  // The stream name is the row's caption, and the other values follow as sub-items in a fixed
  // order: source, server, key, source type, state, then "C". Readers of the row depend on that
  // order. The server is stored as typed, since only BuildCommandLine adds the slash.
  item->SetCaption(streamname->GetText());
  for (const String& field : {sourceurl->GetText(), serverurl->GetText(), keyy->GetText(),
                              kxComboBox1->GetText(), String(StateAdded), String(u"C")})
    item->GetSubItems()->Add(field);
  // Comes before Close, so that an error while saving leaves the window open with its fields.
  frm_main->ListViewSaveToFile(frm_main->lv1, u"stream.ipt");
  Close();
}

void TForm1::kxButton1Click(TObject*) {
  // A cancelled dialog leaves the field unchanged. The path is stored without quotes;
  // BuildCommandLine adds them when it holds a blank.
  if (dlgOpen1->Execute()) sourceurl->SetText(dlgOpen1->GetFileName());
}

void TForm1::kxButton3Click(TObject*) {
  if (dlgOpen1->Execute()) logo->SetText(dlgOpen1->GetFileName());
}

void TForm1::circaudioPositionChanged(TObject*, float Value) {
  // The fraction is cut off, not rounded: 112.9 gives 112, which the live command line passes as
  // -b:a 112k.
  biterateaudio->SetText(IntToStr(Trunc(Value)));
}

void TForm1::circvideoPositionChanged(TObject*, float Value) {
  bitratevideo->SetText(IntToStr(Trunc(Value)));
}

void TForm1::circvideoGetPositionValue(TObject*, float AValue, String&) {
  // Uses the knob's request for its display text as one more chance to update the hidden box. The
  // text parameter has no name and is left untouched, so this handler does not change what the
  // knob shows.
  bitratevideo->SetText(IntToStr(Trunc(AValue)));
}
