#include "app/Unit1.h"

#include "app/Main.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TForm1) {}

TForm1* Form1 = nullptr;

namespace {

// A knob's percentage as the encoder's factor: 50 gives 0.50 in every locale.
String percent_factor(float APercent) {
  return StringReplace(FormatFloat(u"0.00", static_cast<double>(APercent) / 100), u",", u".",
                       TReplaceFlags{rfReplaceAll});
}

String spin_text(TkxSpinEdit* AEdit) { return IntToStr(AEdit->GetValue().AsInt64()); }

} // namespace

// Controls are made as the form loader makes them: loading until the form has them all, so a
// knob's stored position is shown at once.
template <class T> T* TForm1::MakeControl(const String& AName, int ALeft, int ATop, int AWidth, int AHeight) {
  T* control = NewObject<T>(this);
  control->IncludeState(csLoading);
  control->SetName(AName);
  control->SetBounds(ALeft, ATop, AWidth, AHeight);
  control->SetParent(this);
  return control;
}

TkxComboBox* TForm1::MakeCombo(const String& AName, int ALeft, int ATop,
                               std::initializer_list<const char16_t*> AItems, const String& AText) {
  auto* combo = MakeControl<TkxComboBox>(AName, ALeft, ATop, 145, 24);
  for (const char16_t* item : AItems) combo->GetProperties()->GetItems()->Add(item);
  combo->SetText(AText);
  return combo;
}

TkxSpinEdit* TForm1::MakeSpin(const String& AName, int ALeft, int ATop, int AValue) {
  auto* spin = MakeControl<TkxSpinEdit>(AName, ALeft, ATop, 89, 24);
  spin->SetValue(AValue);
  return spin;
}

TOrbSmoothCircularProgress* TForm1::MakeKnob(const String& AName, int ALeft, int ATop, float AMaximum,
                                             const String& AFormat) {
  auto* knob = MakeControl<TOrbSmoothCircularProgress>(AName, ALeft, ATop, 121, 121);
  knob->SetAnimationFactor(5);
  knob->SetStep(10);
  knob->SetMaximum(AMaximum);
  knob->GetDigits()->SetFormat(AFormat);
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

  kxComboBox1 = MakeCombo(u"kxComboBox1", 160, 40, {u"From live source (iptv, .ts ...etc)", u"From file"}, u"");
  kxComboBox1->SetWidth(369);
  kxComboBox1->GetProperties()->SetDropDownListStyle(lsFixedList);
  streamname = MakeControl<TkxTextEdit>(u"streamname", 160, 80, 369, 24);
  serverurl = MakeControl<TkxTextEdit>(u"serverurl", 160, 120, 369, 24);
  keyy = MakeControl<TkxTextEdit>(u"keyy", 160, 160, 369, 24);
  sourceurl = MakeControl<TkxTextEdit>(u"sourceurl", 160, 200, 337, 24);
  kxButton2 = MakeControl<TkxButton>(u"kxButton2", 160, 250, 100, 33);
  kxButton2->SetCaption(u"Start");
  kxButton2->SetVisible(false);
  kxButton2->SetOnClick(TNotifyEvent(this, &TForm1::kxButton2Click));

  audioencode = MakeCombo(u"audioencode", 120, 300, {u"libmp3lame", u"AC3"}, u"libmp3lame");
  audiofreq = MakeCombo(u"audiofreq", 120, 330, {u"22050", u"44100", u"48000"}, u"44100");
  biterateaudio = MakeCombo(u"biterateaudio", 120, 360,
                            {u"32", u"40", u"48", u"56", u"64", u"72", u"80", u"96", u"112", u"128", u"144",
                             u"160", u"192", u"224", u"256", u"288", u"320"},
                            u"112");
  biterateaudio->SetVisible(false);
  // The hidden bit-rate fields follow their knobs, the video one from the start: the handlers
  // are in place before the knobs get their positions.
  bitratevideo = MakeCombo(u"bitratevideo", 420, 360,
                           {u"64", u"72", u"80", u"96", u"112", u"128", u"144", u"160", u"192", u"224", u"256",
                            u"288", u"320", u"1200", u"2500"},
                           u"2500");
  bitratevideo->SetVisible(false);
  circaudio = MakeKnob(u"circaudio", 20, 400, 320, u"0\"kbit/s\"");
  circaudio->SetOnPositionChanged(
      TOrbSmoothCircularProgressPositionChanged(this, &TForm1::circaudioPositionChanged));
  circaudio->SetPosition(112);
  circvideo = MakeKnob(u"circvideo", 300, 400, 2500, u"0\"kbit/s\"");
  circvideo->SetOnPositionChanged(
      TOrbSmoothCircularProgressPositionChanged(this, &TForm1::circvideoPositionChanged));
  circvideo->SetOnGetPositionValue(TOrbSmoothCircularProgressGetValue(this, &TForm1::circvideoGetPositionValue));
  circvideo->SetPosition(512);
  volume = MakeKnob(u"volume", 160, 400, 150, u"0\"%\"");
  volume->SetPosition(150);
  videoformat = MakeCombo(u"videoformat", 420, 300, {u"flv"}, u"flv");
  videoresolution = MakeCombo(u"videoresolution", 420, 330,
                              {u"1440x900", u"1152x720", u"1080x674", u"960x600", u"864x540", u"820x514",
                               u"720x450", u"640x400", u"576x360", u"520x326", u"480x300"},
                              u"520x326");
  buffersize = MakeSpin(u"buffersize", 600, 300, 6000);
  prestvideo = MakeCombo(u"prestvideo", 600, 330, {u"ultrafast", u"veryfast", u"medium"}, u"veryfast");

  logoactive = MakeControl<TkxCheckBox>(u"logoactive", 20, 40, 97, 21);
  logoactive->SetCaption(u"Active");
  logo = MakeControl<TkxTextEdit>(u"logo", 20, 70, 300, 24);
  logo->SetText(u"logo");
  kxComboBox2 = MakeCombo(u"kxComboBox2", 20, 100, {u"Left", u"Right"}, u"Right");
  logoy = MakeSpin(u"logoy", 180, 100, 0);
  logox = MakeSpin(u"logox", 280, 100, 0);
  activetext = MakeControl<TkxCheckBox>(u"activetext", 380, 40, 97, 21);
  activetext->SetCaption(u"Active");
  textdraww = MakeControl<TkxTextEdit>(u"textdraww", 380, 70, 300, 24);
  textdraww->SetText(u"textdraww");
  colortext = MakeCombo(u"colortext", 380, 100, {u"white", u"black", u"red", u"green", u"blue"}, u"white");
  fontsize = MakeCombo(u"fontsize", 380, 130,
                       {u"18", u"22", u"26", u"30", u"34", u"38", u"42", u"48", u"56", u"60", u"66", u"70",
                        u"76", u"80"},
                       u"38");
  // Both limits 15: equal limits hold nothing, so the value stays -5.
  textpos = MakeControl<TkxSpinEdit>(u"textpos", 380, 160, 89, 24);
  textpos->GetProperties()->SetMinValue(15);
  textpos->GetProperties()->SetMaxValue(15);
  textpos->SetValue(-5);
  boxsize = MakeSpin(u"boxsize", 560, 100, 80);
  boxposition = MakeSpin(u"boxposition", 560, 130, 80);
  colorbox = MakeCombo(u"colorbox", 560, 160, {u"white", u"black", u"red", u"green", u"blue"}, u"black");
  opacity = MakeKnob(u"opacity", 560, 200, 100, u"0\"%\"");
  opacity->SetPosition(50);
}

