#pragma once
// Actions: commands kept apart from the controls, menu items and buttons that invoke them. An
// action keeps its clients' links; each link copies the action's caption, enabled state, help
// context, hint, image index and visibility into its client while the client still shows the
// action's value (the property is "linked"), and runs the action when the client is clicked.

#include <vector>

#include "platform/framework/Component.h"
#include "platform/framework/ImgList.h"

using TShortCut = WORD;
// The topic of the help file that explains an element.
using THelpContext = int;

class TBasicAction;

class TBasicActionLink : public TObject {
  KX_CLASS(TBasicActionLink, TObject)
  using TCreateArgs = std::tuple<TObject*>;
  // The client is taken by each link class's own constructor.
  explicit TBasicActionLink(TObject* AClient);
  ~TBasicActionLink() override;

  // Runs the action with AComponent as its action component for the length of the call.
  virtual bool Execute(TComponent* AComponent = nullptr);
  virtual bool Update();
  TBasicAction* GetAction() const { return FAction; }
  virtual void SetAction(TBasicAction* AValue);
  virtual bool IsOnExecuteLinked() { return true; }
  virtual void SetOnExecute(const TNotifyEvent&) {}
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

  // Tells the client that the action changed as a whole: OnChange with the action as sender.
  virtual void Change();

protected:
  virtual void AssignClient(TObject*) {}

  TBasicAction* FAction = nullptr;

private:
  friend class TBasicAction;
  TNotifyEvent FOnChange;
};
using TBasicActionLinkClass = TClassOf<TBasicActionLink>;

class TBasicAction : public TComponent {
  KX_CLASS(TBasicAction, TComponent)
  explicit TBasicAction(TComponent* AOwner);
  ~TBasicAction() override;

  // A target-based action says which objects it serves; the base serves none.
  virtual bool HandlesTarget(TObject*) { return false; }
  virtual void ExecuteTarget(TObject*) {}
  virtual void UpdateTarget(TObject*) {}
  // OnExecute / OnUpdate; False when the event is not assigned.
  virtual bool Execute();
  virtual bool Update();
  void RegisterChanges(TBasicActionLink* AValue);
  void UnRegisterChanges(TBasicActionLink* AValue);
  int GetClientCount() const { return static_cast<int>(FClients.size()); }

  // The component that invoked the action, during its execution.
  TComponent* GetActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* AValue);
  const TNotifyEvent& GetOnExecute() const { return FOnExecute; }
  // Passed on to every client link first.
  virtual void SetOnExecute(const TNotifyEvent& AValue);
  const TNotifyEvent& GetOnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(const TNotifyEvent& AValue) { FOnUpdate = AValue; }

protected:
  virtual void Change();
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  std::vector<TBasicActionLink*> FClients;
  TNotifyEvent FOnChange;

private:
  TComponent* FActionComponent = nullptr;
  TNotifyEvent FOnExecute;
  TNotifyEvent FOnUpdate;
};
using TBasicActionClass = TClassOf<TBasicAction>;

class TCustomActionList;

// An action that can belong to an action list, under a category.
class TContainedAction : public TBasicAction {
  KX_CLASS(TContainedAction, TBasicAction)
  explicit TContainedAction(TComponent* AOwner);
  // Leaves its list.
  ~TContainedAction() override;

  // Offered in turn until one handles the action: the list's OnExecute, the application's
  // OnActionExecute, the action's own OnExecute. Update goes the same way with the OnUpdate events.
  bool Execute() override;
  bool Update() override;

  TCustomActionList* GetActionList() const { return FActionList; }
  // Moves the action from its list to AValue's end.
  void SetActionList(TCustomActionList* AValue);
  const String& GetCategory() const { return FCategory; }
  void SetCategory(const String& AValue);
  // The position in the list; -1 without a list. Writing moves the action within its list.
  int GetIndex() const;
  void SetIndex(int AValue);

  // For streaming, an action in a list is the list's child.
  TComponent* GetParentComponent() override;
  bool HasParent() override { return FActionList != nullptr; }
  void SetParentComponent(TComponent* AParent) override;

private:
  friend class TCustomActionList;
  TCustomActionList* FActionList = nullptr;
  String FCategory;
};

using THintEvent = TMethodEvent<String&, bool&>;

class TCustomAction : public TContainedAction {
  KX_CLASS(TCustomAction, TContainedAction)
  explicit TCustomAction(TComponent* AOwner);

