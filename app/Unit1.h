/*
 * Declares a form whose editors are both its display and its data: no separate settings record
 * exists, so BuildCommandLine and the handlers read and write the controls themselves. The
 * constructor fills the control pointers through the private builders, which rely on the Make
 * helpers for creation, naming and placing. Callers reach the window through Form1.
 */
#pragma once
// The stream settings window: the stream's fields and the encoder settings, from which its
// hidden Start button builds the encoder command line and launches the encoder.

#include "editors/kxButtons.h"
#include "editors/kxCheckBox.h"
#include "editors/kxComboBox.h"
#include "editors/kxGroupBox.h"
#include "editors/kxSpinEdit.h"
#include "editors/kxTextEdit.h"
#include "foundation/kxPropertiesStore.h"
#include "gauge/OrbSmoothCircularProgress.h"
#include "pagecontrol/kxPC.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "skins/qxSkinsForm.h"

class TForm1 : public TForm {
  KX_CLASS(TForm1, TForm)
  explicit TForm1(TComponent* AOwner);
  ~TForm1() override;

  // The control pointers have no initial value; each is set when its page is built, so a builder
  // must not use a control that a later one creates.
  TkxPageControl* kxPageControl1;
  TkxTabSheet* kxTabSheet1;
  TkxTabSheet* kxTabSheet2;
  TkxPageControl* kxPageControl2;
  TkxTabSheet* kxTabSheet4;
  TkxTabSheet* kxTabSheet5;

  // "Streaming" page.
  TkxComboBox* kxComboBox1;
  TkxTextEdit* streamname;
  TkxTextEdit* serverurl;
  TkxTextEdit* keyy;
  TkxTextEdit* sourceurl;
  TkxButton* kxButton1;
  TkxButton* kxButton2;
  TkxButton* kxButton4;
  // "Video/audio settings".
  TkxComboBox* audioencode;
  TkxComboBox* audiofreq;
  // Hidden, and written by circaudio's handler; the command line takes the audio rate from here.
  TkxComboBox* biterateaudio;
  TOrbSmoothCircularProgress* circaudio;
  TOrbSmoothCircularProgress* volume;
  // Hidden, and written by both handlers of circvideo; the command line takes the video rate from
  // here.
  TkxComboBox* bitratevideo;
  TOrbSmoothCircularProgress* circvideo;
  TkxComboBox* videoformat;
  TkxComboBox* videoresolution;
  TkxSpinEdit* buffersize;
  TkxComboBox* prestvideo;
  // "Logo / watermark".
  TkxCheckBox* logoactive;
  TkxTextEdit* logo;
  TkxButton* kxButton3;
  TkxComboBox* kxComboBox2;
  TkxSpinEdit* logoy;
  TkxSpinEdit* logox;
  TkxCheckBox* activetext;
  TkxTextEdit* textdraww;
  TkxComboBox* colortext;
  TkxComboBox* fontsize;
  // Added to boxposition to place the text, so it may be negative.
  TkxSpinEdit* textpos;
  TkxSpinEdit* boxsize;
  TkxSpinEdit* boxposition;
  TkxComboBox* colorbox;
  TOrbSmoothCircularProgress* opacity;

  TqxSkinController* qxSkinController1;
  TOpenDialog* dlgOpen1;
  // Holds pointers to the editors it keeps, so it is filled after they are made.
  TkxPropertiesStore* kxPropertiesStore1;

  // The encoder's arguments from the editors as they stand; gives the server address its final
  // "/" first. Raises when the server address is empty.
  String BuildCommandLine();

  void kxButton1Click(TObject* Sender);
  void kxButton2Click(TObject* Sender);
  void kxButton3Click(TObject* Sender);
  void kxButton4Click(TObject* Sender);
  void circaudioPositionChanged(TObject* Sender, float Value);
  void circvideoPositionChanged(TObject* Sender, float Value);
  void circvideoGetPositionValue(TObject* Sender, float AValue, String& AValueString);

private:
  // Called by the constructor in this order; the logo page needs the page control that the video
  // and audio page creates.
  void BuildStreamingPage();
  void BuildVideoAudioPage();
  void BuildLogoPage();
  void BuildStore();
  // Defined in the source file, so only code there can use it.
  template <class T> T* MakeControl(TWinControl* AParent, const String& AName, int ALeft, int ATop, int AWidth,
                                    int AHeight);
  TkxTabSheet* MakePage(TkxPageControl* APageControl, const String& AName, const String& ACaption);
  TkxGroupBox* MakeGroup(TWinControl* AParent, const String& ACaption, int ALeft, int ATop, int AWidth, int AHeight);
  void MakeLabel(TWinControl* AParent, const String& ACaption, int ALeft, int ATop);
  TkxComboBox* MakeCombo(TWinControl* AParent, const String& AName, int ALeft, int ATop, int AWidth,
                         std::initializer_list<const char16_t*> AItems, const String& AText);
  TkxSpinEdit* MakeSpin(TWinControl* AParent, const String& AName, int ALeft, int ATop, int AValue);
  // Without its position: that comes once the knob's handlers are in place.
  TOrbSmoothCircularProgress* MakeKnob(TWinControl* AParent, const String& AName, int ALeft, int ATop,
                                       float AMaximum, const String& AFormat);

  // Number the groups and labels to give each a name of its own; they only grow.
  int FGroupCount = 0;
  int FLabelCount = 0;
};

// Null until it is assigned and again once the form it names is destroyed.
extern TForm1* Form1;
