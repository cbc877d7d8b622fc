#pragma once
// The standard dialogs: message boxes (MessageBoxW, ShowMessage, MessageDlg) on a form of class
// "TMessageForm" sized to its text, and the file-open dialog (TOpenDialog, GetOpenFileNameW): a
// modal form with a folder box, a list of folders and files with their sizes and dates, a filter
// list and a file-name box. Both are modal forms, so other windows' timers go on ticking.
//
// Nothing here changes the process's current folder.

#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/rtl/Format.h"

// --- message dialogs -------------------------------------------------------------------------------------

KX_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
KX_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
        mbClose);
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// The form of every message box: its class (and window class) name is the one message boxes have.
class TMessageForm : public TForm {
  KX_CLASS(TMessageForm, TForm)
  explicit TMessageForm(TComponent* AOwner);
  // The result of the close box (0: the box cannot be closed without a choice).
  TModalResult GetCancelResult() const { return FCancelResult; }
  void SetCancelResult(TModalResult AValue) { FCancelResult = AValue; }
  const String& GetMessage() const { return FMessage; }
  void SetMessage(const String& AValue) { FMessage = AValue; }

protected:
  void WMClose(TMessage& AMessage);

private:
  TModalResult FCancelResult = mrCancel;
  String FMessage;
};

// A message form not yet shown; the caller frees it.
TMessageForm* CreateMessageDialog(const String& AMessage, TMsgDlgType ADlgType, TMsgDlgButtons AButtons,
                                  TMsgDlgBtn ADefaultButton);
TMessageForm* CreateMessageDialog(const String& AMessage, TMsgDlgType ADlgType, TMsgDlgButtons AButtons);
// Shows the message and answers the modal result of the button chosen.
int MessageDlg(const String& AMessage, TMsgDlgType ADlgType, TMsgDlgButtons AButtons, int AHelpContext = 0);
int MessageDlg(const String& AMessage, TMsgDlgType ADlgType, TMsgDlgButtons AButtons, int AHelpContext,
               TMsgDlgBtn ADefaultButton);
// The message under the application's title with an OK button.
void ShowMessage(const String& AMessage);
void ShowMessageFmt(const String& AMessage, TVarRecs AArgs);

// --- the file-open dialog --------------------------------------------------------------------------------

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;       // pairs of description and patterns, each ended by a 0, the list by two
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;        // 1-based
  LPWSTR lpstrFile;          // the initial name in, the full path out
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;     // the name without its folder, out
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_FORCESHOWHIDDEN = 0x10000000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Runs the dialog; TRUE with the chosen file's full path in lpstrFile, FALSE on Cancel (or an
// error that CommDlgExtendedError then names).
BOOL GetOpenFileNameW(LPOPENFILENAMEW AInfo);
DWORD CommDlgExtendedError();

KX_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
        ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
        ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
        ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden);
using TOpenOptions = TSet<TOpenOption>;

class TCommonDialog : public TComponent {
  KX_CLASS(TCommonDialog, TComponent)
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  virtual bool Execute() = 0;
  bool GetCtl3D() const { return FCtl3D; }
  void SetCtl3D(bool AValue) { FCtl3D = AValue; }
  int GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(int AValue) { FHelpContext = AValue; }
  const TNotifyEvent& GetOnShow() const { return FOnShow; }
  void SetOnShow(const TNotifyEvent& AValue) { FOnShow = AValue; }
  const TNotifyEvent& GetOnClose() const { return FOnClose; }
  void SetOnClose(const TNotifyEvent& AValue) { FOnClose = AValue; }

protected:
  virtual void DoShow() { InvokeEvent(FOnShow, this); }
  virtual void DoClose() { InvokeEvent(FOnClose, this); }

private:
  bool FCtl3D = true;
  int FHelpContext = 0;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnClose;
};

class TOpenDialog : public TCommonDialog {
  KX_CLASS(TOpenDialog, TCommonDialog)
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;

  // True when a file was chosen; FileName is then its full path. Cancel leaves FileName as it was.
  bool Execute() override;
  const String& GetFileName() const { return FFileName; }
  void SetFileName(const String& AValue) { FFileName = AValue; }
  TStrings* GetFiles() const { return FFiles; }
  // "Description|*.ext;*.ext2|Description|*.*"; empty shows every file.
  const String& GetFilter() const { return FFilter; }
  void SetFilter(const String& AValue) { FFilter = AValue; }
  int GetFilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int AValue) { FFilterIndex = AValue; }
  const String& GetInitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& AValue) { FInitialDir = AValue; }
  const String& GetTitle() const { return FTitle; }
  void SetTitle(const String& AValue) { FTitle = AValue; }
  const String& GetDefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const String& AValue) { FDefaultExt = AValue; }
  TOpenOptions GetOptions() const { return FOptions; }
  void SetOptions(TOpenOptions AValue) { FOptions = AValue; }

private:
  String FFileName;
  TStrings* FFiles;
  String FFilter;
  int FFilterIndex = 1;
  String FInitialDir;
  String FTitle;
  String FDefaultExt;
  TOpenOptions FOptions = {ofHideReadOnly, ofEnableSizing};
};

namespace detail {
// The open dialog's form while it is shown (null otherwise): tests reach its controls by name.
TForm* open_dialog_form();
} // namespace detail
