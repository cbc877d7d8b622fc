/*
 * Decides which forms and controls are skinned, and with which painter, by putting the question to
 * the program's skin controllers. Each controller enters a shared list when constructed and leaves
 * it before destruction; CanSkinForm and CanSkinControl walk that list and let event handlers
 * alter the answer. Changes in a controller or its root look-and-feel run the other way, through
 * Refresh to the engine's attached window controllers. TqxSkinForm keeps a window controller of
 * its own, made and freed with its window. The list exists only between the unit's initialization
 * and finalization.
 */
#include "skins/qxSkinsForm.h"

#include <deque>
#include <vector>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "platform/framework/TypInfo.h"
#include "skins/qxSkinsEngine.h"
#include "skins/qxSkinsFormController.h"
#include "skins/qxSkinsLookAndFeelPainter.h"

KX_CLASS_INFO(TqxSkinController) {
  // Neither this nor UseSkins is saved with the owner: their setters write values shared by the
  // whole program, not fields of one controller.
  C.Property(u"UseImageSet", &TqxSkinController::GetUseImageSet, &TqxSkinController::SetUseImageSet)
      .Default(imsDefault)
      .Stored(false);
  C.Property(u"UseSkins", &TqxSkinController::GetUseSkins, &TqxSkinController::SetUseSkins)
      .Default(true)
      .Stored(false);
  C.Property(u"OnPopupSysMenu", &TqxSkinController::GetOnPopupSysMenu, &TqxSkinController::SetOnPopupSysMenu);
  C.Property(u"OnSkinControl", &TqxSkinController::GetOnSkinControl, &TqxSkinController::SetOnSkinControl);
  C.Property(u"OnSkinForm", &TqxSkinController::GetOnSkinForm, &TqxSkinController::SetOnSkinForm);
}
KX_CLASS_INFO(TqxSkinControllersList) {}
KX_CLASS_INFO(TqxSkinForm) {}

namespace {

// Null outside the unit's lifetime, so code that may run earlier or later tests it first.
TqxSkinControllersList* skin_controllers = nullptr;

bool is_destroying(TqxSkinController* AController) {
  return AController->GetComponentState().Contains(csDestroying);
}

// Events may free controllers, their own among them: a walk asks the controllers listed when it
// began, in its order, while they live and stay, until one answers true.
template <class TAsk> void ask_controllers(bool ANewestFirst, TAsk AAsk) {
  const int count = skin_controllers->GetCount();
  std::vector<TqxSkinController*> controllers;
  // A deque does not move its elements when it grows at the end, as a vector would.
  std::deque<detail::object_watch> alive;
  for (int i = 0; i < count; ++i) {
    // With three controllers the newest-first order is 2, 1, 0. Ones added during the walk are not
    // asked.
    controllers.push_back(skin_controllers->GetController(ANewestFirst ? count - 1 - i : i));
    alive.emplace_back(controllers.back());
  }
  // The watch must be tested first: is_destroying would otherwise read a controller that a handler
  // has just freed.
  for (std::size_t i = 0; i < controllers.size(); ++i)
    if (alive[i].alive() && !is_destroying(controllers[i]) && AAsk(controllers[i])) return;
}

} // namespace

TqxSkinControllersList* qxSkinControllersList() { return skin_controllers; }

// --- the controller --------------------------------------------------------------------------------

TqxSkinController::TqxSkinController(TComponent* AOwner) : TkxLookAndFeelController(AOwner) {
  // A controller constructed before the list exists is never entered, and its events are then not
  // asked.
  if (skin_controllers) skin_controllers->Add(this);
  Refresh();
}

TqxSkinController::~TqxSkinController() { kxNilObjectLinks(this); }

void TqxSkinController::BeforeDestruction() {
  inherited::BeforeDestruction();
  // By now the component is marked as destroying but is still listed. The walks skip it, so the
  // windows settle on an answer without it while the object is still whole.
  Refresh();
  if (skin_controllers) skin_controllers->Remove(this);
}

// What the events answer may hang on anything the owner set up after the skin name: every
// window is asked again once loading is done.
void TqxSkinController::Loaded() {
  inherited::Loaded();
  Refresh();
}

