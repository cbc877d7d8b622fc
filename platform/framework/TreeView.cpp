/*
 * Keeps a tree of text nodes and draws it as one row per node, indented by depth. FRoots and each
 * node's FChildren give the shape, while FAll lists the same nodes for counting and freeing, so
 * inserting and deleting must update both. Rows are not stored: painting, hit testing and text
 * rectangles each collect the nodes depth first again, which keeps them in agreement. Changes to
 * nodes go through Changed, which repaints the view unless an update is open, and the view clears
 * its selection through NodeFreed before a selected node is deleted.
 */
#include "platform/framework/TreeView.h"

#include <algorithm>

#include "platform/gdi/wingdi_text.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TTreeNode) {}
KX_CLASS_INFO(TTreeNodes) {}
KX_CLASS_INFO(TCustomTreeView) { C.Message(CM_FONTCHANGED, &TCustomTreeView::CMFontChanged); }
KX_CLASS_INFO(TTreeView) {
  C.Property(u"Align", &TTreeView::GetAlign, &TTreeView::SetAlign).Default(alNone);
  C.Property(u"Indent", &TTreeView::GetIndent, &TTreeView::SetIndent).Default(19);
  C.Property(u"OnChange", &TTreeView::GetOnChange, &TTreeView::SetOnChange);
}

// --- nodes ------------------------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}

// Frees neither the children nor the entry in the parent's list; TTreeNodes does both.
TTreeNode::~TTreeNode() = default;

TPersistent* TTreeNode::GetOwner() { return FOwner; }

void TTreeNode::SetText(const String& AValue) {
  if (FText == AValue) return;
  FText = AValue;
  FOwner->Changed();
}

int TTreeNode::GetLevel() const {
  int level = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++level;
  return level;
}

int TTreeNode::GetIndex() const {
  const auto& siblings = FOwner->SiblingsOf(FParent);
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Builds the complete depth-first list on every call, so the cost grows with the size of the tree.
int TTreeNode::GetAbsoluteIndex() const {
  std::vector<TTreeNode*> all;
  FOwner->CollectDepthFirst(FOwner->FRoots, all);
  return static_cast<int>(std::find(all.begin(), all.end(), this) - all.begin());
}

bool TTreeNode::GetSelected() const { return FOwner->FOwner && FOwner->FOwner->GetSelected() == this; }

// Passing false clears the selection only if this node holds it; another node's selection is left
// alone.
void TTreeNode::SetSelected(bool AValue) {
  if (!FOwner->FOwner) return;
  if (AValue)
    FOwner->FOwner->SetSelected(this);
  else if (GetSelected())
    FOwner->FOwner->SetSelected(nullptr);
}

// --- the node list ----------------------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner) {}

TTreeNodes::~TTreeNodes() {
  // Never lowered again, so Changed cannot reach the tree view while the list is going away.
  ++FUpdateCount;
  for (TTreeNode* node : FAll) delete node;
}

TPersistent* TTreeNodes::GetOwner() { return FOwner; }

TTreeNode* TTreeNodes::InsertNode(TTreeNode* AParent, size_t APosition, const String& S) {
  auto* node = new TTreeNode(this);
  node->FParent = AParent;
  node->FText = S;
  auto& siblings = SiblingsOf(AParent);
  // A position past the end is cut back to the end, so the node is appended.
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(APosition, siblings.size())), node);
  // FAll is in order of creation, not tree order, which is why GetItem collects the nodes instead
  // of indexing it.
  FAll.push_back(node);
  Changed();
  return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* ASibling, const String& S) {
  TTreeNode* parent = ASibling ? ASibling->FParent : nullptr;
  return InsertNode(parent, SiblingsOf(parent).size(), S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* AParent, const String& S) {
  return InsertNode(AParent, SiblingsOf(AParent).size(), S);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* AParent, const String& S) { return InsertNode(AParent, 0, S); }

// ANode must belong to this list, since the searches below expect to find it. Null is ignored.
void TTreeNodes::Delete(TTreeNode* ANode) {
  if (!ANode) return;
  // The whole branch is gathered before anything is freed, because the child lists disappear with
  // their nodes.
  std::vector<TTreeNode*> doomed{ANode};
  CollectDepthFirst(ANode->FChildren, doomed);
  auto& siblings = SiblingsOf(ANode->FParent);
  siblings.erase(std::find(siblings.begin(), siblings.end(), ANode));
  for (TTreeNode* node : doomed) {
    // Drops the selection if it is on this node. OnChange is not fired for that.
    if (FOwner) FOwner->NodeFreed(node);
    FAll.erase(std::find(FAll.begin(), FAll.end(), node));
    delete node;
  }
  Changed();
}

void TTreeNodes::Clear() {
  if (FAll.empty()) return;
  // Only the selected node matters to the view, so one call replaces one per node.
  if (FOwner) FOwner->NodeFreed(FOwner->FSelected);
  for (TTreeNode* node : FAll) delete node;
  FAll.clear();
  FRoots.clear();
  Changed();
}

// Puts a node before its children: roots A (with child B) and C give A, B, C. AOut is appended to,
// not cleared, which Delete uses to keep its own node in front.
void TTreeNodes::CollectDepthFirst(const std::vector<TTreeNode*>& ALevel, std::vector<TTreeNode*>& AOut) const {
  for (TTreeNode* node : ALevel) {
    AOut.push_back(node);
    CollectDepthFirst(node->FChildren, AOut);
  }
}

TTreeNode* TTreeNodes::GetItem(int AIndex) const {
  std::vector<TTreeNode*> all;
  CollectDepthFirst(FRoots, all);
  if (AIndex < 0 || AIndex >= static_cast<int>(all.size())) throw EListError(u"Tree view index out of bounds");
  return all[static_cast<size_t>(AIndex)];
}

void TTreeNodes::BeginUpdate() { ++FUpdateCount; }

void TTreeNodes::EndUpdate() {
  // Calls may nest; only the EndUpdate matching the first BeginUpdate repaints, and it does so
  // even if nothing changed.
  if (--FUpdateCount == 0) Changed();
}

void TTreeNodes::Changed() {
  if (FUpdateCount == 0 && FOwner && !FOwner->GetComponentState().Contains(csDestroying)) FOwner->Invalidate();
}

// --- the tree view ----------------------------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FTabStop = true;
  FItems = new TTreeNodes(this);
  SetColor(clWindow);
  SetParentColor(false);
  SetBounds(0, 0, 121, 97);
}

