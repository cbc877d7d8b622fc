/*
 * Supplies the default key-tip and navigation behaviour that descendants override.
 * CollectKeyTipData walks down to the selectable children, each appends its data through
 * AddKeyTipData, and qxBarMakeKeyTipsUnique then numbers the list as a whole. Arrow keys pick from
 * candidates gathered from the root by rectangle tests, while Tab walks by child index, climbing
 * and descending. The selection is read from and written to the shared navigation controller. The
 * windows of the tips come from a manager sought up the chain of key-tip parents.
 */
#include "bars/qxBarAccessibilityHelper.h"

#include "bars/qxBarNavigationController.h"
#include "bars/qxBarRoutines.h"
#include "foundation/qxExceptions.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"

KX_CLASS_INFO(TqxBarKeyTipData) {}
KX_CLASS_INFO(TqxBarAccessibilityHelper) {}

// --- key-tip data ------------------------------------------------------------------------------

String TqxBarKeyTipData::NormalizedKeyTip() const { return AnsiUpperCase(FKeyTipInfo.KeyTip); }

void TqxBarKeyTipData::ShowKeyTipWindow(IqxBarKeyTipWindowsManager* AManager) {
  // A tip has at most one window: while one is up a second call does nothing, and so does a call
  // without a manager.
  if (FKeyTipWindow != nullptr || AManager == nullptr) return;
  FKeyTipWindow = AManager->ShowKeyTipWindow(NormalizedKeyTip(), FKeyTipInfo.BasePoint, FKeyTipInfo.HorzAlign,
                                             FKeyTipInfo.VertAlign, FKeyTipInfo.Enabled);
}

void TqxBarKeyTipData::HideKeyTipWindow(IqxBarKeyTipWindowsManager* AManager) {
  if (FKeyTipWindow == nullptr || AManager == nullptr) return;
  AManager->RemoveKeyTipWindow(FKeyTipWindow);
  FKeyTipWindow = nullptr;
}

namespace {

void number_key_tips(TqxBarKeyTipDataList& AList, const std::vector<std::size_t>& AGroup) {
  // All numbers get the width of the largest, so none begins another: for ten tips digits is 2 and
  // the first number is 01. Unpadded, A1 would be the beginning of A10.
  const int digits = static_cast<int>(IntToStr(static_cast<int>(AGroup.size())).size());
  for (std::size_t k = 0; k < AGroup.size(); ++k) {
    String number = IntToStr(static_cast<int>(k + 1));
    while (static_cast<int>(number.size()) < digits) number = u"0" + number;
    TqxBarKeyTipData* data = AList[AGroup[k]].get();
    data->SetKeyTip(data->GetKeyTip() + number);
  }
}

bool resolve_key_tip_collision(TqxBarKeyTipDataList& AList, std::size_t AIndex) {
  const String tip = AList[AIndex]->GetKeyTip();
  std::vector<std::size_t> group;
  for (std::size_t i = 0; i < AList.size(); ++i)
    if (AList[i]->GetKeyTip() == tip) group.push_back(i);
  if (group.size() >= 2) {
    number_key_tips(AList, group);
    return true;
  }
  // A tip that is unique but begins a longer one is numbered too, as a group of one: F beside FX
  // becomes F1. An empty tip begins every longer one, so beside F it becomes 1.
  for (std::size_t i = 0; i < AList.size(); ++i)
    if (i != AIndex && AList[i]->GetKeyTip().size() > tip.size() && AList[i]->GetKeyTip().starts_with(tip)) {
      number_key_tips(AList, group);
      return true;
    }
  return false;
}

} // namespace

void qxBarMakeKeyTipsUnique(TqxBarKeyTipDataList& AList) {
  // Every change lengthens a tip, so the passes come to an end.
  for (bool changed = true; changed;) {
    // A new number can clash with a tip already there: F, F, F1 goes through F1, F2, F1 to F11,
    // F2, F12. Only a pass without a change shows that the list has settled.
    changed = false;
    for (std::size_t i = 0; i < AList.size(); ++i)
      if (resolve_key_tip_collision(AList, i)) changed = true;
  }
}

// --- the helper --------------------------------------------------------------------------------

TqxBarAccessibilityHelper* TqxBarAccessibilityHelper::AsBarHelper(TkxAccessibilityHelper* AHelper) {
  return dynamic_cast<TqxBarAccessibilityHelper*>(AHelper);
}

void TqxBarAccessibilityHelper::ForgetOwnerObject() {
  TkxAccessibilityHelper::ForgetOwnerObject();
  if (TqxBarNavigationController* controller = qxBarNavigationControllerIfAny())
    controller->UnassignObject(this);
}

bool TqxBarAccessibilityHelper::QueryKeyTipWindowsManager(IqxBarKeyTipWindowsManager*& AManager) {
  // Cleared before the climb, so the caller gets nil along with false when the key-tip parents end
  // without a manager.
  AManager = nullptr;
  TqxBarAccessibilityHelper* parent = GetKeyTipParent();
  return parent != nullptr && parent->QueryKeyTipWindowsManager(AManager);
}