void TqxSkinController::RootChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) {
  inherited::RootChanged(ASender, AChangedValues);
  // The root's skin name and native style are where CanSkinForm starts, so a change there can
  // alter the answer for any form.
  Refresh();
}

void TqxSkinController::RootDestroying(TkxLookAndFeel* ASender) {
  inherited::RootDestroying(ASender);
  Refresh();
}

// The result is dropped: false only means that there is nothing to refresh at this time.
void TqxSkinController::Refresh(TWinControl* AControl) { qxSkinRefreshControllers(AControl); }

// Element drawing reads the image set: the look-and-feels are told only while skins are in use.
void TqxSkinController::SetUseImageSet(TqxSkinImageSet AValue) {
  if (qxSkinImageSet == AValue) return;
  qxSkinImageSet = AValue;
  // With skins off the value is only kept; it takes effect when SetUseSkins turns them on and
  // refreshes.
  if (!kxUseSkins) return;
  // The look-and-feels' refresh asks the forms and controls again: a handler of the questions may
  // free this controller, whose going refreshes the windows itself.
  detail::component_watch self(this);
  if (TkxLookAndFeel* root = GetRootLookAndFeel()) root->Refresh();
  if (self.alive()) Refresh();
}

void TqxSkinController::SetUseSkins(bool AValue) {
  if (kxUseSkins == AValue) return;
  // Written before the refresh, because CanSkinForm reads the flag while the forms are being asked
  // again.
  kxUseSkins = AValue;
  // As with the image set: a handler of the questions may free this controller.
  detail::component_watch self(this);
  if (TkxLookAndFeel* root = GetRootLookAndFeel()) root->Refresh();
  if (self.alive()) Refresh();
}

bool TqxSkinController::GetFormSkin(TCustomForm* AForm, String& ASkinName) {
  // Reports the skin the form's attached controller draws with now, without raising any event.
  // ASkinName is left untouched when the answer is false.
  TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
  TqxSkinWinController* controller = list ? list->GetControllerByControl(AForm) : nullptr;
  TqxSkinLookAndFeelPainter* painter = controller ? controller->GetLookAndFeelPainter() : nullptr;
  if (!painter) return false;
  ASkinName = painter->LookAndFeelName();
  return true;
}

void TqxSkinController::NotifyPopupSysMenu(TCustomForm* AForm, HMENU ASysMenu) {
  if (AForm && FOnPopupSysMenu) FOnPopupSysMenu(this, AForm, ASysMenu);
}

void TqxSkinController::NotifySkinControl(TWinControl* AControl, bool& AUseSkin) {
  // Without a handler AUseSkin keeps the value it came with, so the answer of the controller asked
  // before is carried on.
  if (FOnSkinControl) FOnSkinControl(this, AControl, AUseSkin);
}

void TqxSkinController::NotifySkinForm(TCustomForm* AForm, String& ASkinName, bool& AUseSkin) {
  if (FOnSkinForm) FOnSkinForm(this, AForm, ASkinName, AUseSkin);
}

// --- the controllers list ----------------------------------------------------------------------------

TqxSkinLookAndFeelPainter* TqxSkinControllersList::CanSkinForm(TCustomForm* AForm) {
  if (!AForm || !skin_controllers) return nullptr;
  TkxLookAndFeel* root = GetRootLookAndFeel();
  // Only the starting value: a handler may still turn it to true under native style or with skins
  // switched off.
  bool use_skin = kxUseSkins && !(root && root->GetNativeStyle());
  String skin_name = root ? root->GetSkinName() : String();
  TqxSkinLookAndFeelPainter* painter = nullptr;
  // Name and flag pass from one controller to the next. If the newest sets the flag to false, the
  // next older one starts from false and may set it back. The walk ends at the first that leaves
  // it true with a name that has a skin painter; if none does, or no controller is listed, the
  // result is null.
  ask_controllers(true, [&](TqxSkinController* AController) {
    AController->NotifySkinForm(AForm, skin_name, use_skin);
    return use_skin && GetSkinPainter(skin_name, painter);
  });
  return painter;
}

