#pragma once
// The stream settings window: the stream's fields and the encoder settings, from which its
// hidden Start button builds the encoder command line and launches the encoder.

#include "editors/kxButtons.h"
#include "editors/kxCheckBox.h"
#include "editors/kxDropDownEdit.h"
#include "editors/kxSpinEdit.h"
#include "editors/kxTextEdit.h"
#include "gauge/OrbSmoothCircularProgress.h"
#include "platform/framework/Forms.h"

class TForm1 : public TForm {
  KX_CLASS(TForm1, TForm)
  explicit TForm1(TComponent* AOwner);

  // "Streaming" page.
  TkxComboBox* kxComboBox1;
  TkxTextEdit* streamname;
  TkxTextEdit* serverurl;
  TkxTextEdit* keyy;
  TkxTextEdit* sourceurl;
  TkxButton* kxButton2;
  // "Video/audio settings".
  TkxComboBox* audioencode;
  TkxComboBox* audiofreq;
  TkxComboBox* biterateaudio;
  TOrbSmoothCircularProgress* circaudio;
  TOrbSmoothCircularProgress* volume;
  TkxComboBox* bitratevideo;
  TOrbSmoothCircularProgress* circvideo;
  TkxComboBox* videoformat;
  TkxComboBox* videoresolution;
  TkxSpinEdit* buffersize;
  TkxComboBox* prestvideo;
  // "Logo / watermark".
  TkxCheckBox* logoactive;
  TkxTextEdit* logo;
  TkxComboBox* kxComboBox2;
  TkxSpinEdit* logoy;
  TkxSpinEdit* logox;
  TkxCheckBox* activetext;
  TkxTextEdit* textdraww;
  TkxComboBox* colortext;
  TkxComboBox* fontsize;
  TkxSpinEdit* textpos;
  TkxSpinEdit* boxsize;
  TkxSpinEdit* boxposition;
  TkxComboBox* colorbox;
  TOrbSmoothCircularProgress* opacity;

  // The encoder's arguments from the editors as they stand; gives the server address its final
  // "/" first. Raises when the server address is empty.
  String BuildCommandLine();

  void kxButton2Click(TObject* Sender);
  void circaudioPositionChanged(TObject* Sender, float Value);
  void circvideoPositionChanged(TObject* Sender, float Value);
  void circvideoGetPositionValue(TObject* Sender, float AValue, String& AValueString);

private:
  template <class T> T* MakeControl(const String& AName, int ALeft, int ATop, int AWidth, int AHeight);
  TkxComboBox* MakeCombo(const String& AName, int ALeft, int ATop, std::initializer_list<const char16_t*> AItems,
                         const String& AText);
  TkxSpinEdit* MakeSpin(const String& AName, int ALeft, int ATop, int AValue);
  // Without its position: that comes once the knob's handlers are in place.
  TOrbSmoothCircularProgress* MakeKnob(const String& AName, int ALeft, int ATop, float AMaximum,
                                       const String& AFormat);
};

extern TForm1* Form1;