  // Updates first; runs only while enabled. With AutoCheck the action checks itself first (an
  // action of a group is not unchecked this way).
  bool Execute() override;
  // OnHint may change the hint and refuse it; True when the hint may show.
  virtual bool DoHint(String& AHintStr);

  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  bool GetAutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool AValue) { FAutoCheck = AValue; }
  bool GetChecked() const { return FChecked; }
  // Checking an action of a group (GroupIndex > 0) unchecks the others of its list's group.
  void SetChecked(bool AValue);
  int GetGroupIndex() const { return FGroupIndex; }
  // Joining a group that has a checked action unchecks this one.
  void SetGroupIndex(int AValue);
  THelpContext GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext AValue);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue);
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  const THintEvent& GetOnHint() const { return FOnHint; }
  void SetOnHint(const THintEvent& AValue) { FOnHint = AValue; }

private:
  template <class T, class L> void SetLinked(T& AField, const T& AValue, L ALinkSetter);

  String FCaption;
  bool FAutoCheck = false;
  bool FChecked = false;
  int FGroupIndex = 0;
  THelpContext FHelpContext = 0;
  bool FEnabled = true;
  String FHint;
  int FImageIndex = -1;
  TShortCut FShortCut = 0;
  bool FVisible = true;
  THintEvent FOnHint;
};

// The published action.
class TAction : public TCustomAction {
  KX_CLASS(TAction, TCustomAction)
  using TCustomAction::TCustomAction;
};

// OnExecute and OnUpdate of an action list (and of the application): set AHandled to keep the
// action's own handling from running.
using TActionEvent = TMethodEvent<TBasicAction*, bool&>;

// A list of the contained actions that a form owns; it runs the actions of its shortcuts.
class TCustomActionList : public TComponent {
  KX_CLASS(TCustomActionList, TComponent)
  explicit TCustomActionList(TComponent* AOwner);
  // Frees its actions.
  ~TCustomActionList() override;

  // OnExecute / OnUpdate with the action; True when the handler handled it.
  bool ExecuteAction(TBasicAction* AAction) override;
  bool UpdateAction(TBasicAction* AAction) override;
  // Runs the first custom action whose ShortCut is AShortCut; True when it ran.
  virtual bool IsShortCut(TShortCut AShortCut);

  int GetActionCount() const { return static_cast<int>(FActions.size()); }
  TContainedAction* GetAction(int AIndex) const { return FActions[AIndex]; }
  int IndexOfAction(const TContainedAction* AAction) const;
  void AddAction(TContainedAction* AAction);
  void RemoveAction(TContainedAction* AAction);
  void MoveAction(int AFrom, int ATo);

  // The images the actions' ImageIndex names; nil again once the list is freed. A change of the
  // list or of its images is a change of the action list (OnChange).
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);

  const TActionEvent& GetOnExecute() const { return FOnExecute; }
  void SetOnExecute(const TActionEvent& AValue) { FOnExecute = AValue; }
  const TActionEvent& GetOnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(const TActionEvent& AValue) { FOnUpdate = AValue; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

  // The actions are streamed as the list's children.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  void SetChildOrder(TComponent* AChild, int AOrder) override;

protected:
  // OnChange: an action joined, left or moved, or the images changed.
  virtual void Change();
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  void ImageListChange(TObject* ASender);

  std::vector<TContainedAction*> FActions;
  TCustomImageList* FImages = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  TActionEvent FOnExecute;
  TActionEvent FOnUpdate;
  TNotifyEvent FOnChange;
};

// The published action list.
class TActionList : public TCustomActionList {
  KX_CLASS(TActionList, TCustomActionList)
  using TCustomActionList::TCustomActionList;
};

// The link of clients that show an action: which properties the client shares with the action,
// and the setters through which the action's changes reach the client (the base ignores them).
class TActionLink : public TBasicActionLink {
  KX_CLASS(TActionLink, TBasicActionLink)
  using TBasicActionLink::TBasicActionLink;

  // True for a custom action; client links also ask whether the client still shows its value.
  virtual bool IsCaptionLinked();
  virtual bool IsCheckedLinked();
  virtual bool IsEnabledLinked();
  virtual bool IsHelpContextLinked();
  virtual bool IsHintLinked();
  virtual bool IsImageIndexLinked();
  virtual bool IsShortCutLinked();
  virtual bool IsVisibleLinked();
  virtual void SetCaption(const String&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetHelpContext(THelpContext) {}
  virtual void SetHint(const String&) {}
  virtual void SetImageIndex(int) {}
  virtual void SetShortCut(TShortCut) {}
  virtual void SetVisible(bool) {}

protected:
  TCustomAction* CustomAction() const;
};
using TActionLinkClass = TClassOf<TActionLink>;