bool TqxSkinControllersList::CanSkinControl(TWinControl* AControl) {
  if (!AControl) return false;
  // Unlike forms, controls start from true, and with no controllers they are skinned.
  bool use_skin = true;
  if (!skin_controllers) return use_skin;
  ask_controllers(true, [&](TqxSkinController* AController) {
    AController->NotifySkinControl(AControl, use_skin);
    // A false answer is not final: the walk goes on, and an older controller may turn it to true.
    // A true answer stops it at once.
    return use_skin;
  });
  return use_skin;
}

void TqxSkinControllersList::NotifyPopupSysMenu(TCustomForm* AForm, HMENU ASysMenu) {
  if (!skin_controllers) return;
  ask_controllers(false, [&](TqxSkinController* AController) {
    AController->NotifyPopupSysMenu(AForm, ASysMenu);
    // Never true, so every live controller hears of the menu, the oldest first.
    return false;
  });
}

bool TqxSkinControllersList::GetSkinPainter(const String& AName, TqxSkinLookAndFeelPainter*& APainter) {
  // Cleared first, so a failed lookup leaves no painter from an earlier try. A painter that is
  // found but is no skin painter counts as a failure too.
  APainter = nullptr;
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  TkxCustomLookAndFeelPainter* painter = nullptr;
  if (manager && manager->GetPainter(AName, painter))
    APainter = dynamic_cast<TqxSkinLookAndFeelPainter*>(painter);
  return APainter != nullptr;
}

// --- the form with its own controller ----------------------------------------------------------------

void TqxSkinForm::CreateWnd() {
  // Drops a controller left from an earlier window, whose pointer would be overwritten below.
  ReleaseController();
  inherited::CreateWnd();
  // Made after the inherited call, when the form has its window. The engine has not attached one,
  // as the form answers QXSM_ISSKINFORM with 1.
  FController = TqxSkinFormController::CreateEx(this);
  if (TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers()) list->Add(FController);
  FController->RefreshControllerAndUpdate();
  PostMessageW(GetHandle(), QXSM_UPDATEREGION, 0, 0);
}

void TqxSkinForm::DestroyWnd() {
  // Released while the window still exists, before the inherited call destroys it.
  ReleaseController();
  inherited::DestroyWnd();
}

// Needed besides DestroyWnd: once this destructor has run, a virtual call from a base destructor
// no longer reaches this class.
TqxSkinForm::~TqxSkinForm() { ReleaseController(); }

void TqxSkinForm::ReleaseController() {
  TqxSkinFormController* controller = FController;
  if (!controller) return;
  // Cleared before the controller is freed, so messages that arrive meanwhile go to the inherited
  // procedure and a nested call finds nothing to free.
  FController = nullptr;
  TqxSkinSkinnedControlsControllers* list = qxSkinnedControlsControllers();
  // A controller is outside the list if there was none when it was made, or if qxSkinRemoveEngine
  // has taken it out; the form then frees it directly.
  if (list && list->IndexOf(controller) >= 0)
    list->FreeAndRemove(controller);
  else
    controller->Free();
}

void TqxSkinForm::WndProc(TMessage& AMessage) {
  // Answered before the controller is looked at, so the engine gets its answer even while the form
  // has none.
  if (AMessage.Msg == QXSM_ISSKINFORM) {
    AMessage.Result = 1;
    return;
  }
  // Messages sent during creation, before the controller exists, and after its release take the
  // inherited path.
  if (FController && FController->GetHandle())
    FController->WndProc(AMessage);
  else
    inherited::WndProc(AMessage);
}

// --- the unit ----------------------------------------------------------------------------------------

namespace {

void initialize_skinned_forms() {
  // The list comes before the engine, whose window controllers may lead to questions to it;
  // finalization goes in the reverse order.
  if (!skin_controllers) skin_controllers = NewObject<TqxSkinControllersList>();
  qxSkinInstallEngine();
}

void finalize_skinned_forms() {
  qxSkinRemoveEngine();
  FreeAndNil(skin_controllers);
}

} // namespace

const TqxUnit qxSkinsFormUnit = {u"qxSkinsForm", &initialize_skinned_forms, &finalize_skinned_forms};