TqxBarManager* TqxBarAccessibilityHelper::GetBarManager() { throw EqxException(u""); }

IqxBarAccessibilityHelper* TqxBarAccessibilityHelper::GetDefaultNavigationObject() {
  throw EqxException(u"");
}

IqxBarAccessibilityHelper*
TqxBarAccessibilityHelper::GetNextNavigationObject(TkxAccessibilityNavigationDirection ADirection) {
  std::vector<TqxBarAccessibilityHelper*> candidates;
  // The search covers the whole tree except this object and its subtree. Candidates are filtered
  // against this object's bounds, but the nearest is sought from the controller's selected object,
  // or from this one when nothing is selected.
  CollectNavigationCandidates(this, qxBarHelperObject(GetTreeRoot()), candidates, true, ADirection,
                              ScreenBounds());
  TqxBarAccessibilityHelper* selected =
      qxBarHelperObject(qxBarNavigationControllerInstance()->GetSelectedObject());
  return qxBarFindNearestInDirection(selected != nullptr ? selected : this, candidates, ADirection, true);
}

IqxBarAccessibilityHelper* TqxBarAccessibilityHelper::GetTreeRoot() {
  // Parent() answers nil for a parent that is not a bar helper, so the climb ends at the top of
  // the unbroken chain of bar helpers.
  TqxBarAccessibilityHelper* root = this;
  while (TqxBarAccessibilityHelper* parent = root->Parent()) root = parent;
  return root;
}

bool TqxBarAccessibilityHelper::HasNavigationFocus() {
  return qxBarHelperObject(qxBarNavigationControllerInstance()->GetSelectedObject()) == this;
}

IqxBarAccessibilityHelper* TqxBarAccessibilityHelper::GetTabNextObject(TShiftState AShift) {
  TqxBarAccessibilityHelper* parent = Parent();
  return parent != nullptr ? parent->TabNextChild(parent->TabChildIndex(this), AShift) : nullptr;
}

void TqxBarAccessibilityHelper::SelectForNavigation(bool) {
  qxBarNavigationControllerInstance()->AssignSelection(this, Parent());
}

void TqxBarAccessibilityHelper::UnselectForNavigation(IqxBarAccessibilityHelper*) {
  qxBarNavigationControllerInstance()->AssignSelection(nullptr, nullptr);
}

TqxBarAccessibilityHelper* TqxBarAccessibilityHelper::GetFirstSelectableObject() {
  if (!GetVisible()) return nullptr;
  if (GetSelectable()) return this;
  for (int i = 0; i < GetChildCount(); ++i)
    if (TqxBarAccessibilityHelper* child = ChildAt(i))
      if (TqxBarAccessibilityHelper* found = child->GetFirstSelectableObject()) return found;
  return nullptr;
}

TqxBarAccessibilityHelper*
TqxBarAccessibilityHelper::GetDefaultSelectableObject(TkxAccessibilityNavigationDirection) {
  return GetFirstSelectableObject();
}

// --- key tips ------------------------------------------------------------------------------------

String TqxBarAccessibilityHelper::GetKeyTipText() {
  String text = GetConfiguredKeyTip();
  if (text.empty()) text = GetFallbackKeyTip();
  // The cut comes before the numbering, so a final tip can be longer: two objects configured as
  // ABCD both give ABC and end as ABC1 and ABC2.
  if (text.size() > 3) text.resize(3);
  return text;
}

TqxBarKeyTipData* TqxBarAccessibilityHelper::CreateKeyTipData() {
  TqxBarKeyTipInfo info;
  FillKeyTipInfo(info);
  return new TqxBarKeyTipData(info);
}

void TqxBarAccessibilityHelper::FillKeyTipInfo(TqxBarKeyTipInfo& AInfo) {
  // Starts from the defaults; the base point, the alignments and Enabled keep them unless an
  // override fills them in.
  AInfo = TqxBarKeyTipInfo();
  AInfo.KeyTip = GetKeyTipText();
  AInfo.Visible = GetVisible();
  // The tips outlive a pass of the tree: each keeps its helper, which does nothing once its owner
  // is gone.
  TInterfaceRef<IqxBarAccessibilityHelper> self(this);
  AInfo.OnExecute = TNotifyEvent([self](TObject* ASender) {
    TqxBarAccessibilityHelper* helper = qxBarHelperObject(self.Get());
    if (helper->IsOwnerObjectLive()) helper->ExecuteKeyTip(ASender);
  });
}

void TqxBarAccessibilityHelper::AddKeyTipData(TqxBarKeyTipDataList& AList) {
  AList.emplace_back(CreateKeyTipData());
}

void TqxBarAccessibilityHelper::CollectKeyTipData(TqxBarKeyTipDataList& AList) {
  if (!GetVisible()) return;
  for (int i = 0; i < GetChildCount(); ++i) {
    TqxBarAccessibilityHelper* child = ChildAt(i);
    if (child == nullptr) continue;
    // A selectable child answers for its whole subtree: the walk goes no deeper there unless its
    // AddKeyTipData does. Other children are only passed through.
    if (child->GetSelectable())
      child->AddKeyTipData(AList);
    else
      child->CollectKeyTipData(AList);
  }
}

