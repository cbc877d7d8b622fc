/*
 * Builds a small tree and checks it from three sides: the order and numbering of its nodes, where
 * their text is drawn, and what clicking and deleting do to the selection. The nodes are added out
 * of order on purpose, so the expected list shows that position follows the tree and not the time
 * of adding.
 */
#include "ControlTestSupport.h"
#include "platform/framework/TreeView.h"

namespace {

class TreeViewTest : public ControlTest {};

TEST_F(TreeViewTest, NodesListDepthFirstAndDrawIndentedByLevel) {
  TForm* form = NewForm(200, 200);
  auto* tree = Add<TTreeView>(form, 0, 0, 200, 200);
  TTreeNodes* items = tree->GetItems();
  TTreeNode* a = items->AddChild(nullptr, u"A");
  TTreeNode* b = items->AddChild(nullptr, u"B");
  TTreeNode* a1 = items->AddChild(a, u"A1");
  TTreeNode* a1x = items->AddChild(a1, u"A1x");
  TTreeNode* a0 = items->AddChildFirst(a, u"A0");
  EXPECT_EQ(items->GetCount(), 5);
  std::vector<String> order;
  for (int i = 0; i < items->GetCount(); ++i) order.push_back(items->GetItem(i)->GetText());
  EXPECT_EQ(order, (std::vector<String>{u"A", u"A0", u"A1", u"A1x", u"B"}));
  EXPECT_EQ(a->GetCount(), 2);
  EXPECT_EQ(a->GetItem(1), a1);
  EXPECT_EQ(a1x->GetParent(), a1);
  EXPECT_EQ(a1x->GetLevel(), 2);
  EXPECT_EQ(b->GetParent(), nullptr);
  // GetIndex counts among siblings, where A0 comes first; GetAbsoluteIndex counts through the
  // whole list.
  EXPECT_EQ(a1->GetIndex(), 1);
  EXPECT_EQ(a1x->GetAbsoluteIndex(), 3);
  // A1x is at level 2 and A at level 0, hence two indents.
  EXPECT_EQ(tree->NodeTextRect(a1x).Left - tree->NodeTextRect(a).Left, 2 * tree->GetIndent());
  EXPECT_EQ(tree->NodeTextRect(a0).Top, tree->RowHeight());

  form->Show();
  Pump();
  TRect row = tree->NodeTextRect(a1);
  kx::win::InjectClick(POINT(tree->ClientToScreen(TPoint(row.Left + 2, row.Top + 2))));
  Pump();
  EXPECT_EQ(tree->GetSelected(), a1);
  // Deleting a node takes its children and the selection with it; Clear frees everything.
  items->Delete(a1);
  // Five nodes less A1 and its child A1x leave three.
  EXPECT_EQ(items->GetCount(), 3);
  EXPECT_EQ(tree->GetSelected(), nullptr);
  EXPECT_EQ(a->GetCount(), 1);
  items->Clear();
  EXPECT_EQ(items->GetCount(), 0);
  EXPECT_EQ(items->GetFirstNode(), nullptr);
}

} // namespace