TCustomTreeView::~TCustomTreeView() {
  // The TTreeNodes destructor does not report freed nodes, so the selection is cleared here before
  // they go.
  FSelected = nullptr;
  delete FItems;
}

void TCustomTreeView::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomTreeView::NodeFreed(TTreeNode* ANode) {
  if (ANode && FSelected == ANode) FSelected = nullptr;
}

// Null deselects. FSelected is stored before OnChange fires, so a handler reads the new node, and
// selecting the same node again fires nothing.
void TCustomTreeView::SetSelected(TTreeNode* AValue) {
  if (FSelected == AValue) return;
  FSelected = AValue;
  Invalidate();
  InvokeEvent(FOnChange, this);
}

void TCustomTreeView::SetIndent(int AValue) {
  FIndent = AValue;
  Invalidate();
}

std::vector<TTreeNode*> TCustomTreeView::VisibleNodes() const {
  std::vector<TTreeNode*> rows;
  FItems->CollectDepthFirst(FItems->FRoots, rows);
  return rows;
}

int TCustomTreeView::RowHeight() {
  TCanvas* canvas = GetCanvas();
  // The height depends on the font in the canvas, so the control's font is set before measuring.
  canvas->SetFont(FFont);
  return canvas->TextHeight(u"0") + 2;
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) {
  std::vector<TTreeNode*> rows = VisibleNodes();
  int row = Y / RowHeight();
  // Y is tested for being negative because the division rounds towards zero: at a row height of
  // 15, -5 would give row 0. A point right of the text still hits its row.
  if (X < 0 || Y < 0 || row >= static_cast<int>(rows.size())) return nullptr;
  return rows[static_cast<size_t>(row)];
}

TRect TCustomTreeView::NodeTextRect(TTreeNode* ANode) {
  std::vector<TTreeNode*> rows = VisibleNodes();
  auto it = std::find(rows.begin(), rows.end(), ANode);
  if (it == rows.end()) return TRect();
  int row = static_cast<int>(it - rows.begin()), height = RowHeight();
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(FFont);
  // With the default indent of 19, a top node starts at 3 and a node of level 2 at 41. A node
  // outside the tree got an empty rectangle above.
  int left = 3 + ANode->GetLevel() * FIndent;
  return TRect(left, row * height, left + canvas->TextWidth(ANode->GetText()) + 4, (row + 1) * height);
}

void TCustomTreeView::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(FFont);
  canvas->GetBrush()->SetColor(FColor);
  canvas->FillRect(GetClientRect());
  HDC dc = canvas->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  for (TTreeNode* node : VisibleNodes()) {
    TRect r = NodeTextRect(node);
    bool selected = node == FSelected;
    if (selected) {
      // Without focus the selected row keeps a muted background and its normal text colour.
      canvas->GetBrush()->SetColor(Focused() ? clHighlight : clBtnFace);
      canvas->FillRect(r);
    }
    ::SetTextColor(dc, ColorToRGB(selected && Focused() ? clHighlightText : FFont->GetColor()));
    RECT text{r.Left + 2, r.Top, r.Right, r.Bottom};
    const String& s = node->GetText();
    // DT_NOPREFIX draws an ampersand as it is instead of underlining the next character.
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

void TCustomTreeView::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (AButton == mbLeft) {
    if (CanFocus()) SetFocus();
    // A click below the last row finds no node and leaves the selection as it was.
    if (TTreeNode* node = GetNodeAt(X, Y)) SetSelected(node);
  }
  TCustomControl::MouseDown(AButton, AShift, X, Y);
}

void TCustomTreeView::CMFontChanged(TMessage& AMessage) {
  TCustomControl::CMFontChanged(AMessage);
  // Repainting is enough, as row height and text widths are measured afresh on each use.
  Invalidate();
}