void TqxBarAccessibilityHelper::BuildUniqueKeyTips(TqxBarKeyTipDataList& AList) {
  CollectKeyTipData(AList);
  qxBarMakeKeyTipsUnique(AList);
}

void TqxBarAccessibilityHelper::EscapeKeyTips() {
  TqxBarNavigationController* controller = qxBarNavigationControllerInstance();
  if (TqxBarAccessibilityHelper* container = qxBarParentKeyTipContainer(this)) {
    controller->SetKeyTipsShowingState(container, String());
    controller->ChangeSelectedObject(true, this, nullptr);
  } else
    controller->StopKeyboardHandling();
}

// --- navigation ----------------------------------------------------------------------------------

bool TqxBarAccessibilityHelper::IsNavigationCandidate(TqxBarAccessibilityHelper* ACandidate, bool AOnlyNear,
                                                      TkxAccessibilityNavigationDirection ADirection,
                                                      const TRect& B) {
  if (!ACandidate->GetSelectable()) return false;
  const TRect C = ACandidate->ScreenBounds();
  if (AOnlyNear) {
    // Near means sharing a strip with B: for left and right the vertical ranges must overlap,
    // otherwise the horizontal ones. Touching edges do not count: with B from 0 to 20, a candidate
    // from 20 to 40 is out.
    const bool horizontal = ADirection == andLeft || ADirection == andRight;
    const bool overlaps =
        horizontal ? B.Top < C.Bottom && C.Top < B.Bottom : B.Left < C.Right && C.Left < B.Right;
    if (!overlaps) return false;
  }
  switch (ADirection) {
  case andUp:
    return B.Top >= C.Bottom;
  case andDown:
    return C.Top >= B.Bottom;
  // Both sides pass here; only a candidate with exactly B's left and right edges is refused. With
  // B from 10 to 50, one from 60 to 90 is kept even for andLeft, and the choice falls to the
  // nearest-object search.
  case andLeft:
  case andRight:
    return !(C.Left == B.Left && C.Right == B.Right);
  default:
    return true;
  }
}

void TqxBarAccessibilityHelper::CollectNavigationCandidates(TqxBarAccessibilityHelper* ASelected,
                                                            TqxBarAccessibilityHelper* AParent,
                                                            std::vector<TqxBarAccessibilityHelper*>& AList,
                                                            bool AOnlyNear,
                                                            TkxAccessibilityNavigationDirection ADirection,
                                                            const TRect& ABounds) {
  if (AParent == nullptr) return;
  for (int i = 0; i < AParent->GetChildCount(); ++i) {
    TqxBarAccessibilityHelper* child = AParent->ChildAt(i);
    if (child == nullptr || child == ASelected || !child->GetVisible()) continue;
    if (IsNavigationCandidate(child, AOnlyNear, ADirection, ABounds)) AList.push_back(child);
    // The subtree is searched whatever the test said of the child: a refused container can still
    // hold a candidate, and an accepted one is listed beside its own descendants.
    CollectNavigationCandidates(ASelected, child, AList, AOnlyNear, ADirection, ABounds);
  }
}

TqxBarAccessibilityHelper* TqxBarAccessibilityHelper::FindEdgeSelectable(bool AForward) {
  const int count = GetChildCount();
  for (int k = 0; k < count; ++k) {
    // A child is tested before its descendants in both directions; only the order of siblings is
    // reversed. ChildAt is used, not the overridable TabChildAt, so a changed tab order has no
    // effect inside this search.
    TqxBarAccessibilityHelper* child = ChildAt(AForward ? k : count - 1 - k);
    if (child == nullptr) continue;
    if (child->GetSelectable()) return child;
    if (TqxBarAccessibilityHelper* found = child->FindEdgeSelectable(AForward)) return found;
  }
  return nullptr;
}

TqxBarAccessibilityHelper* TqxBarAccessibilityHelper::FindTabNeighbour(int AIndex, bool AForward) {
  TqxBarAccessibilityHelper* helper = this;
  int index = AIndex;
  for (;;) {
    // The step comes before the test, so the walk moves off the child it starts from.
    index += AForward ? 1 : -1;
    if (index >= 0 && index < helper->TabChildCount()) {
      TqxBarAccessibilityHelper* child = helper->TabChildAt(index);
      if (child == nullptr) continue;
      if (child->GetSelectable()) return child;
      if (TqxBarAccessibilityHelper* found = child->FindEdgeSelectable(AForward)) return found;
      continue;
    }
    TqxBarAccessibilityHelper* parent = helper->Parent();
    // At the root the walk wraps round; a tree without a selectable object ends it.
    if (parent == nullptr) return helper->FindEdgeSelectable(AForward);
    // The container just left becomes the new starting point, and the next step goes to its
    // neighbour. Going forward from child 2 of three, index 3 is out of range; if the container is
    // child 0 of its parent, child 1 there comes next.
    index = parent->TabChildIndex(helper);
    helper = parent;
  }
}
