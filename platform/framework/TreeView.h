#pragma once
// The tree view: nodes with a text, each under a parent node or at the top, shown as an indented
// list in depth-first order (every node expanded). TTreeNodes owns the nodes; clearing it frees
// them all. A click selects the node under the mouse.

#include <vector>

#include "platform/framework/Controls.h"

class TCustomTreeView;
class TTreeNodes;

class TTreeNode : public TPersistent {
  KX_CLASS(TTreeNode, TPersistent)
  explicit TTreeNode(TTreeNodes* AOwner);
  ~TTreeNode() override;

  const String& GetText() const { return FText; }
  void SetText(const String& AValue);
  void* GetData() const { return FData; }
  void SetData(void* AValue) { FData = AValue; }
  TTreeNode* GetParent() const { return FParent; }
  // The direct children.
  int GetCount() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* GetItem(int AIndex) const { return FChildren.at(static_cast<size_t>(AIndex)); }
  TTreeNode* operator[](int AIndex) const { return GetItem(AIndex); }
  bool GetHasChildren() const { return !FChildren.empty(); }
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
  // 0 for a top node.
  int GetLevel() const;
  // The place among its siblings.
  int GetIndex() const;
  // The place in the whole tree, depth first.
  int GetAbsoluteIndex() const;
  TPersistent* GetOwner() override;
  TTreeNodes* GetOwnerNodes() const { return FOwner; }
  bool GetSelected() const;
  void SetSelected(bool AValue);

private:
  friend class TTreeNodes;
  TTreeNodes* FOwner;
  TTreeNode* FParent = nullptr;
  std::vector<TTreeNode*> FChildren;
  String FText;
  void* FData = nullptr;
};

class TTreeNodes : public TPersistent {
  KX_CLASS(TTreeNodes, TPersistent)
  explicit TTreeNodes(TCustomTreeView* AOwner);
  ~TTreeNodes() override;

  // A node after the last sibling of ASibling (at the top without one).
  TTreeNode* Add(TTreeNode* ASibling, const String& S);
  TTreeNode* AddChild(TTreeNode* AParent, const String& S);
  TTreeNode* AddChildFirst(TTreeNode* AParent, const String& S);
  // Frees ANode with its children.
  void Delete(TTreeNode* ANode);
  void Clear();
  // Every node, at any depth.
  int GetCount() const { return static_cast<int>(FAll.size()); }
  // The AIndex-th node in depth-first order.
  TTreeNode* GetItem(int AIndex) const;
  TTreeNode* operator[](int AIndex) const { return GetItem(AIndex); }
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
  void BeginUpdate();
  void EndUpdate();
  TCustomTreeView* GetOwnerTreeView() const { return FOwner; }
  TPersistent* GetOwner() override;

private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* InsertNode(TTreeNode* AParent, size_t APosition, const String& S);
  void Changed();
  std::vector<TTreeNode*>& SiblingsOf(TTreeNode* AParent) { return AParent ? AParent->FChildren : FRoots; }
  void CollectDepthFirst(const std::vector<TTreeNode*>& ALevel, std::vector<TTreeNode*>& AOut) const;

  TCustomTreeView* FOwner;
  std::vector<TTreeNode*> FRoots;
  std::vector<TTreeNode*> FAll; // every node, for counting and freeing
  int FUpdateCount = 0;
};

class TCustomTreeView : public TCustomControl {
  KX_CLASS(TCustomTreeView, TCustomControl)
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;

  TTreeNodes* GetItems() const { return FItems; }
  TTreeNode* GetSelected() const { return FSelected; }
  void SetSelected(TTreeNode* AValue);
  int GetIndent() const { return FIndent; }
  void SetIndent(int AValue);
  // The rows in the order they are drawn (depth first).
  std::vector<TTreeNode*> VisibleNodes() const;
  int RowHeight();
  // The node drawn at a client point, or nil.
  TTreeNode* GetNodeAt(int X, int Y);
  // Where a node's text is drawn, in client coordinates.
  TRect NodeTextRect(TTreeNode* ANode);
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  void CreateParams(TCreateParams& AParams) override;
  void Paint() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void CMFontChanged(TMessage& AMessage);

private:
  friend class TTreeNodes;
  friend class TTreeNode;
  void NodeFreed(TTreeNode* ANode);

  TTreeNodes* FItems;
  TTreeNode* FSelected = nullptr;
  int FIndent = 19;
  TNotifyEvent FOnChange;
};

class TTreeView : public TCustomTreeView {
  KX_CLASS(TTreeView, TCustomTreeView)
  explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
};