String TForm1::BuildCommandLine() {
  const String Q = u"\"";
  String server = serverurl->GetText();
  if (server.empty()) throw Exception(u"The server address is empty");
  if (server.back() != u'/') serverurl->SetText(server + u"/");

  const String x = spin_text(logox);
  const String y = spin_text(logoy);
  const int logo_side = kxComboBox2->GetItemIndex();
  const String logo_part = u" -i " + logo->GetText() +
                           (logo_side == 1 ? u" -filter_complex \"overlay=main_w-overlay_w-"
                                           : u" -filter_complex \"overlay=") +
                           x + u":" + y + Q + u" ";

  const String text_offset =
      IntToStr(boxposition->GetValue().AsInt64() + textpos->GetValue().AsInt64());
  const String text_chain = u"drawbox=y=(ih/PHI)+" + spin_text(boxposition) + u":color=" + colorbox->GetText() +
                            u"@" + percent_factor(opacity->GetPosition()) + u":width=iw:height=" +
                            spin_text(boxsize) + u":t=max,  drawtext=fontfile=trado.ttf:text=" +
                            QuotedStr(textdraww->GetText()) + u":fontcolor=" + colortext->GetText() +
                            u":fontsize=" + fontsize->GetText() + u":x=(w-tw)/2:y=(h/PHI)+th+" + text_offset;
  const String text_filter = u"-vf \"format=yuv444p, " + text_chain + u", format=yuv420p\" ";

  const String source = sourceurl->GetText();
  const String audio_filter = u" -af \"volume=" + percent_factor(volume->GetPosition()) + Q;
  String head, tail;
  switch (kxComboBox1->GetItemIndex()) {
  case 0:
    head = u"-re -i ";
    tail = audio_filter + u" -acodec " + audioencode->GetText() + u" -ar " + audiofreq->GetText() + u" -b:a " +
           biterateaudio->GetText() + u"k -pix_fmt yuv420p -profile:v baseline -b:v " + bitratevideo->GetText() +
           u"k -bufsize " + spin_text(buffersize) +
           u"k -vb 400k -maxrate 1500k -deinterlace -vcodec libx264 -preset " + prestvideo->GetText() + u" -s " +
           videoresolution->GetText() + u" -g 30 -r 30 -f " + videoformat->GetText() + u" " + Q +
           serverurl->GetText() + keyy->GetText() + Q;
    break;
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
  if (text_on && !logo_on)
    overlay = u" " + text_filter;
  else if (logo_on && !text_on)
    overlay = u" " + logo_part;
  else if (logo_on && text_on)
    overlay = u" -i " + logo->GetText() +
              (logo_side == 0 ? u" -filter_complex \"[0] [1] overlay="
                              : u" -filter_complex \"[0] [1] overlay=main_w-overlay_w-") +
              x + u":" + y + u" [b] ; [b] " + text_chain + Q;
  if (source.empty()) overlay.clear();
  return head + source + overlay + tail;
}

void TForm1::kxButton2Click(TObject*) {
  String line = BuildCommandLine();
  bool hidden = frm_main ? frm_main->hideconsole->GetChecked() : true;
  HANDLE process = detail::launch_encoder(u"ffmpeg.exe " + line, ConsoleTitlePrefix + streamname->GetText(), 300,
                                          hidden, 100);
  // Nothing waits for the encoder: the consoles are found again by their titles.
  if (process) CloseHandle(process);
}

void TForm1::circaudioPositionChanged(TObject*, float Value) { biterateaudio->SetText(IntToStr(Trunc(Value))); }

void TForm1::circvideoPositionChanged(TObject*, float Value) { bitratevideo->SetText(IntToStr(Trunc(Value))); }

void TForm1::circvideoGetPositionValue(TObject*, float AValue, String&) {
  bitratevideo->SetText(IntToStr(Trunc(AValue)));
}
